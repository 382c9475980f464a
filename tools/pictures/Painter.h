#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace pics {

enum class State { Normal, Hover, Pressed };

struct Picture {
    QString collection;  // "HomePageUI", "source" or "ui"
    QString path;        // relative to resources/, e.g. "UI/homePage/background.jpg"
    QImage image;
    bool jpeg = false;
};

class Sheet {
public:
    void add(const QString &collection, const QString &path, const QImage &image, bool jpeg = false);
    const std::vector<Picture> &all() const { return m_pictures; }

private:
    std::vector<Picture> m_pictures;
};

// Shared colours of the interface.
inline QColor accent() { return QColor(19, 186, 255); }
inline QColor orange() { return QColor(255, 154, 72); }
inline QColor frameCyan() { return QColor(147, 233, 255); }
inline QColor white(int alpha) { return QColor(255, 255, 255, alpha); }

QImage canvas(int w, int h, const QColor &fill = Qt::transparent);
void prepare(QPainter &p);
QFont font(int pixelSize, bool bold = false);
QColor mix(const QColor &a, const QColor &b, double t);

// A glyph draws itself into a square rectangle with one colour.
using Glyph = std::function<void(QPainter &, const QRectF &, const QColor &)>;

namespace glyph {
void person(QPainter &p, const QRectF &r, const QColor &c);
void monitor(QPainter &p, const QRectF &r, const QColor &c);
void power(QPainter &p, const QRectF &r, const QColor &c);
void refresh(QPainter &p, const QRectF &r, const QColor &c);
void arrowLeft(QPainter &p, const QRectF &r, const QColor &c);
void chevronLeft(QPainter &p, const QRectF &r, const QColor &c);
void chevronRight(QPainter &p, const QRectF &r, const QColor &c);
void chevronDown(QPainter &p, const QRectF &r, const QColor &c);
void cross(QPainter &p, const QRectF &r, const QColor &c);
void lock(QPainter &p, const QRectF &r, const QColor &c);
void pencil(QPainter &p, const QRectF &r, const QColor &c);
void question(QPainter &p, const QRectF &r, const QColor &c);
void check(QPainter &p, const QRectF &r, const QColor &c);
void first(QPainter &p, const QRectF &r, const QColor &c);
void previous(QPainter &p, const QRectF &r, const QColor &c);
void next(QPainter &p, const QRectF &r, const QColor &c);
void last(QPainter &p, const QRectF &r, const QColor &c);
void fullscreen(QPainter &p, const QRectF &r, const QColor &c);
void play(QPainter &p, const QRectF &r, const QColor &c);
void chat(QPainter &p, const QRectF &r, const QColor &c);
void slides(QPainter &p, const QRectF &r, const QColor &c);
void globe(QPainter &p, const QRectF &r, const QColor &c);
void book(QPainter &p, const QRectF &r, const QColor &c);
}  // namespace glyph

// Round button for the dark backgrounds: translucent white disc, white glyph;
// the hover state is an almost opaque white disc with a blue glyph.
QImage roundButton(int size, const Glyph &g, State s);

// Calm gradient page background with soft bubbles.
QImage pageBackground(const QColor &topLeft, const QColor &bottomRight, quint32 seed);

// Friendly block robot head centred in r (used by the Quorvale pictures).
void blockRobot(QPainter &p, const QRectF &r, bool withBody);

// Launcher icons: a round badge with a top-to-bottom gradient, 150 x 150.
void launcherBase(const QColor &top, const QColor &bottom, QPainter &p);

void addHomePictures(Sheet &sheet);
void addLauncherIcons(Sheet &sheet);
void addOtherPictures(Sheet &sheet);

}  // namespace pics
