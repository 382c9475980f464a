/*
 * Draws the pictures of a user interface in code: glyphs, round buttons, launcher badges, page
 * backgrounds and a block robot, and keeps finished images in a list. Most glyphs place their
 * points as fractions of the target rectangle, so one shape serves many sizes. A round button
 * makes a canvas, paints its disc and then hands the inner square to the glyph it was given. Pen,
 * brush and font are state shared through the painter, and most helpers leave them changed, so
 * each drawing step has to set what it needs first.
 */
#include "Painter.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace pics {

// Entries keep the order in which they were added. Nothing is checked here, so two calls with the
// same path leave two entries. QImage shares its pixels, so storing one does not copy the picture
// data.
void Sheet::add(const QString &collection, const QString &path, const QImage &image, bool jpeg)
{
    m_pictures.push_back(Picture{collection, path, image, jpeg});
}

// A new QImage holds uninitialised memory, so the fill is needed even for a transparent canvas;
// without it, leftover bytes would show wherever nothing is painted.
QImage canvas(int w, int h, const QColor &fill)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Render hints belong to one painter, so this has to be called again for each new QPainter before
// anything is drawn with it.
void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The size is in pixels, so text takes the same room in a picture whatever the screen resolution.
// Hinting is off to keep letter shapes from being bent to the pixel grid.
QFont font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Blends each channel, alpha included, from a (t = 0) to b (t = 1). Adding 0.5 before the cut to
// int rounds to nearest: 10 and 20 at t = 0.25 give 12.5 + 0.5 = 13. Keep t within 0 to 1, since
// values beyond it can push a channel out of the 0 to 255 that QColor accepts.
QColor mix(const QColor &a, const QColor &b, double t)
{
    auto m = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

// Launcher icons: a round badge like the desktop's icon theme.
void launcherBase(const QColor &top, const QColor &bottom, QPainter &p)
{
    // The disc ends at 145 and its shadow, moved down by 3, at 148, so both fit in the 150 pixel
    // picture. The shadow must come first so that the disc covers all but its lower rim.
    const QRectF disc(5, 5, 140, 140);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(disc.translated(0, 3));
    QLinearGradient lg(disc.topLeft(), disc.bottomLeft());
    lg.setColorAt(0, top);
    lg.setColorAt(1, bottom);
    p.setBrush(lg);
    p.drawEllipse(disc);
}

namespace {

// Point of r given in fractions of its size.
QPointF at(const QRectF &r, double fx, double fy)
{
    return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height());
}

// The width follows the rectangle but never drops below 1.5, so small glyphs stay visible: at the
// default fraction a width of 40 gives 3.6, while 10 would give 0.9 and is raised to 1.5.
QPen strokePen(const QRectF &r, const QColor &c, double fraction = 0.09)
{
    QPen pen(c, qMax(1.5, r.width() * fraction));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The outline has the fill's colour and a round join, which softens the corners and grows the
// shape by half a unit. Pen and brush stay changed afterwards, so callers that go on drawing must
// set them again.
void triangle(QPainter &p, const QPointF &a, const QPointF &b, const QPointF &c, const QColor &col)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    QPen pen(col, 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(col);
    p.drawPath(path);
}

}  // namespace

namespace glyph {

// In a square the head spans 0.14 to 0.52 of the height. The shoulder curve does not touch its
// control points at 0.52; it peaks at (0.90 + 3 * 0.52 + 3 * 0.52 + 0.90) / 8 = 0.615, which
// leaves a gap below the head.
void person(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double w = r.width();
    p.drawEllipse(at(r, 0.5, 0.33), 0.19 * w, 0.19 * w);
    QPainterPath body;
    body.moveTo(at(r, 0.14, 0.90));
    body.cubicTo(at(r, 0.14, 0.52), at(r, 0.86, 0.52), at(r, 0.86, 0.90));
    body.closeSubpath();
    p.drawPath(body);
}

void monitor(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c));
    p.setBrush(Qt::NoBrush);
    const double w = r.width();
    p.drawRoundedRect(QRectF(at(r, 0.1, 0.14), QSizeF(0.8 * w, 0.54 * r.height())), 0.06 * w, 0.06 * w);
    p.drawLine(at(r, 0.5, 0.70), at(r, 0.5, 0.82));
    p.drawLine(at(r, 0.3, 0.85), at(r, 0.7, 0.85));
    // A small "down" arrow on the screen: uncover the desktop.
    p.drawLine(at(r, 0.5, 0.27), at(r, 0.5, 0.52));
    p.drawLine(at(r, 0.39, 0.43), at(r, 0.5, 0.53));
    p.drawLine(at(r, 0.61, 0.43), at(r, 0.5, 0.53));
}

void power(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.1));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(0.18 * r.width(), 0.2 * r.height(), -0.18 * r.width(), -0.16 * r.height());
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at 125
    // and sweeping 290 ends at 415, that is 55 degrees, so a 70 degree gap stays open around the
    // top for the vertical line.
    p.drawArc(ring, 125 * 16, 290 * 16);
    p.drawLine(at(r, 0.5, 0.1), at(r, 0.5, 0.48));
}

void refresh(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.1));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(0.2 * r.width(), 0.2 * r.height(), -0.2 * r.width(), -0.2 * r.height());
    // Runs anticlockwise from 100 to 350 degrees, which leaves the upper right open for the arrow
    // head.
    p.drawArc(ring, 100 * 16, 250 * 16);
    // Arrow head at the start of the arc (top), pointing right.
    const double w = r.width();
    // The triangle is centred on 0.20 of the height, the same level as the top of the ring. It
    // replaces pen and brush, so it comes after the arc.
    triangle(p, at(r, 0.50, 0.08), at(r, 0.66, 0.20), at(r, 0.50, 0.32), c);
    Q_UNUSED(w)
}

void arrowLeft(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(at(r, 0.78, 0.5), at(r, 0.24, 0.5));
    p.drawLine(at(r, 0.24, 0.5), at(r, 0.46, 0.28));
    p.drawLine(at(r, 0.24, 0.5), at(r, 0.46, 0.72));
}

void chevronLeft(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.12));
    p.setBrush(Qt::NoBrush);
    QPolygonF poly(QVector<QPointF>{at(r, 0.62, 0.22), at(r, 0.36, 0.5), at(r, 0.62, 0.78)});
    p.drawPolyline(poly);
}

void chevronRight(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.12));
    p.setBrush(Qt::NoBrush);
    QPolygonF poly(QVector<QPointF>{at(r, 0.38, 0.22), at(r, 0.64, 0.5), at(r, 0.38, 0.78)});
    p.drawPolyline(poly);
}

void chevronDown(QPainter &p, const QRectF &r, const QColor &c)
{
    // Pen width follows the height here, not the width as in strokePen, so a wide, low rectangle
    // does not get a clumsy line: 30 by 10 gives 2.0, where 0.12 of the width would give 3.6.
    QPen pen(c, qMax(1.5, r.height() * 0.2));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPolygonF poly(QVector<QPointF>{at(r, 0.15, 0.25), at(r, 0.5, 0.75), at(r, 0.85, 0.25)});
    p.drawPolyline(poly);
}

void cross(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.1));
    p.drawLine(at(r, 0.28, 0.28), at(r, 0.72, 0.72));
    p.drawLine(at(r, 0.72, 0.28), at(r, 0.28, 0.72));
}

void lock(QPainter &p, const QRectF &r, const QColor &c)
{
    const double w = r.width();
    p.setPen(strokePen(r, c, 0.1));
    p.setBrush(Qt::NoBrush);
    // Only the upper half of this ellipse is drawn, so the arc ends at 0.1 + 0.5 / 2 = 0.35,
    // exactly where the two straight sides begin. These run to 0.46, and the body, starting at
    // 0.44 and painted last, covers their ends.
    p.drawArc(QRectF(at(r, 0.3, 0.1), QSizeF(0.4 * w, 0.5 * r.height())), 0, 180 * 16);
    p.drawLine(at(r, 0.3, 0.35), at(r, 0.3, 0.46));
    p.drawLine(at(r, 0.7, 0.35), at(r, 0.7, 0.46));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(at(r, 0.18, 0.44), QSizeF(0.64 * w, 0.46 * r.height())), 0.08 * w, 0.08 * w);
}

// Drawn lying flat around the origin and then turned by -45 degrees, so the tip points to the
// upper right. The body ends at 0.22 and the tip starts at 0.26, which leaves a thin gap between
// them. Save and restore keep the moved, turned coordinates from affecting later drawing.
void pencil(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.translate(r.center());
    p.rotate(-45);
    const double w = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(-0.28 * w, -0.11 * w, 0.5 * w, 0.22 * w), 0.04 * w, 0.04 * w);
    QPainterPath tip;
    tip.moveTo(0.26 * w, -0.11 * w);
    tip.lineTo(0.44 * w, 0);
    tip.lineTo(0.26 * w, 0.11 * w);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void question(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(0.1 * r.width(), 0.1 * r.height(), -0.1 * r.width(), -0.1 * r.height()));
    // The size is cut to a whole number of pixels, so a height of 33 gives 18. The font stays set
    // on the painter afterwards.
    p.setFont(font(int(r.height() * 0.55), true));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void check(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.12));
    p.setBrush(Qt::NoBrush);
    QPolygonF poly(QVector<QPointF>{at(r, 0.25, 0.53), at(r, 0.43, 0.7), at(r, 0.76, 0.33)});
    p.drawPolyline(poly);
}

void previous(QPainter &p, const QRectF &r, const QColor &c)
{
    triangle(p, at(r, 0.64, 0.26), at(r, 0.30, 0.5), at(r, 0.64, 0.74), c);
}

void next(QPainter &p, const QRectF &r, const QColor &c)
{
    triangle(p, at(r, 0.38, 0.26), at(r, 0.72, 0.5), at(r, 0.38, 0.74), c);
}

// The bar covers 0.26 to 0.35 of the width and the triangle's point stops at 0.38, so they stay
// apart. The pen is switched off again because triangle() leaves its outline pen set, which would
// thicken the bar.
void first(QPainter &p, const QRectF &r, const QColor &c)
{
    triangle(p, at(r, 0.70, 0.26), at(r, 0.38, 0.5), at(r, 0.70, 0.74), c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(at(r, 0.26, 0.26), QSizeF(0.09 * r.width(), 0.48 * r.height())), 1.5, 1.5);
}

void last(QPainter &p, const QRectF &r, const QColor &c)
{
    triangle(p, at(r, 0.30, 0.26), at(r, 0.62, 0.5), at(r, 0.30, 0.74), c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(at(r, 0.65, 0.26), QSizeF(0.09 * r.width(), 0.48 * r.height())), 1.5, 1.5);
}

void fullscreen(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.09));
    p.setBrush(Qt::NoBrush);
    // Near edge, far edge and arm length of the four corner marks. Each polyline passes through
    // its corner, so the two arms meet in one round join.
    const double a = 0.25, b = 0.75, l = 0.16;
    p.drawPolyline(QPolygonF(QVector<QPointF>{at(r, a, a + l), at(r, a, a), at(r, a + l, a)}));
    p.drawPolyline(QPolygonF(QVector<QPointF>{at(r, b - l, a), at(r, b, a), at(r, b, a + l)}));
    p.drawPolyline(QPolygonF(QVector<QPointF>{at(r, b, b - l), at(r, b, b), at(r, b - l, b)}));
    p.drawPolyline(QPolygonF(QVector<QPointF>{at(r, a + l, b), at(r, a, b), at(r, a, b - l)}));
}

void play(QPainter &p, const QRectF &r, const QColor &c)
{
    triangle(p, at(r, 0.38, 0.25), at(r, 0.76, 0.5), at(r, 0.38, 0.75), c);
}

void chat(QPainter &p, const QRectF &r, const QColor &c)
{
    const double w = r.width();
    QPainterPath path;
    path.addRoundedRect(QRectF(at(r, 0.1, 0.16), QSizeF(0.8 * w, 0.54 * r.height())), 0.14 * w, 0.14 * w);
    QPainterPath tail;
    tail.moveTo(at(r, 0.26, 0.62));
    tail.lineTo(at(r, 0.22, 0.86));
    tail.lineTo(at(r, 0.48, 0.66));
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Bubble and tail overlap, so they are merged and filled once; painted separately, a
    // translucent colour would look denser where they meet.
    p.drawPath(path.united(tail));
}

void slides(QPainter &p, const QRectF &r, const QColor &c)
{
    const double w = r.width();
    p.setPen(strokePen(r, c, 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at(r, 0.12, 0.16), QSizeF(0.76 * w, 0.52 * r.height())), 0.05 * w, 0.05 * w);
    p.drawLine(at(r, 0.5, 0.7), at(r, 0.5, 0.84));
    p.drawLine(at(r, 0.5, 0.7), at(r, 0.32, 0.86));
    p.drawLine(at(r, 0.5, 0.7), at(r, 0.68, 0.86));
    // Comes last because it replaces the stroke pen that the lines above depend on.
    triangle(p, at(r, 0.43, 0.3), at(r, 0.62, 0.42), at(r, 0.43, 0.54), c);
}

void globe(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(r, c, 0.06));
    p.setBrush(Qt::NoBrush);
    const QRectF g = r.adjusted(0.15 * r.width(), 0.15 * r.height(), -0.15 * r.width(), -0.15 * r.height());
    p.drawEllipse(g);
    p.drawEllipse(g.adjusted(0.28 * g.width(), 0, -0.28 * g.width(), 0));
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
    p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
    // A quarter of the height from the centre, a circle's half chord is sqrt(0.25 - 0.0625) =
    // 0.433 of its diameter. The lines therefore start about 0.07 in from each side, so that they
    // end on the rim.
    const double dy = 0.25 * g.height();
    p.drawLine(QPointF(g.left() + 0.07 * g.width(), g.center().y() - dy),
               QPointF(g.right() - 0.07 * g.width(), g.center().y() - dy));
    p.drawLine(QPointF(g.left() + 0.07 * g.width(), g.center().y() + dy),
               QPointF(g.right() - 0.07 * g.width(), g.center().y() + dy));
}

// The two pages mirror each other around 0.5, so a change to one needs the same change in the
// other. The strip from 0.48 to 0.52 stays empty as the spine.
void book(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath left;
    left.moveTo(at(r, 0.48, 0.3));
    left.cubicTo(at(r, 0.38, 0.22), at(r, 0.22, 0.22), at(r, 0.1, 0.26));
    left.lineTo(at(r, 0.1, 0.8));
    left.cubicTo(at(r, 0.22, 0.76), at(r, 0.38, 0.76), at(r, 0.48, 0.84));
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(at(r, 0.52, 0.3));
    right.cubicTo(at(r, 0.62, 0.22), at(r, 0.78, 0.22), at(r, 0.9, 0.26));
    right.lineTo(at(r, 0.9, 0.8));
    right.cubicTo(at(r, 0.78, 0.76), at(r, 0.62, 0.76), at(r, 0.52, 0.84));
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
}

}  // namespace glyph

// The border is 2 wide and centred on the disc's edge, so the 1.5 margin leaves half a pixel free
// and the ring is not clipped. With size 60 the disc is 57 wide, the inset 12 and the glyph square
// 33. The glyph must hold a callable, as calling an empty std::function throws.
QImage roundButton(int size, const Glyph &g, State s)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    prepare(p);
    const QRectF disc(1.5, 1.5, size - 3.0, size - 3.0);
    // These are the colours of the normal state; the branches below replace them for the other
    // two.
    QColor fill = white(50), border = white(150), ink = Qt::white;
    if (s == State::Hover) {
        fill = white(240);
        border = white(255);
        ink = accent();
    } else if (s == State::Pressed) {
        fill = QColor(0, 40, 80, 60);
        border = white(120);
        ink = white(220);
    }
    p.setPen(QPen(border, 2.0));
    p.setBrush(fill);
    p.drawEllipse(disc);
    const double inset = size * 0.2;
    g(p, disc.adjusted(inset, inset, -inset, -inset), ink);
    return img;
}

namespace {

// Small deterministic generator, so every run draws the same bubbles.
struct Lcg {
    quint32 state;
    double next()
    {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on each
        // platform.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, so the result runs from 0 up to but not including 1;
        // a state of 0x80000000 gives 0.5.
        return double(state >> 8) / double(1u << 24);
    }
};

}  // namespace

QImage pageBackground(const QColor &topLeft, const QColor &bottomRight, quint32 seed)
{
    const int w = 1920, h = 1080;
    // The black base makes the canvas opaque before the gradient and the translucent layers go on
    // top.
    QImage img = canvas(w, h, Qt::black);
    QPainter p(&img);
    prepare(p);
    QLinearGradient lg(0, 0, w, h);
    lg.setColorAt(0.0, topLeft);
    lg.setColorAt(1.0, bottomRight);
    p.fillRect(img.rect(), lg);

    // Soft light from the top left.
    QRadialGradient glow(QPointF(w * 0.18, h * 0.1), w * 0.6);
    glow.setColorAt(0.0, white(40));
    glow.setColorAt(1.0, white(0));
    p.fillRect(img.rect(), glow);

    // Big calm circles.
    p.setPen(Qt::NoPen);
    p.setBrush(white(14));
    p.drawEllipse(QPointF(w * 0.94, h * 0.08), 360, 360);
    p.drawEllipse(QPointF(w * 0.02, h * 0.98), 300, 300);
    p.setBrush(white(10));
    // The centre lies below the picture at 1350, so only the cap above 1080 shows, starting at
    // 1350 - 520 = 830.
    p.drawEllipse(QPointF(w * 0.62, h * 1.25), 520, 520);

    // Gentle hills along the bottom.
    QPainterPath hill;
    hill.moveTo(0, h);
    hill.lineTo(0, h * 0.86);
    hill.cubicTo(w * 0.25, h * 0.76, w * 0.45, h * 0.95, w * 0.7, h * 0.84);
    hill.cubicTo(w * 0.85, h * 0.78, w * 0.95, h * 0.82, w, h * 0.8);
    hill.lineTo(w, h);
    hill.closeSubpath();
    p.setBrush(white(12));
    p.drawPath(hill);

    // A few small bubbles.
    Lcg rnd{seed};
    // Each bubble takes four numbers in a fixed order: x, y, radius, opacity. One more or one
    // fewer call shifts all the values after it and changes the picture for every seed. Radii run
    // from 6 to just under 28, alpha from 12 to 29.
    for (int i = 0; i < 18; ++i) {
        const double x = rnd.next() * w, y = rnd.next() * h, rad = 6 + rnd.next() * 22;
        p.setBrush(white(int(12 + rnd.next() * 18)));
        p.drawEllipse(QPointF(x, y), rad, rad);
    }
    // Painting must be finished before the pixels are read for the conversion, which drops the
    // alpha channel.
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

void blockRobot(QPainter &p, const QRectF &r, bool withBody)
{
    // Laid out on a 100 x 100 grid scaled into r.
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / 100.0, r.height() / 100.0);
    p.setPen(Qt::NoPen);
    // Studs are painted before their block and reach 2 units into it, so the block hides their
    // lower ends. It relies on the pen being off, which is why all blocks come before the smile
    // sets one.
    auto block = [&p](const QRectF &b, const QColor &c, bool studs) {
        if (studs) {
            p.setBrush(c.darker(115));
            const double sw = b.width() * 0.2;
            p.drawRoundedRect(QRectF(b.left() + b.width() * 0.18, b.top() - 5, sw, 7), 2, 2);
            p.drawRoundedRect(QRectF(b.right() - b.width() * 0.18 - sw, b.top() - 5, sw, 7), 2, 2);
        }
        QLinearGradient lg(b.topLeft(), b.bottomLeft());
        lg.setColorAt(0, c.lighter(115));
        lg.setColorAt(1, c.darker(108));
        p.setBrush(lg);
        p.drawRoundedRect(b, 5, 5);
    };
    // Without a body the head is larger and sits lower, 64 by 44 from y = 30 instead of 48 by 34
    // from y = 14. Antenna and face are derived from these values and follow along.
    const double headTop = withBody ? 14 : 30;
    const double headH = withBody ? 34 : 44;
    const QRectF head(withBody ? 26 : 18, headTop, withBody ? 48 : 64, headH);
    // Antenna.
    p.setBrush(QColor(90, 90, 110));
    p.drawRect(QRectF(49, headTop - 12, 2.5, 10));
    p.setBrush(QColor(255, 80, 90));
    p.drawEllipse(QPointF(50.2, headTop - 13), 4.5, 4.5);
    if (withBody) {
        block(QRectF(12, 54, 14, 26), QColor(255, 200, 40), true);   // left arm
        block(QRectF(74, 54, 14, 26), QColor(255, 200, 40), true);   // right arm
        block(QRectF(32, 84, 14, 14), QColor(240, 80, 90), false);   // legs
        block(QRectF(54, 84, 14, 14), QColor(240, 80, 90), false);
        // Painted after the legs to cover their top 2 units, since it ends at 86 and they begin at
        // 84. Its studs rise to 47 and bridge the gap up to the head, which ends at 48.
        block(QRectF(28, 52, 44, 34), QColor(40, 150, 240), true);   // body
        p.setBrush(white(220));
        p.drawEllipse(QPointF(50, 68), 6, 6);
        p.setBrush(QColor(255, 200, 40));
        p.drawEllipse(QPointF(50, 68), 3.2, 3.2);
    }
    block(head, QColor(70, 200, 120), false);
    // Face.
    const double ey = head.top() + head.height() * 0.42;
    const double ex = head.width() * 0.22;
    // Eye size follows the head: a height of 44 gives a radius of 6.6. The pupils are shifted
    // slightly right and down by fractions of it, so they stay inside the whites.
    const double er = head.height() * 0.15;
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50 - ex, ey), er, er);
    p.drawEllipse(QPointF(50 + ex, ey), er, er);
    p.setBrush(QColor(30, 40, 70));
    p.drawEllipse(QPointF(50 - ex + er * 0.2, ey + er * 0.1), er * 0.55, er * 0.55);
    p.drawEllipse(QPointF(50 + ex + er * 0.2, ey + er * 0.1), er * 0.55, er * 0.55);
    QPen smile(QColor(30, 40, 70), head.height() * 0.07);
    smile.setCapStyle(Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    const double sw = head.width() * 0.3;
    // From 200 degrees over 140 to 340, the arc passes the lowest point at 270, which curves the
    // mouth upwards at both ends.
    p.drawArc(QRectF(50 - sw / 2, head.top() + head.height() * 0.5, sw, head.height() * 0.28), 200 * 16, 140 * 16);
    p.restore();
}

}  // namespace pics
