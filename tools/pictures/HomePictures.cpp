// Pictures of the home page and the launcher.
#include "Painter.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace pics {

namespace {

const QString kHome = QStringLiteral("HomePageUI");
const QString kDir = QStringLiteral("UI/homePage/");

// Full HD black at alpha 150 of 255, so about 59 percent of what lies beneath is hidden.
QImage dimmingOverlay()
{
    return canvas(1920, 1080, QColor(0, 0, 0, 150));
}

// The account button while someone is logged in: a filled person with a green tick badge.
void personLoggedIn(QPainter &p, const QRectF &r, const QColor &c)
{
    glyph::person(p, r, c);
    // The badge deliberately hangs over the corner of r. For a 100 x 100 rectangle at the origin
    // its centre is (92, 88) and its radius 26, so it reaches x 118 and y 114, plus half the white
    // outline.
    const QPointF badge(r.right() - r.width() * 0.08, r.bottom() - r.height() * 0.12);
    const double rad = r.width() * 0.26;
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(60, 200, 120));
    p.drawEllipse(badge, rad, rad);
    glyph::check(p, QRectF(badge.x() - rad, badge.y() - rad, 2 * rad, 2 * rad), Qt::white);
}

// Adds the normal and hover look of one round button. The hover name is joined with a hyphen, so
// "account" gives account.png and account-hover.png, unlike the underscore names in
// OtherPictures.cpp.
void addButtonPair(Sheet &sheet, const QString &name, int size, const Glyph &g)
{
    sheet.add(kHome, kDir + name + QStringLiteral(".png"), roundButton(size, g, State::Normal));
    sheet.add(kHome, kDir + name + QStringLiteral("-hover.png"), roundButton(size, g, State::Hover));
}

// Fakes a blur with four faint rounded rectangles, the largest first. Where all four overlap,
// alpha 14 adds up to about 20 percent, and it thins out towards the rim. Call it before drawing
// the card, which must cover the middle, and set pen and brush again afterwards.
void cardShadow(QPainter &p, const QRectF &card, double radius)
{
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 30, 60, 14));
        p.drawRoundedRect(card.translated(0, 2 + i).adjusted(-i * 0.5, 0, i * 0.5, i * 0.5), radius + i, radius + i);
    }
}

// Draws the text twice, a translucent dark copy 2 pixels lower and then the white one, so the
// title stays readable on a bright card.
void tileTitle(QPainter &p, const QRectF &area, const QString &text, int px)
{
    p.setFont(font(px, true));
    p.setPen(QColor(0, 40, 80, 90));
    p.drawText(area.translated(0, 2), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(area, Qt::AlignCenter, text);
}

QImage pythonTile()
{
    const int w = 228, h = 220;
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    // The margins leave room for cardShadow: the card ends at y 212, and the largest shadow layer
    // is shifted by 6 and extended by 2, which reaches exactly the canvas height of 220.
    const QRectF card(4, 2, w - 8, h - 10);
    cardShadow(p, card, 26);
    QLinearGradient bg(card.topLeft(), card.bottomRight());
    bg.setColorAt(0, QColor(84, 168, 236));
    bg.setColorAt(1, QColor(40, 98, 178));
    p.setBrush(bg);
    p.setPen(QPen(white(200), 2));
    p.drawRoundedRect(card, 26, 26);

    // Code motif in the corner.
    p.setFont(font(22, true));
    p.setPen(white(150));
    p.drawText(QRectF(card.left() + 16, card.top() + 10, 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("</>"));
    p.setFont(font(15, true));
    p.setPen(QColor(255, 222, 100, 200));
    p.drawText(QRectF(card.right() - 96, card.top() + 12, 80, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("print()"));

    // Friendly snake: a thick S-shaped body, yellow with a darker rim.
    QPainterPath body;
    // The curve is in canvas coordinates, not relative to the card, and runs from the tail to the
    // neck at (150, 84). Moving the card means moving the whole snake with it.
    body.moveTo(48, 150);
    body.cubicTo(40, 112, 98, 112, 104, 132);
    body.cubicTo(110, 152, 160, 160, 170, 128);
    body.cubicTo(176, 108, 164, 90, 150, 84);
    // The same path is stroked twice, 30 wide and then 24 wide, which leaves a darker rim of 3
    // pixels on both sides.
    QPen rim(QColor(206, 140, 20), 30);
    rim.setCapStyle(Qt::RoundCap);
    rim.setJoinStyle(Qt::RoundJoin);
    p.setBrush(Qt::NoBrush);
    p.setPen(rim);
    p.drawPath(body);
    QPen flesh(QColor(255, 212, 70), 24);
    flesh.setCapStyle(Qt::RoundCap);
    flesh.setJoinStyle(Qt::RoundJoin);
    p.setPen(flesh);
    p.drawPath(body);
    // Spots along the body.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(86, 190, 110));
    // The values are fractions of the path length, so the spots follow the curve if it is
    // reshaped. They stop at 0.68, short of the end that the head covers.
    for (qreal t : {0.12, 0.3, 0.5, 0.68}) {
        const QPointF pt = body.pointAtPercent(t);
        p.drawEllipse(pt, 5, 4);
    }
    // Head.
    const QPointF head(146, 74);
    // Drawn after the body to hide its round end. The radii differ by 3 in both directions, which
    // matches the rim of the body.
    p.setBrush(QColor(206, 140, 20));
    p.drawEllipse(head, 27, 24);
    p.setBrush(QColor(255, 212, 70));
    p.drawEllipse(head, 24, 21);
    // Tongue.
    QPen tongue(QColor(240, 70, 80), 3);
    tongue.setCapStyle(Qt::RoundCap);
    p.setPen(tongue);
    // The tongue starts just inside the left edge of the head and forks at (110, 86).
    p.drawLine(QPointF(122, 82), QPointF(110, 86));
    p.drawLine(QPointF(110, 86), QPointF(104, 82));
    p.drawLine(QPointF(110, 86), QPointF(104, 91));
    // Eyes and smile.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(138, 66), 7, 7);
    p.drawEllipse(QPointF(156, 66), 7, 7);
    p.setBrush(QColor(30, 40, 70));
    // The pupils sit one pixel left of and below the centres of the whites, which turns the gaze
    // towards the tongue.
    p.drawEllipse(QPointF(137, 67), 3.6, 3.6);
    p.drawEllipse(QPointF(155, 67), 3.6, 3.6);
    p.setBrush(QColor(255, 140, 140, 160));
    p.drawEllipse(QPointF(132, 80), 4, 2.6);
    p.drawEllipse(QPointF(163, 80), 4, 2.6);
    QPen smile(QColor(30, 40, 70), 2.4);
    smile.setCapStyle(Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. Going
    // from 200 to 340 degrees passes through the bottom at 270, hence a smile.
    p.drawArc(QRectF(139, 72, 14, 10), 200 * 16, 140 * 16);

    tileTitle(p, QRectF(card.left(), card.bottom() - 50, card.width(), 40), QStringLiteral("Python"), 32);
    p.end();
    return img;
}

QImage quorvaleTile()
{
    // Wider canvas, same card as the Python tile: both cards line up on the page.
    const int w = 258, h = 226;
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    // The card is 220 x 210 as in pythonTile, but starts at (19, 5) instead of (4, 2). The page
    // therefore has to place this picture 15 pixels further left and 3 higher for the cards to
    // line up.
    const QRectF card(15 + 4, 3 + 2, 228 - 8, 220 - 10);
    cardShadow(p, card, 26);
    QLinearGradient bg(card.topLeft(), card.bottomRight());
    bg.setColorAt(0, QColor(255, 176, 84));
    bg.setColorAt(1, QColor(214, 92, 150));
    p.setBrush(bg);
    p.setPen(QPen(white(200), 2));
    p.drawRoundedRect(card, 26, 26);

    // Loose blocks in the corners.
    auto smallBlock = [&p](const QRectF &b, const QColor &c) {
        // The two studs come first, 6 high and starting 4 above the block, so the block covers
        // their lower 2 pixels. They span 15 to 40 and 60 to 85 percent of the width, which keeps
        // them symmetrical.
        p.setPen(Qt::NoPen);
        p.setBrush(c.darker(112));
        p.drawRoundedRect(QRectF(b.left() + b.width() * 0.15, b.top() - 4, b.width() * 0.25, 6), 2, 2);
        p.drawRoundedRect(QRectF(b.right() - b.width() * 0.4, b.top() - 4, b.width() * 0.25, 6), 2, 2);
        p.setBrush(c);
        p.drawRoundedRect(b, 4, 4);
    };
    smallBlock(QRectF(card.left() + 16, card.top() + 22, 28, 18), QColor(40, 150, 240));
    smallBlock(QRectF(card.left() + 22, card.top() + 44, 28, 18), QColor(255, 220, 60));
    smallBlock(QRectF(card.right() - 46, card.top() + 26, 28, 18), QColor(70, 200, 120));
    smallBlock(QRectF(card.right() - 40, card.top() + 120, 24, 16), QColor(255, 255, 255));

    blockRobot(p, QRectF(card.center().x() - 66, card.top() + 14, 132, 132), true);
    tileTitle(p, QRectF(card.left(), card.bottom() - 50, card.width(), 40), QStringLiteral("Quorvale"), 30);
    p.end();
    return img;
}

QImage quorvaleAppIcon()
{
    QImage img = canvas(150, 150);
    QPainter p(&img);
    prepare(p);
    launcherBase(QColor(255, 176, 84), QColor(230, 110, 120), p);
    blockRobot(p, QRectF(25, 22, 100, 100), true);
    p.end();
    return img;
}

QImage forumAppIcon()
{
    QImage img = canvas(150, 150);
    QPainter p(&img);
    prepare(p);
    launcherBase(QColor(80, 214, 170), QColor(30, 160, 140), p);
    // Two speech bubbles.
    glyph::chat(p, QRectF(52, 46, 64, 64), white(150));
    p.save();
    // Mirrors the second bubble: x becomes 98 - x, so the rectangle from 0 to 66 lands on 32 to
    // 98.
    p.translate(98, 0);
    p.scale(-1, 1);
    glyph::chat(p, QRectF(0, 34, 66, 66), Qt::white);
    p.restore();
    p.setPen(Qt::NoPen);
    // The dots take the second colour of the base, so they look like holes in the bubble. They are
    // drawn after the restore, in plain coordinates: x 52, 65 and 78, centred on the bubble's
    // middle at 65.
    p.setBrush(QColor(30, 160, 140));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(52 + i * 13, 59), 4.5, 4.5);
    p.end();
    return img;
}

QImage tambrelAppIcon()
{
    QImage img = canvas(150, 150);
    QPainter p(&img);
    prepare(p);
    launcherBase(QColor(150, 120, 240), QColor(90, 70, 200), p);
    glyph::globe(p, QRectF(30, 30, 90, 90), Qt::white);
    // Small pointer in front of the globe: "visit the web site".
    QPainterPath arrow;
    arrow.moveTo(92, 88);
    arrow.lineTo(92, 122);
    arrow.lineTo(100, 114);
    arrow.lineTo(107, 127);
    arrow.lineTo(113, 124);
    arrow.lineTo(106, 111);
    arrow.lineTo(117, 110);
    arrow.closeSubpath();
    // The outline repeats the base's second colour to set the pointer off from the white globe
    // behind it.
    QPen pen(QColor(90, 70, 200), 3);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(QColor(255, 210, 70));
    p.drawPath(arrow);
    p.end();
    return img;
}

QImage appIconHover()
{
    QImage img = canvas(150, 150);
    QPainter p(&img);
    prepare(p);
    p.setPen(QPen(QColor(197, 239, 254), 4));
    p.setBrush(white(55));
    // The 4 pixel stroke runs along the middle of this edge and covers 1 to 149, so nothing is cut
    // off. The size equals that of the launcher icons, so the frame can lie over them.
    p.drawRoundedRect(QRectF(3, 3, 144, 144), 30, 30);
    p.end();
    return img;
}

QImage softwareIcon()
{
    QImage img = canvas(64, 64);
    QPainter p(&img);
    prepare(p);
    QLinearGradient lg(0, 0, 0, 64);
    lg.setColorAt(0, QColor(60, 200, 255));
    lg.setColorAt(1, QColor(20, 120, 210));
    p.setPen(Qt::NoPen);
    p.setBrush(lg);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    glyph::book(p, QRectF(8, 12, 48, 48), Qt::white);
    // A small star above the book.
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, alternate between radius 9 and 4. Since y grows downwards,
        // starting at -90 degrees puts the first tip at the top, at (32, 5).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rad = (i % 2) ? 4.0 : 9.0;
        const QPointF pt(32 + rad * qCos(a), 14 + rad * qSin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setBrush(orange());
    p.drawPath(star);
    p.end();
    return img;
}

}  // namespace

void addHomePictures(Sheet &sheet)
{
    // A JPEG decodes in a third of the time of the same picture as a PNG.
    sheet.add(kHome, kDir + QStringLiteral("background.jpg"),
              pageBackground(QColor(30, 96, 176), QColor(26, 156, 198), 7u), true);
    sheet.add(kHome, kDir + QStringLiteral("black.png"), dimmingOverlay());

    addButtonPair(sheet, QStringLiteral("desktop"), 48, glyph::monitor);
    addButtonPair(sheet, QStringLiteral("account"), 48, glyph::person);
    // personLoggedIn has the signature of the glyph functions, so it can stand in for one here.
    addButtonPair(sheet, QStringLiteral("accounted"), 48, personLoggedIn);
    addButtonPair(sheet, QStringLiteral("shutdown"), 48, glyph::power);
    addButtonPair(sheet, QStringLiteral("update"), 40, glyph::refresh);

    // The space before the dot is part of the name; without it the picture would be added under
    // another name.
    sheet.add(kHome, kDir + QStringLiteral("Python .png"), pythonTile());
    sheet.add(kHome, kDir + QStringLiteral("quorvale.png"), quorvaleTile());
    sheet.add(kHome, kDir + QStringLiteral("software_icon.png"), softwareIcon());

    sheet.add(kHome, kDir + QStringLiteral("APPicon_hover.png"), appIconHover());
    sheet.add(kHome, kDir + QStringLiteral("quorvale_APPicon.png"), quorvaleAppIcon());
    sheet.add(kHome, kDir + QStringLiteral("forum_APPicon.png"), forumAppIcon());
    sheet.add(kHome, kDir + QStringLiteral("tambrel_APPicon.png"), tambrelAppIcon());
}

}  // namespace pics
