/*
 * Encodes an image as a PNG whose rows carry no prediction filter, and writes it to disk in one
 * go. The pixels are flattened into raw rows, compressed as a single zlib stream and wrapped into
 * length-prefixed, checksummed chunks. The whole file is built in memory first, so disk access
 * starts only once encoding is done.
 */
#include "UnfilteredPng.h"

#include <QByteArray>
#include <QSaveFile>
#include <QtEndian>

#include <array>

namespace pics {

namespace {

quint32 crc32(const QByteArray &bytes)
{
    // The table is built once, on the first call, and holds the checksum step for each byte value,
    // so the loop below handles a byte per lookup instead of eight bit shifts.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0D on any machine.
void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The length counts the body alone, while the checksum covers the kind as well. The kind must have
// four characters, because exactly four bytes are read from it.
void appendChunk(QByteArray &out, const char *kind, const QByteArray &body)
{
    appendBigEndian(out, quint32(body.size()));
    const QByteArray typed = QByteArray(kind, 4) + body;
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

} // namespace

bool writeUnfilteredPng(const QImage &image, const QString &file)
{
    if (image.isNull())
        return false;
    const bool alpha = image.hasAlphaChannel();
    // The same conversion as Qt's own PNG writer, so a redrawn picture keeps its pixels.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int channels = alpha ? 4 : 3;

    QByteArray header;
    appendBigEndian(header, quint32(pixels.width()));
    appendBigEndian(header, quint32(pixels.height()));
    header.append(char(8));              // bits per channel
    header.append(char(alpha ? 6 : 2));  // RGBA or RGB
    header.append(3, char(0));           // deflate, adaptive filtering, no interlace

    QByteArray resolution;
    appendBigEndian(resolution, quint32(qMax(0, pixels.dotsPerMeterX())));
    appendBigEndian(resolution, quint32(qMax(0, pixels.dotsPerMeterY())));
    resolution.append(char(1));  // per metre

    QByteArray rows;
    // One extra byte per row for the filter type: an RGB picture 2 wide and 1 high takes 1 * (2 *
    // 3 + 1) = 7 bytes.
    rows.reserve(pixels.height() * (pixels.width() * channels + 1));
    for (int y = 0; y < pixels.height(); ++y) {
        rows.append(char(0));  // filter type "None"
        // Reading the line as QRgb works because both target formats above use 32 bits per pixel
        // with colours not multiplied by alpha.
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            rows.append(char(qRed(line[x])));
            rows.append(char(qGreen(line[x])));
            rows.append(char(qBlue(line[x])));
            if (alpha)
                rows.append(char(qAlpha(line[x])));
        }
    }
    // qCompress puts the length before the zlib stream.
    const QByteArray compressed = qCompress(rows, 9).mid(4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "pHYs", resolution);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", QByteArray());

    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing picture as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size())
        return false;
    return out.commit();
}

} // namespace pics
