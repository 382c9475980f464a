#include "app/QtSingleApplication.h"
#include "app/Window_Home.h"

#include <QMessageBox>

int main(int argc, char *argv[])
{
    QtSingleApplication app(QStringLiteral("Verodesk"), argc, argv);
    if (app.isRunning()) {
        app.sendMessage(QStringLiteral("Verodesk_Active"), 1);
        QMessageBox::warning(nullptr, QStringLiteral("Waring"),
                             QStringLiteral("The Verodesk already running!"), QMessageBox::Ok);
        return 0;
    }

    HomePage home;
    if (!home.isReady())
        return 0;
    home.showFullScreen();
    return app.exec();
}
