// The launcher's own icons of the desktop programs, for machines whose icon
// themes have none: one round badge per program, named by the program.
#include "Painter.h"

#include <QLinearGradient>
#include <QtMath>

namespace pics {

namespace {

// The same first argument as in HomePictures.cpp; only the folder differs.
const QString kHome = QStringLiteral("HomePageUI");
const QString kDir = QStringLiteral("UI/launcher/");

// Round caps reach half the pen width past both ends of a line, so a stroke 7 wide is 7 longer
// than its coordinates say.
QPen roundPen(const QColor &c, double width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

using Drawing = void (*)(QPainter &);

// Paints the shared base first and then lets draw put its motif on top. The motifs use fixed
// coordinates on the 150 x 150 canvas, so changing its size means redrawing them. They share the
// painter state left by the base, so a motif has to set its own pen and brush before drawing.
QImage badge(const QColor &top, const QColor &bottom, Drawing draw)
{
    QImage img = canvas(150, 150);
    QPainter p(&img);
    prepare(p);
    launcherBase(top, bottom, p);
    draw(p);
    p.end();
    return img;
}

// A white editor page with a folded corner and a header strip.
void page(QPainter &p, const QRectF &r, const QColor &strip)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 35));
    p.drawRoundedRect(r.translated(0, 3), 8, 8);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 8, 8);
    p.setBrush(strip);
    // The strip is rounded above and square below: a rounded rectangle 18 high joined with a plain
    // one over its lower 9 pixels. The default odd-even fill would leave a hole where the two
    // overlap, so simplified merges them into one outline.
    QPainterPath head;
    head.addRoundedRect(QRectF(r.left(), r.top(), r.width(), 18), 8, 8);
    head.addRect(QRectF(r.left(), r.top() + 9, r.width(), 9));
    p.drawPath(head.simplified());
}

// Thonny: a Python editor, ">>>" prompt and a green run button.
void thonny(QPainter &p)
{
    page(p, QRectF(32, 36, 86, 78), QColor(60, 120, 200));
    p.setPen(QColor(255, 200, 40));
    p.setFont(font(22, true));
    p.drawText(QRectF(38, 58, 74, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(">>>"));
    p.setPen(roundPen(QColor(60, 120, 200), 5));
    p.drawLine(QPointF(42, 94), QPointF(78, 94));
    p.drawLine(QPointF(42, 104), QPointF(66, 104));
    // Without this the button and its triangle would be outlined with the 5 pixel pen of the code
    // lines.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 200, 90));
    p.drawEllipse(QPointF(104, 108), 17, 17);
    QPolygonF play;
    // The corners average to (104, 108), the centre of the button, which makes the triangle look
    // centred although its box is not.
    play << QPointF(99, 99) << QPointF(99, 117) << QPointF(114, 108);
    p.setBrush(Qt::white);
    p.drawPolygon(play);
}

// Geany: a code page with braces and a pencil.
void geany(QPainter &p)
{
    page(p, QRectF(30, 32, 80, 88), QColor(250, 160, 50));
    p.setPen(QColor(70, 80, 110));
    p.setFont(font(40, true));
    p.drawText(QRectF(30, 52, 80, 60), Qt::AlignCenter, QStringLiteral("{ }"));
    p.save();
    // The pencil is drawn upright around the origin and then turned 40 degrees clockwise about
    // (108, 88). Its point at (0, 26) lands near (91, 108), so it writes on the lower right of the
    // page.
    p.translate(108, 88);
    p.rotate(40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 70));
    // Along the pencil's own axis the eraser runs from -42 to -34, the shaft from there to 12 and
    // the point on to 26. Shared edges keep gaps from showing.
    p.drawRect(QRectF(-7, -34, 14, 46));
    p.setBrush(QColor(240, 120, 120));
    p.drawRect(QRectF(-7, -42, 14, 8));
    QPolygonF tip;
    tip << QPointF(-7, 12) << QPointF(7, 12) << QPointF(0, 26);
    p.setBrush(QColor(250, 225, 190));
    p.drawPolygon(tip);
    p.restore();
}

// Arduino: the infinity sign with minus and plus.
void arduino(QPainter &p)
{
    p.setPen(roundPen(Qt::white, 11));
    p.setBrush(Qt::NoBrush);
    // The two rings overlap by 4 pixels around x 75, and the 11 pixel strokes merge there into the
    // crossing of the sign.
    p.drawEllipse(QPointF(52, 75), 25, 22);
    p.drawEllipse(QPointF(98, 75), 25, 22);
    p.setPen(roundPen(Qt::white, 6));
    p.drawLine(QPointF(42, 75), QPointF(62, 75));
    p.drawLine(QPointF(88, 75), QPointF(108, 75));
    p.drawLine(QPointF(98, 65), QPointF(98, 85));
}

// Terminal: a dark screen with a prompt and a cursor.
void terminal(QPainter &p)
{
    const QRectF screen(28, 36, 94, 76);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(screen.translated(0, 3), 10, 10);
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(screen, 10, 10);
    p.setPen(roundPen(QColor(120, 230, 120), 7));
    // Both strokes end at (60, 72), where their round caps close the corner of the prompt.
    p.drawLine(QPointF(44, 58), QPointF(60, 72));
    p.drawLine(QPointF(60, 72), QPointF(44, 86));
    p.setPen(roundPen(Qt::white, 7));
    p.drawLine(QPointF(70, 90), QPointF(96, 90));
}

// Task manager: a monitor with a heartbeat line.
void tasks(QPainter &p)
{
    const QRectF screen(28, 34, 94, 66);
    p.setPen(roundPen(Qt::white, 7));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(screen, 8, 8);
    // The stand begins at the lower edge of the screen, 34 + 66 = 100.
    p.drawLine(QPointF(75, 100), QPointF(75, 114));
    p.drawLine(QPointF(56, 116), QPointF(94, 116));
    QPolygonF pulse;
    // With round caps the line covers x 35 to 115 and stays clear of the frame, whose inner edge
    // lies at 31.5 and 118.5.
    pulse << QPointF(38, 70) << QPointF(54, 70) << QPointF(62, 50) << QPointF(74, 88)
          << QPointF(84, 62) << QPointF(92, 70) << QPointF(112, 70);
    p.setPen(roundPen(QColor(255, 230, 90), 6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pulse);
}

// Archiver: a box with a zip running down it.
void archiver(QPainter &p)
{
    const QRectF box(34, 44, 82, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(box.translated(0, 3), 6, 6);
    p.setBrush(QColor(214, 160, 100));
    p.drawRoundedRect(box, 6, 6);
    p.setBrush(QColor(190, 134, 76));
    // The lid comes after the box because it covers the box's top 10 pixels; it also sticks out by
    // 6 on both sides.
    p.drawRoundedRect(QRectF(28, 34, 94, 20), 5, 5);
    p.setBrush(QColor(80, 80, 90));
    // The teeth alternate between x 69 and 75, so they meet at the centre line, and step down by
    // 11 from y 38 to 93. The pull below is centred on the same line and hangs 4 pixels over the
    // bottom of the box.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(i % 2 ? 75 : 69, 38 + i * 11, 6, 6));
    p.setBrush(QColor(240, 240, 245));
    p.drawRoundedRect(QRectF(66, 104, 18, 14), 3, 3);
}

// Calculator: a display and a grid of keys.
void calculator(QPainter &p)
{
    const QRectF body(42, 26, 66, 98);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(body.translated(0, 3), 10, 10);
    p.setBrush(QColor(60, 64, 76));
    p.drawRoundedRect(body, 10, 10);
    p.setBrush(QColor(190, 240, 200));
    p.drawRoundedRect(QRectF(50, 34, 50, 20), 4, 4);
    // Keys of 14 at a step of 18 leave gaps of 4. The last column ends at 50 + 36 + 14 = 100,
    // flush with the display, and is coloured apart for the operators.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool op = col == 2;
            p.setBrush(op ? QColor(255, 154, 72) : QColor(235, 235, 240));
            p.drawRoundedRect(QRectF(50 + col * 18, 62 + row * 19, 14, 14), 3, 3);
        }
    }
}

// File manager: a yellow folder.
void files(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(28, 52, 94, 64).translated(0, 3), 8, 8);
    p.setBrush(QColor(235, 170, 40));
    QPainterPath back;
    // The tab and the back panel overlap, so simplified is needed to fill them as one shape.
    back.addRoundedRect(QRectF(28, 40, 40, 24), 6, 6);
    back.addRoundedRect(QRectF(28, 50, 94, 64), 8, 8);
    p.drawPath(back.simplified());
    // The gradient is in canvas coordinates and has to span the front panel, y 62 to 116. The back
    // panel starts at 50, so a darker strip of 12 pixels stays visible above the front.
    QLinearGradient front(QPointF(0, 60), QPointF(0, 116));
    front.setColorAt(0, QColor(255, 215, 90));
    front.setColorAt(1, QColor(250, 190, 50));
    p.setBrush(front);
    p.drawRoundedRect(QRectF(28, 62, 94, 54), 8, 8);
}

// Text editor: a lined note with a paw print.
void textEditor(QPainter &p)
{
    page(p, QRectF(36, 28, 78, 94), QColor(120, 180, 240));
    p.setPen(roundPen(QColor(150, 160, 180), 4));
    // The last line stops at x 80, or 82 with its cap, to leave room for the paw, whose leftmost
    // toe begins at 82.5.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(46, 60 + i * 12), QPointF(i == 3 ? 80 : 104, 60 + i * 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 240));
    p.drawEllipse(QPointF(96, 106), 8, 7);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(86 + i * 10, 94 - (i == 1 ? 3 : 0)), 3.5, 3.5);
}

// VLC: the orange cone with white stripes.
void vlc(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    // The foot is drawn before the cone, so the cone's lower edge at y 110 stands on top of it.
    p.drawRoundedRect(QRectF(36, 106, 78, 14), 5, 5);
    QPolygonF cone;
    cone << QPointF(75, 26) << QPointF(104, 110) << QPointF(46, 110);
    p.setBrush(QColor(255, 136, 0));
    p.drawPolygon(cone);
    p.setBrush(Qt::white);
    QPolygonF top;
    // The stripe corners are worked out by hand to follow the sides of the cone: at y 56 the cone
    // spans about 64.6 to 85.4, and the stripe 65 to 85. Reshaping the cone means recomputing both
    // stripes.
    top << QPointF(65, 56) << QPointF(85, 56) << QPointF(89, 68) << QPointF(61, 68);
    p.drawPolygon(top);
    QPolygonF bottom;
    bottom << QPointF(56, 84) << QPointF(94, 84) << QPointF(98, 96) << QPointF(52, 96);
    p.drawPolygon(bottom);
}

// Chromium: a ring of three blue sectors around a blue centre.
void chromium(QPainter &p)
{
    const QPointF c(75, 75);
    const double outer = 48;
    const QColor shades[] = {QColor(70, 140, 235), QColor(40, 105, 200), QColor(110, 170, 245)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(shades[i]);
        // Angles are in sixteenths of a degree, counterclockwise. The sectors start at 90, 210 and
        // 330 degrees and span 120 each, so they close the circle without a gap.
        p.drawPie(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), (90 + i * 120) * 16,
                  120 * 16);
    }
    // The white disc turns the sectors into a ring, and the smaller blue one leaves a white band 7
    // wide between them.
    p.setBrush(Qt::white);
    p.drawEllipse(c, 24, 24);
    p.setBrush(QColor(30, 110, 230));
    p.drawEllipse(c, 17, 17);
}

}  // namespace

// Another program needs a drawing function and a row in the table. The id becomes the file name,
// so "vlc" gives UI/launcher/vlc.png, and the two colours go to launcherBase by way of badge.
void addLauncherIcons(Sheet &sheet)
{
    // Named by the program the entry starts.
    const struct {
        const char *id;
        QColor top;
        QColor bottom;
        Drawing draw;
    } icons[] = {
        {"thonny", QColor(120, 200, 255), QColor(40, 130, 220), thonny},
        {"geany", QColor(140, 210, 120), QColor(60, 150, 90), geany},
        {"arduino", QColor(40, 190, 200), QColor(0, 130, 140), arduino},
        {"lxterminal", QColor(150, 160, 180), QColor(80, 90, 110), terminal},
        {"lxtask", QColor(90, 200, 170), QColor(30, 140, 120), tasks},
        {"xarchiver", QColor(250, 210, 140), QColor(210, 150, 80), archiver},
        {"galculator", QColor(170, 150, 240), QColor(110, 90, 200), calculator},
        {"pcmanfm", QColor(110, 190, 250), QColor(40, 120, 210), files},
        {"mousepad", QColor(255, 180, 160), QColor(230, 110, 110), textEditor},
        {"vlc", QColor(90, 100, 120), QColor(40, 45, 60), vlc},
        {"chromium-browser", QColor(235, 240, 250), QColor(190, 205, 230), chromium},
    };
    for (const auto &icon : icons)
        sheet.add(kHome, kDir + QLatin1String(icon.id) + QStringLiteral(".png"),
                  badge(icon.top, icon.bottom, icon.draw));
}

}  // namespace pics
