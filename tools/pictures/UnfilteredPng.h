#pragma once

#include <QImage>
#include <QString>

namespace pics {

// Writes the picture as a PNG whose rows are stored unfiltered, compressed
// at zlib's best level: 8-bit RGBA when it has an alpha channel, else 8-bit
// RGB, with its resolution. libpng undoes row filters byte by byte, and the
// "Paeth" filter Qt's writer picks for most rows about doubles a decode;
// unfiltered, these pictures also come out smaller.
bool writeUnfilteredPng(const QImage &image, const QString &file);

} // namespace pics
