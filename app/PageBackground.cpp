#include "app/PageBackground.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

const char kPicture[] = ":/UI/homePage/background.jpg";

struct Store {
    QPixmap pixmap;
    bool loaded = false;
};

Store &store()
{
    static Store s;
    return s;
}

// Pixmaps must not outlive the application object.
void release()
{
    store().pixmap = QPixmap();
    store().loaded = false;
}

} // namespace

const QPixmap &PageBackground::picture()
{
    Store &s = store();
    if (!s.loaded) {
        s.loaded = true;
        s.pixmap.load(QString::fromLatin1(kPicture));
        qAddPostRoutine(release);
    }
    return s.pixmap;
}

QRect PageBackground::paintPicture(QPainter &painter, float fx, float fy)
{
    const QPixmap &background = picture();
    const QRect target(0, 0, int(float(background.width()) * fx),
                       int(float(background.height()) * fy));
    painter.drawPixmap(target, background);
    return background.isNull() ? QRect() : target;
}

void PageBackground::paintBand(QPainter &painter, int width, float fy, int bandHeight)
{
    painter.fillRect(QRect(0, 0, width, int(float(bandHeight) * fy)), QColor(255, 255, 255, 50));
}
