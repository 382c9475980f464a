#include "update/UpdateModule.h"

#include "update/Frame_UpData.h"

#include <QPointer>

extern "C" Q_DECL_EXPORT QWidget *verodesk_open_update_window(QWidget *parent)
{
    QPointer<updata> window = new updata(parent);
    // Closing deletes it; either way there is nothing to show.
    if (!window || window->isClosed())
        return nullptr;
    return window;
}
