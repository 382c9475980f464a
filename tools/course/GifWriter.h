#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

// Minimal GIF89a encoder: one global 256-colour palette, full-size frames,
// LZW-compressed, looping forever (NETSCAPE2.0). Qt reads GIFs but cannot
// write them, and the course tool must not depend on outside programs.
namespace GifWriter {

struct Frame {
    QImage image;
    int delayCs = 50; // hundredths of a second
};

// All frames must have the size of the first. Empty on bad input.
QByteArray encode(const QVector<Frame> &frames);
bool write(const QString &path, const QVector<Frame> &frames);

} // namespace GifWriter
