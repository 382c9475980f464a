#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>

#include <future>

class QPainter;

// The picture behind the pages and lesson windows and the translucent band
// across their tops. The picture is decoded once per process and kept.
namespace PageBackground
{

// Starts decoding the picture on a worker thread; the first picture() takes
// it. The future lets another thread wait for the decoded picture too; it is
// empty where the picture is decoded or being decoded already.
std::shared_future<QImage> decodeAhead();

// The picture at its own size.
const QPixmap &picture();

// The picture drawn from the top-left corner, scaled by the factors, with
// the painter's current hints; returns the rectangle it covers (empty when
// the picture could not be read).
QRect paintPicture(QPainter &painter, float fx, float fy);
// The same with the picture given, for a painter on another thread.
QRect paintPicture(QPainter &painter, const QImage &picture, float fx, float fy);

// White at 50/255 across the given width, bandHeight design units high.
void paintBand(QPainter &painter, int width, float fy, int bandHeight);

} // namespace PageBackground
