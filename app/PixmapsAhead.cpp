#include "app/PixmapsAhead.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QVector>

#include <future>
#include <utility>

namespace {

struct Decoded {
    QString path;
    QImage image;
};

std::future<QVector<Decoded>> &pending()
{
    static std::future<QVector<Decoded>> p;
    return p;
}

// Qt's own recipe: each byte of the value little end first, low half-byte
// first, as hex digits.
template<typename T>
void appendHex(QString &out, T value)
{
    static const char digits[] = "0123456789abcdef";
    for (uint i = 0; i < sizeof(T); ++i) {
        const auto byte = uchar(value >> (8 * i));
        out += QLatin1Char(digits[byte & 0xf]);
        out += QLatin1Char(digits[byte >> 4]);
    }
}

// Before the application object goes: the worker uses its image plug-ins.
void finish()
{
    if (pending().valid())
        pending().wait();
}

QVector<Decoded> decodeAll(const QStringList &paths)
{
    QVector<Decoded> decoded;
    decoded.reserve(paths.size());
    for (const QString &path : paths) {
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull())
            continue;
        // The form the pixmap keeps of a picture with alpha; converted here,
        // QPixmap::fromImage() has nothing left to do on the GUI thread.
        if (image.hasAlphaChannel())
            image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        decoded.append({path, std::move(image)});
    }
    return decoded;
}

} // namespace

QString PixmapsAhead::loadKey(const QString &path)
{
    const QFileInfo info(path);
    QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
    appendHex(key, uint(info.lastModified().toSecsSinceEpoch()));
    appendHex(key, quint64(info.size()));
    appendHex(key, uint(0)); // a pixmap, not a bitmap
    return key;
}

void PixmapsAhead::decodeAhead(const QStringList &paths)
{
    if (pending().valid() || paths.isEmpty())
        return;
    pending() = std::async(std::launch::async, decodeAll, paths);
    static const bool joined = (qAddPostRoutine(finish), true);
    Q_UNUSED(joined)
}

void PixmapsAhead::takeDecoded()
{
    if (!pending().valid())
        return;
    QVector<Decoded> decoded = pending().get();
    bool first = true;
    for (Decoded &picture : decoded) {
        const QString key = loadKey(picture.path);
        const QPixmap pixmap = QPixmap::fromImage(std::move(picture.image));
        if (!QPixmapCache::insert(key, pixmap))
            continue;
        if (std::exchange(first, false)) {
            // The first picture proves the key: loaded as a style sheet
            // loads it, it must be the one just put in.
            QPixmap probe;
            if (!probe.load(picture.path) || probe.cacheKey() != pixmap.cacheKey()) {
                QPixmapCache::remove(key);
                qWarning("pictures decoded ahead are not where Qt looks for them");
                return;
            }
        }
    }
}
