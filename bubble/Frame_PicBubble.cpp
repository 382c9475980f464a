/*
 * Loads a lesson picture, or the first frame of an animation, into a label and sizes the label to
 * it, capped by the screen's width. A left double-click is passed on as a signal with its position
 * in the label.
 */
#include "bubble/Frame_PicBubble.h"

#include "app/API_MyDataPool.h"
#include "bubble/LessonMarkup.h"
#include "ui_Frame_PicBubble.h"

#include <QMouseEvent>
#include <QPixmap>

PicBubble::PicBubble(QWidget *parent) : QLabel(parent), ui(new Ui::PicBubble)
{
    ui->setupUi(this);
}

PicBubble::~PicBubble() = default;

void PicBubble::setPic(BubbleKind kind, const QString &classFolder, const QString &fileName)
{
    setFont(API_MyDataPool::global_font_size_G);
    lower();

    const QString folder = classFolder + (kind == BubbleKind::Picture ? QStringLiteral("/picture")
                                                                      : QStringLiteral("/gif"));
    // A name that leaves its folder shows nothing, like a missing file.
    const QString path = LessonMarkup::resolveInFolder(folder, fileName);
    const QPixmap pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
    setPixmap(pixmap);
    setScaledContents(true);

    const API_MyDataPool pool;
    const int limit = maximumWidthFor(pool.screenWidth());
    // Never enlarged, only reduced in proportion: with limit 580, a 1160x600 picture becomes
    // 580x300. A null pixmap has width 0 and takes the first branch, which keeps it out of the
    // division.
    if (pixmap.width() < limit)
        resize(pixmap.size());
    else
        resize(limit, limit * pixmap.height() / pixmap.width());
}

void PicBubble::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit signal_mouseDoubleClick(event->localPos().toPoint());
    QLabel::mouseDoubleClickEvent(event);
}
