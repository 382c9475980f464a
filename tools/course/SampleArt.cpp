/*
 * Paints the course pictures in code, so no image files are needed. Each public function makes its
 * own image and painter, calls begin for the render hints, and then draws from back to front, as
 * later shapes cover earlier ones. Most slides start with slideFrame, which returns the area left
 * for content; terminal pictures use terminalFrame and terminalText in the same way. The animation
 * functions return lists of equally sized frames with delays, ready for GifWriter::encode. Only
 * the constant colours are shared between calls, but fonts and text need a running
 * QGuiApplication.
 */
#include "SampleArt.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <cmath>

namespace SampleArt {

namespace {

// htmlSlide spells this same colour as #282c34 in its markup, so change both together.
const QColor kInk(40, 44, 52);
const QColor kPaper(250, 248, 240);
const QColor kTerminal(30, 33, 40);

QFont sans(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels, not points: the layouts use fixed pixel boxes, and point sizes would vary with the
    // screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont mono(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // If the family is missing, the hint asks for another fixed-width font, which keeps the
    // indentation of program lines aligned.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixels);
    return font;
}

QImage canvas(QSize size, const QColor &fill)
{
    // A new QImage holds undefined pixels, so the fill is needed even where a gradient covers it
    // afterwards.
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Expects a painter that is already active on an image, since render hints belong to the running
// paint session.
void begin(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void gradient(QPainter &p, const QRect &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Terminal window body; returns the text area.
QRect terminalFrame(QPainter &p, const QRect &r, const QString &title)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kTerminal);
    p.drawRoundedRect(r, 14, 14);
    p.setBrush(QColor(52, 56, 66));
    // The title bar has round corners at the top and a straight lower edge: a rounded box joined
    // with a plain one over its lower half. Without simplified the overlap would stay unfilled,
    // because a path fills by the odd-even rule.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(r.x(), r.y(), r.width(), 40), 14, 14);
    bar.addRect(QRectF(r.x(), r.y() + 20, r.width(), 20));
    p.drawPath(bar.simplified());
    const QColor dots[] = {QColor(255, 95, 86), QColor(255, 189, 46), QColor(39, 201, 63)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(QPoint(r.x() + 24 + i * 22, r.y() + 20), 7, 7);
    }
    p.setPen(QColor(200, 204, 212));
    p.setFont(sans(16));
    p.drawText(QRect(r.x(), r.y(), r.width(), 40), Qt::AlignCenter, title);
    // Leaves out the 40 pixel bar and a margin. A 700 x 400 window at (10, 10) gives a text area
    // of 652 x 328 at (34, 66).
    return r.adjusted(24, 56, -24, -16);
}

// Draws the first codeLines and outputLines of the text, but picks the font size from the full
// lists. That way the frames of typing keep one size and lines don't move as more of them appear.
// Counts beyond the end of a list are harmless.
void terminalText(QPainter &p, const QRect &area, const QStringList &code,
                  const QStringList &output, int codeLines, int outputLines, int largest = 26)
{
    int size = largest;
    // The extra line reserves room for the rule between program and output.
    const int total = code.size() + output.size() + (output.isEmpty() ? 0 : 1);
    auto widest = [&](int pixels) {
        const QFontMetrics metrics(mono(pixels));
        int w = 0;
        for (const QString &line : code + output)
            w = qMax(w, metrics.horizontalAdvance(line));
        return w;
    };
    // Shrinks until both height and width fit. With 8 program and 3 output lines in 328 pixels, 12
    // lines at 19 need 330.6, so 18 is taken if the width allows. At 12 it stops, and longer text
    // then runs past the area.
    while (size > 12 && (total * (size * 1.45) > area.height() || widest(size) > area.width()))
        --size;
    const int line = int(size * 1.45);
    p.setFont(mono(size));
    int y = area.y();
    for (int i = 0; i < codeLines && i < code.size(); ++i, y += line) {
        p.setPen(QColor(120, 200, 255));
        p.drawText(area.x(), y, area.width(), line, Qt::AlignLeft | Qt::AlignVCenter, code.at(i));
    }
    if (outputLines > 0 && !output.isEmpty()) {
        // The rule gets a third of a line above and below it, which stays within the line reserved
        // in the total.
        y += line / 3;
        p.setPen(QColor(90, 96, 110));
        p.drawLine(area.x(), y, area.right(), y);
        y += line / 3;
        for (int i = 0; i < outputLines && i < output.size(); ++i, y += line) {
            p.setPen(QColor(230, 230, 200));
            p.drawText(area.x(), y, area.width(), line, Qt::AlignLeft | Qt::AlignVCenter,
                       output.at(i));
        }
    }
}

// Draws the robot facing right around the origin and lets the painter turn it. Positive angles
// turn clockwise on screen, so heading 1 points down and 3 points up. save and restore keep the
// shift and rotation away from later drawing.
void robot(QPainter &p, const QPointF &centre, qreal cell, int heading)
{
    p.save();
    p.translate(centre);
    p.rotate(heading * 90);
    const qreal s = cell * 0.34;
    p.setPen(QPen(QColor(40, 40, 60), 3));
    p.setBrush(QColor(255, 176, 59));
    p.drawRoundedRect(QRectF(-s, -s, 2 * s, 2 * s), s * 0.35, s * 0.35);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.35, -s * 0.4), s * 0.22, s * 0.22);
    p.drawEllipse(QPointF(s * 0.35, s * 0.4), s * 0.22, s * 0.22);
    p.setBrush(QColor(40, 40, 60));
    p.drawEllipse(QPointF(s * 0.45, -s * 0.4), s * 0.1, s * 0.1);
    p.drawEllipse(QPointF(s * 0.45, s * 0.4), s * 0.1, s * 0.1);
    // The nose shows where Pip is facing.
    QPolygonF nose;
    // The tip lies at 0.34 * 1.35 = 0.459 of a cell from the centre, so it stays inside the
    // robot's own cell.
    nose << QPointF(s, -s * 0.25) << QPointF(s * 1.35, 0) << QPointF(s, s * 0.25);
    p.setBrush(QColor(229, 80, 57));
    p.drawPolygon(nose);
    p.restore();
}

void star(QPainter &p, const QPointF &centre, qreal radius)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The
        // quarter turn back puts the first tip at the top, since y grows downwards.
        const qreal a = M_PI / 5 * i - M_PI / 2;
        const qreal r = i % 2 ? radius * 0.45 : radius;
        points << centre + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    p.setPen(QPen(QColor(200, 140, 0), 2));
    p.setBrush(QColor(255, 214, 0));
    p.drawPolygon(points);
}

// Draws the board, then walls, star, trail and robot, so the robot covers the star when it reaches
// it. position is an index into the path and may be fractional: 1.5 is halfway between points 1
// and 2. Walls are only drawn; the path is not checked against them.
void drawGrid(QPainter &p, const QRect &r, const GridWorld &w, qreal position)
{
    // Cells stay square and the board is centred in the spare room. 6 x 4 cells in 568 x 368 give
    // min(94.7, 92) = 92, with 8 pixels free on the left and right. Both counts must be above zero
    // because they divide.
    const qreal cell = qMin(qreal(r.width()) / w.columns, qreal(r.height()) / w.rows);
    const QPointF origin(r.x() + (r.width() - cell * w.columns) / 2,
                         r.y() + (r.height() - cell * w.rows) / 2);
    auto centre = [&](const QPoint &c) {
        return origin + QPointF((c.x() + 0.5) * cell, (c.y() + 0.5) * cell);
    };
    for (int y = 0; y < w.rows; ++y)
        for (int x = 0; x < w.columns; ++x) {
            p.setPen(QPen(QColor(120, 160, 120), 2));
            p.setBrush((x + y) % 2 ? QColor(186, 226, 170) : QColor(200, 236, 184));
            p.drawRect(QRectF(origin.x() + x * cell, origin.y() + y * cell, cell, cell));
        }
    for (const QPoint &wall : w.walls) {
        p.setPen(QPen(QColor(90, 60, 40), 2));
        p.setBrush(QColor(160, 110, 70));
        const QRectF c(origin.x() + wall.x() * cell, origin.y() + wall.y() * cell, cell, cell);
        p.drawRect(c.adjusted(4, 4, -4, -4));
        p.drawLine(c.left() + 4, c.center().y(), c.right() - 4, c.center().y());
    }
    // A negative x, the default, means there is no star.
    if (w.star.x() >= 0)
        star(p, centre(w.star), cell * 0.3);
    if (w.path.isEmpty())
        return;
    // Positions outside the path are held at its first or last point, so step is a valid index
    // below.
    const int last = w.path.size() - 1;
    const qreal pos = qBound(0.0, position, qreal(last));
    const int step = int(pos);
    // The part of the path already walked.
    p.setPen(QPen(QColor(255, 255, 255, 200), cell * 0.12, Qt::SolidLine, Qt::RoundCap));
    // Only whole steps leave a trail; the one under way is not drawn yet.
    for (int i = 0; i < step; ++i)
        p.drawLine(centre(w.path.at(i)), centre(w.path.at(i + 1)));
    QPointF at = centre(w.path.at(step));
    // The last point has no successor to move towards, so the robot rests exactly on it.
    if (step < last)
        at += (centre(w.path.at(step + 1)) - at) * (pos - step);
    // While moving, the robot keeps the heading of the point it left. Points without a heading
    // face east.
    const int heading = step < w.headings.size() ? w.headings.at(step) : 0;
    robot(p, at, cell, heading);
}

// Paints the shared background, heading bar and footer for a 1280 x 720 image and returns the free
// area. The painter is left with the footer's pen and font, so callers set their own before
// drawing text.
QRect slideFrame(QPainter &p, const Theme &theme, const QString &heading)
{
    const QRect all(0, 0, 1280, 720);
    gradient(p, all, kPaper, kPaper.darker(104));
    p.fillRect(QRect(0, 0, 1280, 110), theme.dark);
    p.fillRect(QRect(0, 110, 1280, 8), theme.accent);
    p.setPen(Qt::white);
    p.setFont(sans(48, true));
    p.drawText(QRect(60, 0, 1160, 110), Qt::AlignLeft | Qt::AlignVCenter, heading);
    p.setPen(theme.dark.lighter(160));
    p.setFont(sans(18));
    p.drawText(QRect(60, 680, 1160, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Verodesk lessons"));
    // Starts below the accent line, which ends at 118, and ends at 660, above the footer at 680.
    return QRect(70, 150, 1140, 510);
}

} // namespace

// Both states use the same geometry, so swapping the pictures on hover doesn't shift anything.
// Hovering only changes colours and the outline and adds the accent bar.
QImage partIcon(const Theme &theme, int number, const QString &symbol, bool hover)
{
    // An alpha channel is needed here to keep the area outside the rounded corners transparent.
    QImage image(480, 780, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    begin(p);
    const QRectF card(10, 10, 460, 760);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0, hover ? theme.light.lighter(115) : theme.light);
    g.setColorAt(0.62, hover ? theme.dark.lighter(125) : theme.dark);
    g.setColorAt(1, theme.dark.darker(hover ? 110 : 130));
    // Half of the outline falls outside the card: 4 of the 8 hover pixels, which the margin of 10
    // has room for.
    p.setPen(hover ? QPen(Qt::white, 8) : QPen(QColor(255, 255, 255, 90), 3));
    p.setBrush(g);
    p.drawRoundedRect(card, 36, 36);
    // Big part number in a circle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, hover ? 70 : 45));
    p.drawEllipse(QPointF(240, 250), 150, 150);
    p.setPen(Qt::white);
    p.setFont(sans(150, true));
    p.drawText(QRectF(90, 100, 300, 300), Qt::AlignCenter, QString::number(number));
    p.setFont(sans(44, true));
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRectF(20, 430, 440, 80), Qt::AlignCenter, symbol);
    // Band the caption is written on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(20, 640, 440, 100), 20, 20);
    if (hover) {
        p.setBrush(theme.accent);
        p.drawRoundedRect(QRectF(160, 600, 160, 14), 7, 7);
    }
    return image;
}

QImage introPicture(const Theme &theme, const QString &title, const QString &subtitle,
                    const QString &symbol)
{
    QImage image = canvas(QSize(960, 540), theme.dark);
    QPainter p(&image);
    begin(p);
    gradient(p, image.rect(), theme.light, theme.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 35));
    p.drawEllipse(QPointF(800, 120), 220, 220);
    p.drawEllipse(QPointF(120, 500), 160, 160);
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(sans(110, true));
    p.drawText(QRect(560, 20, 380, 220), Qt::AlignCenter, symbol);
    p.setPen(Qt::white);
    QFont font = sans(64, true);
    // The title has a single line, so it is made smaller rather than wrapped. The loop ends at 30
    // even if the title is still too wide.
    while (QFontMetrics(font).horizontalAdvance(title) > 860 && font.pixelSize() > 30)
        font.setPixelSize(font.pixelSize() - 2);
    p.setFont(font);
    p.drawText(QRect(50, 250, 860, 120), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(sans(30));
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRect(50, 370, 860, 120), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               subtitle);
    p.setBrush(theme.accent);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(50, 240, 140, 10), 5, 5);
    return image;
}

QImage terminal(const QString &title, const QStringList &code, const QStringList &output,
                QSize size)
{
    QImage image = canvas(size, kPaper);
    QPainter p(&image);
    begin(p);
    const QRect area = terminalFrame(p, image.rect().adjusted(10, 10, -10, -10), title);
    terminalText(p, area, code, output, code.size(), output.size());
    return image;
}

// Makes one frame for each line plus an empty window at the start, so 3 program and 2 output lines
// give 6 frames.
QVector<GifWriter::Frame> typing(const QString &title, const QStringList &code,
                                 const QStringList &output, QSize size)
{
    QVector<GifWriter::Frame> frames;
    const int steps = code.size() + output.size();
    for (int k = 0; k <= steps; ++k) {
        QImage image = canvas(size, kPaper);
        QPainter p(&image);
        begin(p);
        const QRect area = terminalFrame(p, image.rect().adjusted(8, 8, -8, -8), title);
        // Program lines come first and whatever remains of k goes to the output. With 3 program
        // lines, k = 4 shows all of them and one output line.
        const int codeLines = qMin(k, int(code.size()));
        terminalText(p, area, code, output, codeLines, k - codeLines);
        // A QImage that is still being painted on is copied in full instead of shared, so the
        // painter ends before the frame is stored.
        p.end();
        // The finished text stays for 2 seconds before the animation loops; the other frames last
        // 0.7.
        frames.append({image, k == steps ? 200 : 70});
    }
    return frames;
}

// Draws the strings from top to bottom and takes both colour and nesting from the word each one
// starts with. An empty stack gives a blank canvas.
QImage blocks(const QStringList &stack, QSize size)
{
    QImage image = canvas(size, QColor(245, 247, 252));
    QPainter p(&image);
    begin(p);
    // Blocks are at most 64 high and shrink to fit. At a height of 420, five blocks keep 64 and
    // start at y = 50, while eight get 47 and start at 22.
    const int h = qMin(64, (size.height() - 40) / qMax(1, int(stack.size())));
    int y = (size.height() - h * stack.size()) / 2;
    int indent = 0;
    for (const QString &block : stack) {
        QColor colour(66, 133, 244);
        // The first matching prefix wins; a block that matches none, such as "move 2", keeps the
        // blue set above.
        if (block.startsWith(QLatin1String("turn")))
            colour = QColor(156, 39, 176);
        else if (block.startsWith(QLatin1String("repeat")) || block.startsWith(QLatin1String("end")))
            colour = QColor(255, 152, 0);
        else if (block.startsWith(QLatin1String("if")) || block.startsWith(QLatin1String("else")))
            colour = QColor(0, 150, 136);
        else if (block.startsWith(QLatin1String("say")) || block.startsWith(QLatin1String("light")))
            colour = QColor(233, 30, 99);
        // Closing words step back before they are drawn, which puts them level with the block they
        // close. The lower limit keeps an unmatched "end" at the left edge.
        if (block.startsWith(QLatin1String("end")) || block.startsWith(QLatin1String("else")))
            indent = qMax(0, indent - 1);
        const QRectF r(30 + indent * 40, y, size.width() - 60 - indent * 40, h - 8);
        p.setPen(QPen(colour.darker(130), 2));
        p.setBrush(colour);
        p.drawRoundedRect(r, 10, 10);
        // The notch that makes blocks snap together.
        p.setBrush(colour.darker(115));
        // Reaches 6 pixels below the block, into the gap of 8 before the next one.
        p.drawRoundedRect(QRectF(r.x() + 24, r.bottom() - 4, 36, 10), 4, 4);
        p.setPen(Qt::white);
        p.setFont(sans(qMin(30, h / 2), true));
        p.drawText(r.adjusted(20, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, block);
        // Takes effect from the next block on. "else" does both, stepping back for itself and in
        // again for its branch.
        if (block.startsWith(QLatin1String("repeat")) || block.startsWith(QLatin1String("if"))
            || block.startsWith(QLatin1String("else")))
            ++indent;
        y += h;
    }
    return image;
}

// A still picture with the robot standing on one path point; drawGrid limits a step beyond the
// path to its last point.
QImage grid(const GridWorld &world, int step, QSize size)
{
    QImage image = canvas(size, QColor(240, 248, 236));
    QPainter p(&image);
    begin(p);
    drawGrid(p, image.rect().adjusted(16, 16, -16, -16), world, step);
    return image;
}

// Moves in half cells, so a path of 4 points gives 7 frames at positions 0, 0.5, ... 3. An empty
// path still gives one frame, the board without a robot.
QVector<GifWriter::Frame> gridWalk(const GridWorld &world, QSize size)
{
    QVector<GifWriter::Frame> frames;
    const int last = qMax(0, int(world.path.size()) - 1);
    for (int k = 0; k <= last * 2; ++k) {
        QImage image = canvas(size, QColor(240, 248, 236));
        QPainter p(&image);
        begin(p);
        drawGrid(p, image.rect().adjusted(12, 12, -12, -12), world, k / 2.0);
        p.end();
        // Two frames of 0.3 seconds make up one cell; the goal is held for 1.5 seconds before the
        // loop.
        frames.append({image, k == last * 2 ? 150 : 30});
    }
    return frames;
}

// One frame of 0.6 seconds for each colour, in the given order. An empty list gives no frames,
// which GifWriter::encode rejects with an empty result.
QVector<GifWriter::Frame> blinkingLamp(const QVector<QColor> &colours, QSize size)
{
    QVector<GifWriter::Frame> frames;
    for (const QColor &c : colours) {
        QImage image = canvas(size, QColor(36, 40, 56));
        QPainter p(&image);
        begin(p);
        const QPointF centre(size.width() / 2.0, size.height() / 2.0 - 20);
        // The gradient and the circle painted with it have the same radius, so the glow has faded
        // to nothing at the edge and shows no rim.
        QRadialGradient glow(centre, size.height() * 0.45);
        glow.setColorAt(0, QColor(c.red(), c.green(), c.blue(), 160));
        glow.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, size.height() * 0.45, size.height() * 0.45);
        p.setBrush(c);
        p.setPen(QPen(c.darker(150), 4));
        p.drawEllipse(centre, 50, 50);
        p.setBrush(QColor(120, 120, 130));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(centre.x() - 22, centre.y() + 50, 44, 40));
        p.setPen(Qt::white);
        p.setFont(sans(22, true));
        // Labels the lamp with its colour in the form #rrggbb.
        p.drawText(QRect(0, size.height() - 50, size.width(), 40), Qt::AlignCenter, c.name());
        p.end();
        frames.append({image, 60});
    }
    return frames;
}

QImage titleSlide(const Theme &theme, const QString &title, const QString &subtitle)
{
    QImage image = canvas(QSize(1280, 720), theme.dark);
    QPainter p(&image);
    begin(p);
    gradient(p, image.rect(), theme.light, theme.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawEllipse(QPointF(1120, 120), 300, 300);
    p.setPen(Qt::white);
    p.setFont(sans(80, true));
    // Long titles wrap inside this box at a fixed size; unlike introPicture, nothing is made
    // smaller here.
    p.drawText(QRect(80, 220, 1120, 180), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               title);
    p.setFont(sans(36));
    p.drawText(QRect(80, 420, 1120, 80), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    p.setBrush(theme.accent);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(80, 200, 220, 14), 7, 7);
    return image;
}

QImage sectionSlide(const Theme &theme, const QString &title, bool big)
{
    QImage image = canvas(QSize(1280, 720), kPaper);
    QPainter p(&image);
    begin(p);
    gradient(p, image.rect(), kPaper, theme.light.lighter(170));
    p.setPen(theme.dark);
    p.setFont(sans(big ? 76 : 60, true));
    p.drawText(QRect(80, 180, 1120, 300), Qt::AlignCenter | Qt::TextWordWrap, title);
    p.setBrush(theme.accent);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(540, 500, 200, 14), 7, 7);
    return image;
}

// Lays the text out at 50 pixels and goes down in steps of 2 until it fits the body. html is
// inserted as markup, so plain text containing < or & has to be escaped by the caller.
QImage htmlSlide(const Theme &theme, const QString &heading, const QString &html)
{
    QImage image = canvas(QSize(1280, 720), kPaper);
    QPainter p(&image);
    begin(p);
    const QRect body = slideFrame(p, theme, heading);
    QTextDocument doc;
    doc.setDefaultFont(sans(50));
    doc.setTextWidth(body.width());
    doc.setHtml(QStringLiteral("<div style='color:#282c34'>") + html + QStringLiteral("</div>"));
    int pixels = 50;
    // The text is laid out again for each size because wrapping changes with it. The smallest size
    // tried is 20.
    while (doc.size().height() > body.height() && pixels > 20) {
        pixels -= 2;
        doc.setDefaultFont(sans(pixels));
        doc.setHtml(QStringLiteral("<div style='color:#282c34'>") + html
                    + QStringLiteral("</div>"));
    }
    // The document draws from its own origin, so the painter is moved to the body first. The
    // rectangle then cuts off text that is too tall even at the smallest size.
    p.translate(body.topLeft());
    doc.drawContents(&p, QRectF(0, 0, body.width(), body.height()));
    return image;
}

QImage codeSlide(const Theme &theme, const QString &heading, const QString &code)
{
    QImage image = canvas(QSize(1280, 720), kPaper);
    QPainter p(&image);
    begin(p);
    const QRect body = slideFrame(p, theme, heading);
    const QRect area = terminalFrame(p, body, QStringLiteral("program"));
    // No output is passed, so no room is kept for a rule, and 99 only has to exceed the length of
    // the program. Up to 6 lines can stay at 44 in the 438 pixels available; 10 lines come down to
    // 30. A newline at the end counts as one more, empty line.
    terminalText(p, area, code.split(QLatin1Char('\n')), {}, 99, 0, 44);
    return image;
}

QImage pictureSlide(const Theme &theme, const QString &heading, const QImage &picture,
                    const QString &caption)
{
    QImage image = canvas(QSize(1280, 720), kPaper);
    QPainter p(&image);
    begin(p);
    const QRect body = slideFrame(p, theme, heading);
    const QRect left(body.x(), body.y(), 620, body.height());
    // Small pictures are enlarged as well; whichever side reaches the box first decides the scale,
    // and the rest is split evenly around the picture.
    const QImage scaled = picture.scaled(left.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(left.x() + (left.width() - scaled.width()) / 2,
                left.y() + (left.height() - scaled.height()) / 2, scaled);
    p.setPen(kInk);
    p.setFont(sans(34));
    // QRect::right is x + width - 1, so the picture box ends at 689 and the caption runs from 729
    // in a width of 480.
    p.drawText(QRect(left.right() + 40, body.y(), body.right() - left.right() - 40, body.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    return image;
}

// Draws only the text and the pointer to the animation. Both boxes end left of the middle at 640,
// at 590 and 630.
QImage animationSlide(const Theme &theme, const QString &heading, const QString &caption)
{
    QImage image = canvas(QSize(1280, 720), kPaper);
    QPainter p(&image);
    begin(p);
    const QRect body = slideFrame(p, theme, heading);
    p.setPen(kInk);
    p.setFont(sans(40));
    p.drawText(QRect(body.x(), body.y() + 40, 520, 300),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
    p.setPen(theme.dark);
    p.setFont(sans(34, true));
    p.drawText(QRect(body.x(), body.y() + 360, 560, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Watch the animation  \u2192"));
    return image;
}

// The question is read as HTML, while the options are drawn as plain text in the order given.
// Nothing on the slide marks the right answer.
QImage quizSlide(const Theme &theme, const QString &question, const QStringList &options)
{
    QImage image = canvas(QSize(1280, 720), kPaper);
    QPainter p(&image);
    begin(p);
    const QRect body = slideFrame(p, theme, QStringLiteral("Think about it"));
    QTextDocument doc;
    doc.setDefaultFont(sans(36));
    doc.setTextWidth(body.width());
    doc.setHtml(question);
    // The options below use slide coordinates, so the shift for the question must be undone first.
    p.save();
    p.translate(body.topLeft());
    doc.drawContents(&p);
    p.restore();
    // The options follow the measured height of the question. If it is 100 high, they start at 270
    // and four of them end at 576. Neither part is scaled down to fit.
    int y = body.y() + int(doc.size().height()) + 20;
    p.setFont(sans(34));
    for (int i = 0; i < options.size(); ++i) {
        const QRect r(body.x() + 20, y, body.width() - 40, 66);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? theme.light.lighter(175) : theme.light.lighter(160));
        p.drawRoundedRect(r, 14, 14);
        p.setPen(kInk);
        p.drawText(r.adjusted(24, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString(QChar('A' + i)) + QStringLiteral(".  ") + options.at(i));
        y += 80;
    }
    return image;
}

// All pages share the same drawing and differ in which tiles are lit and in the words below. Page
// 1 lights both courses, page 2 the launcher and page 3 the top bar.
QImage tutorialPage(int page)
{
    QImage image = canvas(QSize(1920, 1080), QColor(60, 120, 200));
    QPainter p(&image);
    begin(p);
    gradient(p, image.rect(), QColor(90, 170, 240), QColor(40, 80, 170));
    // A small drawing of the home page: two course tiles, the launcher and
    // the buttons along the top.
    const QRect screen(260, 130, 1400, 700);
    p.setPen(QPen(Qt::white, 6));
    p.setBrush(QColor(20, 40, 90, 160));
    p.drawRoundedRect(screen, 30, 30);
    const QRect python(screen.x() + 80, screen.y() + 140, 380, 420);
    const QRect quorvale(screen.x() + 520, screen.y() + 140, 380, 420);
    const QRect launcher(screen.x() + 960, screen.y() + 140, 360, 420);
    const QRect topBar(screen.x() + 40, screen.y() + 30, screen.width() - 80, 70);
    // Unlit tiles keep a darker shade of their own colour, so they stay recognisable from page to
    // page.
    auto tile = [&](const QRect &r, const QColor &c, const QString &text, bool lit, int pixels) {
        p.setPen(lit ? QPen(QColor(255, 230, 0), 10) : QPen(QColor(255, 255, 255, 120), 3));
        p.setBrush(lit ? c : c.darker(170));
        p.drawRoundedRect(r, 24, 24);
        p.setPen(lit ? Qt::white : QColor(255, 255, 255, 140));
        p.setFont(sans(pixels, true));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
    };
    tile(python, QColor(55, 118, 171), QStringLiteral("Python"), page == 1, 56);
    tile(quorvale, QColor(236, 112, 55), QStringLiteral("Quorvale"), page == 1, 56);
    tile(launcher, QColor(90, 180, 120), QStringLiteral("Programs\n&\nweb links"), page == 2, 48);
    tile(topBar, QColor(120, 120, 160),
         QStringLiteral("your name  ·  account  ·  update  ·  desktop  ·  power"), page == 3, 30);

    QString heading;
    QString words;
    if (page == 1) {
        heading = QStringLiteral("Hello! This is your learning laptop.");
        words = QStringLiteral("Press a big tile to start a course: Python or Quorvale. "
                               "Log in first, so the laptop remembers how far you got.");
    } else if (page == 2) {
        heading = QStringLiteral("Your programs live here");
        words = QStringLiteral("Open the tabs on the right to find the programs of this laptop "
                               "and a few safe web pages. Click a picture to start it.");
    } else {
        // Any number other than 1 or 2 gets this text, but the top bar is lit for 3 alone.
        heading = QStringLiteral("The buttons at the top");
        words = QStringLiteral("They show who is logged in, let you change your account, look "
                               "for updates, peek at the desktop and switch off. Click to begin!");
    }
    p.setPen(Qt::white);
    p.setFont(sans(56, true));
    p.drawText(QRect(100, 860, 1720, 80), Qt::AlignCenter, heading);
    p.setFont(sans(36));
    p.drawText(QRect(200, 940, 1520, 120), Qt::AlignCenter | Qt::TextWordWrap, words);
    p.setFont(sans(28, true));
    p.drawText(QRect(1640, 40, 240, 50), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(page) + QStringLiteral(" / 3"));
    return image;
}

} // namespace SampleArt
