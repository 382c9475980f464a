#pragma once

#include "app/API_MyAPIs.h"
#include "bubble/LessonMarkup.h"

#include <QLabel>
#include <QPoint>
#include <QScopedPointer>
#include <QString>

class QMouseEvent;

namespace Ui
{
class PicBubble;
}

// Picture, or first frame of an animation, inside a bubble; reports
// double-clicks so the bubble can open the picture browser.
class PicBubble : public QLabel
{
    Q_OBJECT
public:
    explicit PicBubble(QWidget *parent = nullptr);
    ~PicBubble() override;

    void setPic(BubbleKind kind, const QString &classFolder, const QString &fileName);

    // Widest picture shown in a bubble on a screen of this width.
    static int maximumWidthFor(int screenWidth)
    {
        return int(580 * API_MyAPI::lessonFactor(screenWidth));
    }

signals:
    void signal_mouseDoubleClick(QPoint point);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Q_DISABLE_COPY(PicBubble)

    QScopedPointer<Ui::PicBubble> ui;
};
