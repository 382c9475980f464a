#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;

// The picture behind the pages and lesson windows and the translucent band
// across their tops. The picture is decoded at the size it is drawn, once
// per size, and kept.
namespace PageBackground
{

// The picture scaled by the factors (a null pixmap when it cannot be read).
const QPixmap &picture(float fx, float fy);

// The picture drawn from the top-left corner, scaled by the factors;
// returns the rectangle it covers (empty when the picture could not be read).
QRect paintPicture(QPainter &painter, float fx, float fy);

// White at 50/255 across the given width, bandHeight design units high.
void paintBand(QPainter &painter, int width, float fy, int bandHeight);

} // namespace PageBackground
