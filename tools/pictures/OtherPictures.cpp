// Pictures of the account windows, the course pages and the lessons.
#include "Painter.h"

#include <QLinearGradient>

namespace pics {

namespace {

// First argument for the pictures of this file, apart from the default avatar at the end.
const QString kUi = QStringLiteral("ui");

// --- accounts (drawn for the white panels) ---------------------------------

QImage fieldIcon(const Glyph &g)
{
    QImage img = canvas(30, 30);
    QPainter p(&img);
    prepare(p);
    // One fixed grey for the field icons keeps them alike whatever glyph is passed; the glyph gets
    // a margin of 3 pixels all round.
    g(p, QRectF(3, 3, 24, 24), QColor(140, 160, 182));
    p.end();
    return img;
}

// Back and close of the white panels: grey glyph; on hover a pale blue disc with a blue glyph.
QImage panelButton(const Glyph &g, State s)
{
    QImage img = canvas(36, 36);
    QPainter p(&img);
    prepare(p);
    QColor ink(150, 150, 150);
    // Only Hover changes the look; another state gets the plain grey glyph. The disc has to be
    // painted before the glyph, which would vanish under it otherwise.
    if (s == State::Hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(215, 244, 255));
        p.drawEllipse(QRectF(1, 1, 34, 34));
        ink = accent();
    }
    g(p, QRectF(4, 4, 28, 28), ink);
    p.end();
    return img;
}

QImage successIcon()
{
    QImage img = canvas(120, 120);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    // A pale halo fills the canvas, and the disc 96 across drawn over it leaves a ring 12 wide
    // showing.
    p.setBrush(QColor(60, 200, 120, 50));
    p.drawEllipse(QRectF(0, 0, 120, 120));
    QLinearGradient lg(0, 10, 0, 110);
    lg.setColorAt(0, QColor(90, 220, 140));
    lg.setColorAt(1, QColor(40, 176, 100));
    p.setBrush(lg);
    p.drawEllipse(QRectF(12, 12, 96, 96));
    glyph::check(p, QRectF(24, 24, 72, 72), Qt::white);
    p.end();
    return img;
}

QImage underIcon()
{
    QImage img = canvas(20, 12);
    QPainter p(&img);
    prepare(p);
    glyph::chevronDown(p, QRectF(2, 1, 16, 10), QColor(136, 136, 136));
    p.end();
    return img;
}

QImage robotAvatar()
{
    QImage img = canvas(80, 80);
    QPainter p(&img);
    prepare(p);
    QLinearGradient lg(0, 0, 0, 80);
    lg.setColorAt(0, QColor(90, 210, 255));
    lg.setColorAt(1, accent());
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(lg);
    p.drawEllipse(QRectF(2, 2, 76, 76));
    // The robot is 84 wide on a canvas of 80, so it is cut to a circle of radius 36. The white
    // outline, centred on radius 38 and 3 wide, begins at 36.5 and stays whole. The clip must
    // follow the disc, or it would cut the outline too.
    p.setClipRegion(QRegion(4, 4, 72, 72, QRegion::Ellipse));
    blockRobot(p, QRectF(-2, 2, 84, 84), false);
    p.end();
    return img;
}

// Shown when the robot is missing; also round, on the grey of the lesson stream.
QImage defaultAvatar()
{
    // Starts from an opaque grey instead of relying on transparency, because the picture is saved
    // as a JPEG and its corners around the disc have to blend with the page.
    QImage img = canvas(80, 80, QColor(230, 230, 230));
    QPainter p(&img);
    prepare(p);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(160, 190, 215));
    p.drawEllipse(QRectF(2, 2, 76, 76));
    p.setClipRegion(QRegion(4, 4, 72, 72, QRegion::Ellipse));
    glyph::person(p, QRectF(12, 14, 56, 62), Qt::white);
    p.end();
    // JPEG has no alpha channel, so the picture is handed over in a format without one. The
    // painter has to be finished before the image is converted.
    return img.convertToFormat(QImage::Format_RGB32);
}

// --- navigation --------------------------------------------------------------

QImage sideArrow(const Glyph &g, State s)
{
    QImage img = canvas(60, 90);
    QPainter p(&img);
    prepare(p);
    // Hover swaps the colours: a nearly solid white plate with an accent glyph instead of a faint
    // plate with a white glyph. Other states look like Normal.
    const bool hover = s == State::Hover;
    p.setPen(QPen(hover ? Qt::white : white(150), 2));
    p.setBrush(hover ? white(240) : white(50));
    // The rectangle is inset by 1.5, so the 2 pixel stroke ends half a pixel inside the canvas and
    // is not cut off.
    p.drawRoundedRect(QRectF(1.5, 1.5, 57, 87), 18, 18);
    g(p, QRectF(6, 21, 48, 48), hover ? accent() : QColor(Qt::white));
    p.end();
    return img;
}

// --- class list --------------------------------------------------------------

QImage introducePanel()
{
    QImage img = canvas(1270, 900);
    QPainter p(&img);
    prepare(p);
    p.setPen(QPen(frameCyan(), 2));
    p.setBrush(white(45));
    // An inset of 1 is half the pen width, so the frame runs exactly along the edge of the canvas.
    p.drawRoundedRect(QRectF(1, 1, 1268, 898), 20, 20);
    p.end();
    return img;
}

// Draws the same card in three looks. The states differ in fill, border and strip but not in
// geometry, so swapping the pictures does not make the entry jump.
QImage itemButton(State s)
{
    QImage img = canvas(530, 140);
    QPainter p(&img);
    prepare(p);
    const QRectF card(1.5, 1.5, 527, 137);
    if (s == State::Pressed) {
        // The selected class: warm and solid, white text stays readable.
        QLinearGradient lg(card.topLeft(), card.bottomLeft());
        lg.setColorAt(0, QColor(255, 168, 90));
        lg.setColorAt(1, QColor(240, 132, 52));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(lg);
    } else if (s == State::Hover) {
        p.setPen(QPen(white(230), 2));
        p.setBrush(white(85));
    } else {
        p.setPen(QPen(white(110), 2));
        p.setBrush(white(38));
    }
    p.drawRoundedRect(card, 16, 16);
    // Accent strip at the left edge.
    p.setPen(Qt::NoPen);
    // On the orange card a yellow strip would hardly show, so the selected state uses white.
    // Otherwise the strip is yellow, at full strength on hover and at alpha 200 at rest.
    p.setBrush(s == State::Pressed ? white(200) : QColor(255, 200, 80, s == State::Hover ? 255 : 200));
    p.drawRoundedRect(QRectF(10, 24, 6, 92), 3, 3);
    p.end();
    return img;
}

// Two-sided mode switch: left half bubble mode, right half slide mode.
QImage modeSwitch(bool bubbleActive)
{
    const int w = 170, h = 56;
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    // The pill is 53 high, and the radius of 26.5 is half of that, which makes both ends full
    // semicircles.
    const QRectF pill(1.5, 1.5, w - 3, h - 3);
    p.setPen(QPen(white(170), 2));
    p.setBrush(white(40));
    p.drawRoundedRect(pill, 26.5, 26.5);
    // The white marker fills one half inside a margin of 4: x 4 to 85 for bubble mode, 85 to 166
    // for slide mode. Its radius of 24 is again half its height.
    QRectF active = bubbleActive ? QRectF(4, 4, w / 2.0 - 4, h - 8) : QRectF(w / 2.0, 4, w / 2.0 - 4, h - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(active, 24, 24);
    // Both glyph boxes are centred in their halves, at x 42.5 and 127.5.
    const QRectF left(w / 4.0 - 18, h / 2.0 - 18, 36, 36);
    const QRectF right(3 * w / 4.0 - 18, h / 2.0 - 18, 36, 36);
    glyph::chat(p, left, bubbleActive ? accent() : QColor(Qt::white));
    // The dots lie on the chat bubble, so they need the opposite colour: white on the accent
    // bubble of the active half, blue on the white bubble of the inactive one. They must be drawn
    // after the glyph.
    if (bubbleActive) {
        p.setBrush(Qt::white);
    } else {
        p.setBrush(QColor(60, 160, 220));
    }
    p.setPen(Qt::NoPen);
    // The three dots are spaced 7 apart around the middle of the bubble, at x 35.5, 42.5 and 49.5.
    // They sit at 43 percent of the box height, a little above its centre.
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(left.center().x() + i * 7, left.top() + 0.43 * left.height()), 2.4, 2.4);
    // The slides glyph takes the accent colour only on the white marker; on the faint pill it is
    // white.
    glyph::slides(p, right, bubbleActive ? QColor(Qt::white) : accent());
    p.end();
    return img;
}

QImage enterButton()
{
    QImage img = canvas(200, 70);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 30, 60, 40));
    // The shadow ends at y 68 and the button at 64, so 4 pixels of it show below.
    p.drawRoundedRect(QRectF(3, 6, 194, 62), 31, 31);
    QLinearGradient lg(0, 2, 0, 66);
    lg.setColorAt(0, QColor(255, 176, 96));
    lg.setColorAt(1, QColor(244, 130, 44));
    p.setPen(QPen(white(220), 2));
    p.setBrush(lg);
    // No caption is painted here, unlike on the Review Quiz and Play buttons, so a text has to
    // come from whoever shows the picture.
    p.drawRoundedRect(QRectF(2, 2, 196, 62), 31, 31);
    p.end();
    return img;
}

// --- lessons -----------------------------------------------------------------

QImage replayButton()
{
    QImage img = canvas(240, 64);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    QLinearGradient lg(0, 0, 0, 64);
    lg.setColorAt(0, QColor(60, 204, 255));
    lg.setColorAt(1, QColor(14, 166, 236));
    p.setBrush(lg);
    p.drawRoundedRect(QRectF(1, 1, 238, 62), 31, 31);
    p.setBrush(white(60));
    p.drawEllipse(QRectF(9, 9, 46, 46));
    glyph::refresh(p, QRectF(12, 12, 40, 40), Qt::white);
    // The label is the button's own text, drawn by the program in the
    // interface's language right of the icon (x 60 to 230).
    p.end();
    return img;
}

QImage quizMark(bool correct)
{
    QImage img = canvas(25, 25);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(correct ? QColor(52, 190, 110) : QColor(235, 70, 70));
    p.drawEllipse(QRectF(1, 1, 23, 23));
    // The tick gets a box one pixel smaller on all sides than the cross.
    if (correct)
        glyph::check(p, QRectF(2, 2, 21, 21), Qt::white);
    else
        glyph::cross(p, QRectF(1, 1, 23, 23), Qt::white);
    p.end();
    return img;
}

// Lesson entry marks: a finished class gets a bold tick, a begun one a
// smaller half-filled dot.
QImage progressMark(bool finished)
{
    // The two marks differ in size, 40 against 26 pixels, so code that places them cannot assume
    // one fixed size.
    const int side = finished ? 40 : 26;
    QImage img = canvas(side, side);
    QPainter p(&img);
    prepare(p);
    const QRectF disc(2, 2, side - 4, side - 4);
    if (finished) {
        p.setPen(QPen(white(235), 2.5));
        p.setBrush(QColor(52, 190, 110));
        p.drawEllipse(disc);
        glyph::check(p, disc.adjusted(3, 3, -3, -3), Qt::white);
    } else {
        p.setPen(QPen(white(235), 2.5));
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(disc);
        p.setPen(Qt::NoPen);
        p.setBrush(orange());
        // The pie starts at the top, 90 degrees, and goes 180 degrees counterclockwise, which
        // fills the left half. On the 26 pixel canvas it spans 5 to 21 and leaves a dark gap to
        // the white outline.
        p.drawPie(disc.adjusted(3, 3, -3, -3), 90 * 16, 180 * 16);
    }
    p.end();
    return img;
}

QImage playOverlay()
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    prepare(p);
    p.setPen(QPen(white(230), 4));
    p.setBrush(QColor(0, 0, 0, 110));
    // The dark translucent disc keeps the white triangle visible on a bright picture beneath. With
    // its 4 pixel pen the circle reaches from 1 to 95, inside the canvas.
    p.drawEllipse(QRectF(3, 3, 90, 90));
    glyph::play(p, QRectF(12, 12, 72, 72), Qt::white);
    p.end();
    return img;
}

QImage playPill(State s)
{
    QImage img = canvas(120, 44);
    QPainter p(&img);
    prepare(p);
    const bool hover = s == State::Hover;
    QLinearGradient lg(0, 0, 0, 44);
    // Hover lightens both ends of the gradient and leaves the shape, triangle and caption where
    // they are.
    lg.setColorAt(0, hover ? QColor(255, 200, 150) : QColor(255, 170, 96));
    lg.setColorAt(1, hover ? QColor(255, 178, 112) : QColor(244, 134, 50));
    p.setPen(QPen(white(220), 2));
    p.setBrush(lg);
    p.drawRoundedRect(QRectF(1, 1, 118, 42), 21, 21);
    glyph::play(p, QRectF(12, 7, 30, 30), Qt::white);
    p.setFont(font(19, true));
    p.setPen(Qt::white);
    // The caption is centred in the space right of the triangle instead of over the whole pill,
    // where the two would collide.
    p.drawText(QRectF(40, 0, 70, 44), Qt::AlignCenter, QStringLiteral("Play"));
    p.end();
    return img;
}

// Tiny arrows of the code bubble's horizontal scroll bar (9 x 8).
QImage scrollArrow(bool right, bool hover)
{
    QImage img = canvas(9, 8);
    QPainter p(&img);
    prepare(p);
    const QColor c = hover ? QColor(71, 206, 240) : QColor(136, 235, 253);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The left arrow mirrors the right one on the 9 pixel canvas, x becoming 9 - x: 2 turns into 7
    // and 8 into 1.
    QPolygonF tri = right ? QPolygonF(QVector<QPointF>{QPointF(2, 0.5), QPointF(8, 4), QPointF(2, 7.5)})
                          : QPolygonF(QVector<QPointF>{QPointF(7, 0.5), QPointF(1, 4), QPointF(7, 7.5)});
    p.drawPolygon(tri);
    p.end();
    return img;
}

// Adds the normal and hover pictures of a round button. hoverSep joins the name and "hover", so
// "back" with "_" gives back.png and back_hover.png.
void addRound(Sheet &sheet, const QString &dir, const QString &name, const QString &hoverSep, int size,
              const Glyph &g)
{
    sheet.add(kUi, dir + name + QStringLiteral(".png"), roundButton(size, g, State::Normal));
    sheet.add(kUi, dir + name + hoverSep + QStringLiteral("hover.png"), roundButton(size, g, State::Hover));
}

}  // namespace

// Draws the pictures and adds them folder by folder. The names are fixed strings that have to
// match those the program asks for, so a renamed entry here needs the same change where it is
// used.
void addOtherPictures(Sheet &sheet)
{
    const QString acc = QStringLiteral("UI/account/");
    sheet.add(kUi, acc + QStringLiteral("account_icon.png"), fieldIcon(glyph::person));
    sheet.add(kUi, acc + QStringLiteral("password_icon.png"), fieldIcon(glyph::lock));
    sheet.add(kUi, acc + QStringLiteral("answer_icon.png"), fieldIcon(glyph::pencil));
    sheet.add(kUi, acc + QStringLiteral("question_icon.png"), fieldIcon(glyph::question));
    sheet.add(kUi, acc + QStringLiteral("back_icon.png"), panelButton(glyph::arrowLeft, State::Normal));
    sheet.add(kUi, acc + QStringLiteral("back_hover.png"), panelButton(glyph::arrowLeft, State::Hover));
    sheet.add(kUi, acc + QStringLiteral("close_icon.png"), panelButton(glyph::cross, State::Normal));
    sheet.add(kUi, acc + QStringLiteral("close_hover.png"), panelButton(glyph::cross, State::Hover));
    sheet.add(kUi, acc + QStringLiteral("success_icon.png"), successIcon());
    sheet.add(kUi, acc + QStringLiteral("under_icon.png"), underIcon());
    sheet.add(kUi, acc + QStringLiteral("robot.png"), robotAvatar());

    const QString sel = QStringLiteral("UI/select/");
    addRound(sheet, sel, QStringLiteral("back"), QStringLiteral("_"), 44, glyph::arrowLeft);
    sheet.add(kUi, sel + QStringLiteral("left.png"), sideArrow(glyph::chevronLeft, State::Normal));
    sheet.add(kUi, sel + QStringLiteral("left_hover.png"), sideArrow(glyph::chevronLeft, State::Hover));
    sheet.add(kUi, sel + QStringLiteral("right.png"), sideArrow(glyph::chevronRight, State::Normal));
    sheet.add(kUi, sel + QStringLiteral("right_hover.png"), sideArrow(glyph::chevronRight, State::Hover));

    const QString cl = QStringLiteral("UI/classList/");
    sheet.add(kUi, cl + QStringLiteral("background_img.png"),
              pageBackground(QColor(52, 84, 176), QColor(34, 150, 206), 11u));
    sheet.add(kUi, cl + QStringLiteral("introduce_background.png"), introducePanel());
    sheet.add(kUi, cl + QStringLiteral("itemBtn.png"), itemButton(State::Normal));
    sheet.add(kUi, cl + QStringLiteral("itemBtn_hover.png"), itemButton(State::Hover));
    sheet.add(kUi, cl + QStringLiteral("itemBtn_pressed.png"), itemButton(State::Pressed));
    // The pair shows one switch in its two positions: bubble_btn marks the left half, ppt_btn the
    // right.
    sheet.add(kUi, cl + QStringLiteral("bubble_btn.png"), modeSwitch(true));
    sheet.add(kUi, cl + QStringLiteral("ppt_btn.png"), modeSwitch(false));
    sheet.add(kUi, cl + QStringLiteral("enter_button.png"), enterButton());
    sheet.add(kUi, cl + QStringLiteral("mark_finished.png"), progressMark(true));
    sheet.add(kUi, cl + QStringLiteral("mark_started.png"), progressMark(false));

    const QString cp = QStringLiteral("UI/classPage/");
    sheet.add(kUi, cp + QStringLiteral("replaybtn.png"), replayButton());
    sheet.add(kUi, cp + QStringLiteral("option_correct.png"), quizMark(true));
    sheet.add(kUi, cp + QStringLiteral("option_error.png"), quizMark(false));

    const QString le = QStringLiteral("UI/learning/");
    sheet.add(kUi, le + QStringLiteral("play.png"), playOverlay());
    // The spelling "frist" is part of the file name and has to stay as long as the program asks
    // for it.
    addRound(sheet, le, QStringLiteral("btn_frist"), QStringLiteral("_"), 48, glyph::first);
    // "last" means the previous page here and gets that glyph; the jump to the final page is
    // btn_end below, drawn with glyph::last.
    addRound(sheet, le, QStringLiteral("btn_last"), QStringLiteral("_"), 48, glyph::previous);
    addRound(sheet, le, QStringLiteral("btn_next"), QStringLiteral("_"), 48, glyph::next);
    addRound(sheet, le, QStringLiteral("btn_end"), QStringLiteral("_"), 48, glyph::last);
    addRound(sheet, le, QStringLiteral("btn_fullscreen"), QStringLiteral("_"), 48, glyph::fullscreen);
    sheet.add(kUi, le + QStringLiteral("btn_play.png"), playPill(State::Normal));
    sheet.add(kUi, le + QStringLiteral("btn_play_hover.png"), playPill(State::Hover));

    const QString ar = QStringLiteral("images/a/");
    // The numbers stand for left, left on hover, right and right on hover, in this order.
    sheet.add(kUi, ar + QStringLiteral("1.png"), scrollArrow(false, false));
    sheet.add(kUi, ar + QStringLiteral("2.png"), scrollArrow(false, true));
    sheet.add(kUi, ar + QStringLiteral("3.png"), scrollArrow(true, false));
    sheet.add(kUi, ar + QStringLiteral("4.png"), scrollArrow(true, true));

    // The one picture here that goes under "source" and is a JPEG; like the home page background,
    // it passes true as the last argument.
    sheet.add(QStringLiteral("source"), QStringLiteral("source/avatar_default.jpg"), defaultAvatar(), true);
}

}  // namespace pics
