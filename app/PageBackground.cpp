/*
 * Loads one picture, at most once until release() runs, and draws it and a band of translucent
 * white. decodeAhead() can hand the decoding to a worker; the first picture() then waits for that
 * result or, without one, loads the picture itself.
 */
#include "app/PageBackground.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <future>

namespace {

const char kPicture[] = ":/UI/homePage/background.jpg";

struct Store {
    std::shared_future<QImage> pending;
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

QRect pictureTarget(const QSize &size, float fx, float fy)
{
    // Fractions are cut off: 1001 wide at 0.5 gives 500.
    return QRect(0, 0, int(float(size.width()) * fx), int(float(size.height()) * fy));
}

} // namespace

std::shared_future<QImage> PageBackground::decodeAhead()
{
    Store &s = store();
    if (s.loaded || s.pending.valid())
        return {};
    // A QImage, since pixmaps belong to the GUI thread.
    s.pending = std::async(std::launch::async, [] { return QImage(QString::fromLatin1(kPicture)); });
    return s.pending;
}

const QPixmap &PageBackground::picture()
{
    Store &s = store();
    if (!s.loaded) {
        // Set even if the loading fails, so an unreadable picture is not tried again at every
        // paint.
        s.loaded = true;
        if (s.pending.valid()) {
            s.pixmap = QPixmap::fromImage(s.pending.get());
            // Copies of the future handed out earlier stay valid.
            s.pending = {};
        } else {
            s.pixmap.load(QString::fromLatin1(kPicture));
        }
        qAddPostRoutine(release);
    }
    return s.pixmap;
}

QRect PageBackground::paintPicture(QPainter &painter, float fx, float fy)
{
    const QPixmap &background = picture();
    const QRect target = pictureTarget(background.size(), fx, fy);
    painter.drawPixmap(target, background);
    return background.isNull() ? QRect() : target;
}

QRect PageBackground::paintPicture(QPainter &painter, const QImage &picture, float fx, float fy)
{
    const QRect target = pictureTarget(picture.size(), fx, fy);
    painter.drawImage(target, picture);
    return picture.isNull() ? QRect() : target;
}

void PageBackground::paintBand(QPainter &painter, int width, float fy, int bandHeight)
{
    // The band's height is scaled and cut to whole pixels; the width is taken as it is.
    painter.fillRect(QRect(0, 0, width, int(float(bandHeight) * fy)), QColor(255, 255, 255, 50));
}
