/*
 * Decodes one built-in picture at the size asked for and paints it, or a translucent white band,
 * with the caller's painter. A static store keeps a single size, so asking for two sizes in turn
 * decodes each time.
 */
#include "app/PageBackground.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

namespace {

const char kPicture[] = ":/UI/homePage/background.jpg";

struct Store {
    QSize full; // the picture's own size
    QSize size; // as drawn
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
    store() = Store();
}

} // namespace

// The reference points into the store: a call with factors that give another size replaces the
// pixmap behind it.
const QPixmap &PageBackground::picture(float fx, float fy)
{
    Store &s = store();
    if (!s.loaded) {
        s.loaded = true;
        s.full = QImageReader(QString::fromLatin1(kPicture)).size();
        qAddPostRoutine(release);
    }
    // Fractions are cut off: a width of 1921 at factor 0.5 gives 960.
    const QSize drawn(int(float(s.full.width()) * fx), int(float(s.full.height()) * fy));
    // The size is noted before decoding, so a failed read is not tried again until another size is
    // asked for.
    if (s.size != drawn) {
        s.size = drawn;
        QImageReader reader(QString::fromLatin1(kPicture));
        // A smaller screen decodes fewer pixels: the JPEG decoder scales as it goes.
        if (drawn != s.full)
            reader.setScaledSize(drawn);
        s.pixmap = QPixmap::fromImage(reader.read());
    }
    return s.pixmap;
}

QRect PageBackground::paintPicture(QPainter &painter, float fx, float fy)
{
    const QPixmap &background = picture(fx, fy);
    painter.drawPixmap(0, 0, background);
    return background.isNull() ? QRect() : background.rect();
}

void PageBackground::paintBand(QPainter &painter, int width, float fy, int bandHeight)
{
    painter.fillRect(QRect(0, 0, width, int(float(bandHeight) * fy)), QColor(255, 255, 255, 50));
}
