/*
 * Gives the tests their eyes and their common routes through the program. Screen grabs are judged
 * by sampling colours at known places, by measuring ink, or by searching for a whole picture;
 * windows are judged by title and size through xdotool. The route functions chain a press or some
 * typing with a wait for the screen that must follow, and give up at the first step that fails.
 * They build on each other: registering leaves the login view open, which logging in needs, and
 * opening a lesson needs a learner who is logged in. A small read-only database class lets a test
 * look at what the program has stored.
 */
#include "RoadSupport.h"

#include "app/BundledFonts.h"
#include "app/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace Road {

namespace {

void pause(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QThread::msleep(ms);
}

// The sum is used directly as a pixel position, without the scaling that clicks get, so the panel
// tests need a 1920 x 1080 screen.
QPoint inPanel(QPoint p) { return loginPanelOrigin() + p; }

// A point outside the picture, or in a null one, reads as black, which passes neither as white nor
// as tab blue.
QRgb at(const QImage &screen, QPoint p)
{
    return screen.valid(p) ? screen.pixel(p) : qRgb(0, 0, 0);
}

// The tolerance allows for blended edges: red up to 59, green 146 to 226 and blue from 215.
bool isTabBlue(QRgb p) { return isNear(p, qRgb(19, 186, 255), 40); }

// A tab underline is 3 pixels high; look a few rows around its place.
bool underlineAt(const QImage &screen, QPoint inPanelPos)
{
    for (int dy = -4; dy <= 4; ++dy)
        if (isTabBlue(at(screen, inPanel(inPanelPos) + QPoint(0, dy))))
            return true;
    return false;
}

bool panelWhiteAt(const QImage &screen, QPoint inPanelPos)
{
    return isWhite(at(screen, inPanel(inPanelPos)), 250);
}

} // namespace

// Translates a path as this process's Settings gives it into the driver's private data root. With
// a Settings root of "/r/", "/r/course/a" becomes the driver's root followed by "course/a". A path
// outside the Settings root gives an empty string.
QString dataPath(const ProgramDriver &driver, const QString &settingsPath)
{
    const QString root = Settings::dataRoot();
    if (!settingsPath.startsWith(root))
        return QString();
    return driver.dataRoot() + settingsPath.mid(root.size());
}

QStringList tempFiles(const ProgramDriver &driver)
{
    // The names begin with a dot, so without QDir::Hidden the list would be empty. Sorting by name
    // makes lists taken at different moments comparable.
    return QDir(dataPath(driver, Settings::tempDir()))
        .entryList({QStringLiteral(".temp_*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

bool press(const ProgramDriver &driver, QPoint designPos)
{
    return driver.click(designPos.x(), designPos.y());
}

QPoint loginPanelOrigin()
{
    // The panel sits in the middle of the design area: one of 560 x 600, for example, would begin
    // at (680, 240).
    return QPoint(1920 / 2 - At::loginPanelSize.width() / 2,
                  1080 / 2 - At::loginPanelSize.height() / 2);
}

// Grabs the root window inside this process, which spares starting a tool for each look. The fixed
// RGB32 format keeps alpha and format differences out of comparisons. Without a screen the result
// is a null image.
QImage grabScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32)
                  : QImage();
}

QImage waitForStillScreen(int timeoutMs)
{
    const QDeadlineTimer deadline(ProgramDriver::waitMs(timeoutMs));
    QImage previous = grabScreen();
    while (!deadline.hasExpired()) {
        pause(150);
        const QImage next = grabScreen();
        // A null grab never counts as still. If the time runs out, the last grab is returned even
        // if the screen was moving.
        if (!next.isNull() && next == previous)
            return next;
        previous = next;
    }
    return previous;
}

bool waitForScreen(const ProgramDriver &driver, const std::function<bool(const QImage &)> &test,
                   int timeoutMs, QImage *last)
{
    Q_UNUSED(driver)
    const QDeadlineTimer deadline(ProgramDriver::waitMs(timeoutMs));
    for (;;) {
        // Grab and test come before the deadline check, so there is at least one look, and one
        // more after a pause that outlasts the deadline.
        const QImage screen = grabScreen();
        // Filled on each round, so after a timeout the caller holds the last picture that failed
        // the test.
        if (last)
            *last = screen;
        if (!screen.isNull() && test(screen))
            return true;
        if (deadline.hasExpired())
            return false;
        pause(100);
    }
}

// Compares each channel by itself, with the tolerance included and alpha ignored: at tolerance 8,
// a red of 100 accepts 92 to 108.
bool isNear(QRgb pixel, QRgb colour, int tolerance)
{
    return qAbs(qRed(pixel) - qRed(colour)) <= tolerance
           && qAbs(qGreen(pixel) - qGreen(colour)) <= tolerance
           && qAbs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

bool isWhite(QRgb pixel, int floor)
{
    return qRed(pixel) >= floor && qGreen(pixel) >= floor && qBlue(pixel) >= floor;
}

int countPixels(const QImage &screen, const QRect &area, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    // Clipping keeps pixel() inside the picture. If nothing overlaps, the rectangle is empty and
    // the count is 0.
    const QRect r = area.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(screen.pixel(x, y)))
                ++n;
    return n;
}

// Measures from the first to the last column that holds a nearly white pixel, with gaps between
// letters included. Ink in columns 105 to 109 and in 120 gives 120 - 105 + 1 = 16; no ink gives 0.
int whiteInkWidth(const QImage &screen, const QRect &area)
{
    int first = -1;
    int last = -1;
    const QRect r = area.intersected(screen.rect());
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (isWhite(screen.pixel(x, y), 236)) {
                if (first < 0)
                    first = x;
                last = x;
                // One white pixel settles the column, so the scan goes on with the next one.
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

int nameInkWidth(const QString &text)
{
    // The home page draws the name in "Nunito" at 20 points (the design
    // factor is 1 on a 1920 x 1080 screen), white on its blue top bar.
    // This process draws at 96 dpi; the program at the screen's own.
    // The program's own Nunito is compiled in: draw with the same one.
    static const QStringList bundled = BundledFonts::registerAll();
    Q_UNUSED(bundled)
    const qreal dpi = QGuiApplication::primaryScreen()->physicalDotsPerInchX();
    QFont font(QStringLiteral("Nunito"));
    // Scales the points to make up for the difference in dpi. On a screen of 120 dpi this asks for
    // 25 points, which at 96 dpi is as many pixels as 20 points at 120.
    font.setPointSizeF(20 * dpi / 96);
    font.setWeight(50);
    const QFontMetrics metrics(font);
    // Leaves 20 pixels free on either side, so strokes reaching past the text's advance width are
    // not cut off.
    QImage canvas(metrics.horizontalAdvance(text) + 40, metrics.height() + 20,
                  QImage::Format_RGB32);
    // A blue ground matters because the smoothed letter edges mix with it, and that mix decides
    // which edge pixels still count as white.
    canvas.fill(qRgb(90, 150, 210));
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(20, 10 + metrics.ascent()), text);
    }
    return whiteInkWidth(canvas, canvas.rect());
}

// Finds the row with the longest unbroken stretch of orange and white and returns the orange part
// of it, from 0 to 1, or -1 if there is no bar. In a window 400 wide a stretch must reach 280
// pixels; one of 360 with 90 orange pixels gives 0.25.
double progressShare(const QImage &screen, const QRect &window)
{
    const QRgb orange = qRgb(255, 154, 72);
    const QRect r = window.intersected(screen.rect());
    int bestRow = -1;
    int bestLength = 0;
    int bestFilled = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // The longest run of bar pixels (chunk or white groove) on the row.
        int runStart = -1;
        // Goes one step past the right edge, where bar is false without reading a pixel, so that a
        // run touching the edge is closed and measured too.
        for (int x = r.left(); x <= r.right() + 1; ++x) {
            const bool bar = x <= r.right()
                             && (isNear(screen.pixel(x, y), orange, 30)
                                 || isWhite(screen.pixel(x, y), 245));
            if (bar && runStart < 0)
                runStart = x;
            if (!bar && runStart >= 0) {
                const int length = x - runStart;
                // Strictly longer, so among rows of equal length the topmost one decides.
                if (length > bestLength) {
                    int filled = 0;
                    for (int i = runStart; i < x; ++i)
                        if (isNear(screen.pixel(i, y), orange, 30))
                            ++filled;
                    bestLength = length;
                    bestFilled = filled;
                    bestRow = y;
                }
                runStart = -1;
            }
        }
    }
    // A bar spans most of the window; anything shorter is not one.
    if (bestRow < 0 || bestLength < r.width() * 7 / 10)
        return -1;
    return double(bestFilled) / bestLength;
}

namespace {

// Dense check of a candidate place: nearly every pixel as in the picture.
bool sameAt(const QImage &screen, const QImage &picture, QPoint topLeft)
{
    int checked = 0;
    int same = 0;
    // Looks at every second pixel in both directions, about a quarter of the picture. The caller
    // must make sure that the picture fits on the screen at topLeft.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            ++checked;
            if (isNear(screen.pixel(topLeft.x() + x, topLeft.y() + y), picture.pixel(x, y), 8))
                ++same;
        }
    // Of 2500 checked pixels, 2475 must agree, which leaves room for a few odd ones. An empty
    // picture never matches.
    return checked > 0 && same >= checked * 99 / 100;
}

} // namespace

// Searches row by row for the picture at its own size, unscaled, and returns the top left corner
// of the first match, or (-1, -1). Each place is first tried at 49 sample points, which rejects
// most wrong places after a few pixels; only a place where all of them agree gets the dense check.
QPoint findPicture(const QImage &screen, const QImage &picture, const QRect &area)
{
    if (picture.isNull() || screen.isNull())
        return QPoint(-1, -1);
    const QImage pic = picture.convertToFormat(QImage::Format_RGB32);
    const QImage scr = screen.convertToFormat(QImage::Format_RGB32);
    QVector<QPoint> samples;
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
            samples.append(QPoint(pic.width() * i / 8, pic.height() * j / 8));
    const QRect r = area.intersected(scr.rect());
    // bottom() is the last row inside the area, hence the + 1: a picture exactly as high as the
    // area is still tried once.
    for (int y = r.top(); y + pic.height() <= r.bottom() + 1; ++y)
        for (int x = r.left(); x + pic.width() <= r.right() + 1; ++x) {
            bool all = true;
            for (const QPoint &s : qAsConst(samples))
                if (!isNear(scr.pixel(x + s.x(), y + s.y()), pic.pixel(s), 8)) {
                    all = false;
                    break;
                }
            if (all && sameAt(scr, pic, QPoint(x, y)))
                return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

// The smallest rectangle around all pixels near the colour, or a null one if there are none. A
// single stray pixel is enough to widen it, so the area should be chosen tightly.
QRect colourBox(const QImage &screen, const QRect &area, QRgb colour, int tolerance)
{
    QRect box;
    const QRect r = area.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isNear(screen.pixel(x, y), colour, tolerance))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Splits grey or black ink into boxes from left to right. Only columns separate them, so things
// standing above one another in the same columns share a box.
QVector<QRect> greyClusters(const QImage &screen, const QRect &area, int gap)
{
    const QRect r = area.intersected(screen.rect());
    QVector<QRect> boxes;
    int lastInk = -1;
    for (int x = r.left(); x <= r.right(); ++x) {
        QRect column;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb p = screen.pixel(x, y);
            const int hi = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
            const int lo = qMin(qRed(p), qMin(qGreen(p), qBlue(p)));
            // Grey means that the channels differ by at most 10; the limit of 225 leaves out white
            // and very light backgrounds.
            if (hi - lo <= 10 && hi < 225)
                column |= QRect(x, y, 1, 1);
        }
        if (column.isNull())
            continue;
        // With a gap of 5, ink in columns 10 and 15 belongs together, while ink in 10 and 16 makes
        // two boxes.
        if (boxes.isEmpty() || x - lastInk > gap)
            boxes.append(column);
        else
            boxes.last() |= column;
        lastInk = x;
    }
    return boxes;
}

bool showsIntroduction(const ProgramDriver &driver, const QImage &screen, const QString &className)
{
    // Reads the picture file from the driver's temp folder and looks for that very picture in the
    // introduction panel. A file that is missing or unreadable counts as not shown.
    const QImage picture(dataPath(driver, Settings::tempDir()) + QStringLiteral(".temp_")
                         + className + QStringLiteral(".png"));
    return !picture.isNull() && findPicture(screen, picture, At::introPanel).x() >= 0;
}

// The field is the xdotool search option that says what the expression is matched against. A
// failed search gives an empty list, just like one without matches.
QStringList windows(const QString &regExp, const QString &field)
{
    bool ok = false;
    const QString out = ProgramDriver::run(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), field, regExp}, &ok);
    return ok ? out.split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

QRect windowGeometry(const QString &windowId)
{
    bool ok = false;
    const QString out = ProgramDriver::run(
        QStringLiteral("xdotool"),
        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId.trimmed()}, &ok);
    if (!ok)
        return QRect();
    QRect r;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq);
        const int value = line.mid(eq + 1).toInt();
        // moveLeft() and moveTop() keep the size, and setWidth() and setHeight() keep the corner,
        // so the lines may come in any order. setLeft() would change the width instead.
        if (key == QLatin1String("X"))
            r.moveLeft(value);
        else if (key == QLatin1String("Y"))
            r.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            r.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            r.setHeight(value);
    }
    return r;
}

QString describeWindows()
{
    QStringList lines;
    for (const QString &id : windows(QStringLiteral(".*"))) {
        // getwindowname also reads _NET_WM_NAME, which "search --name" does not.
        const QString name = ProgramDriver::run(QStringLiteral("xdotool"),
                                                {QStringLiteral("getwindowname"), id.trimmed()})
                                 .trimmed();
        const QRect r = windowGeometry(id);
        lines.append(QStringLiteral("[%1] %2x%3+%4+%5")
                         .arg(name)
                         .arg(r.width())
                         .arg(r.height())
                         .arg(r.x())
                         .arg(r.y()));
    }
    return lines.join(QStringLiteral("; "));
}

QString waitForWindowSized(const ProgramDriver &driver, const QString &titleRegExp,
                           const QSize &size, int timeoutMs, const QString &field)
{
    Q_UNUSED(driver)
    const QDeadlineTimer deadline(ProgramDriver::waitMs(timeoutMs));
    for (;;) {
        // Checks each matching window, where ProgramDriver::waitForWindow() takes the last one
        // listed. This also waits out a window that appears first and gets its final size later.
        for (const QString &id : windows(titleRegExp, field))
            if (windowGeometry(id).size() == size)
                return id.trimmed();
        if (deadline.hasExpired())
            return QString();
        pause(100);
    }
}

bool loginPanelShowsLogin(const QImage &screen)
{
    // The success icon's place must be white, so the view does not count as the login form while
    // the success mark covers it. The point (8, 300) shows that the panel itself is there.
    return underlineAt(screen, At::loginTabUnderline)
           && !underlineAt(screen, At::registerTabUnderline)
           && panelWhiteAt(screen, At::successIcon) && panelWhiteAt(screen, {8, 300});
}

bool loginPanelShowsRegister(const QImage &screen)
{
    return underlineAt(screen, At::registerTabUnderline)
           && !underlineAt(screen, At::loginTabUnderline) && panelWhiteAt(screen, {8, 300});
}

bool loginPanelShowsSuccess(const QImage &screen)
{
    return isNear(at(screen, inPanel(At::successIcon)), qRgb(65, 198, 120), 40);
}

bool loginPanelGone(const QImage &screen)
{
    // The panel's white edge, where the home page is blue.
    return !panelWhiteAt(screen, {8, 300}) && !panelWhiteAt(screen, {552, 300});
}

// Starts from the home page with nobody logged in, where the Python tile brings up the login
// panel. The form is filled in but not sent, which leaves the sending to the caller.
bool fillRegistration(const ProgramDriver &driver, const Learner &learner)
{
    if (!press(driver, At::pythonTile) || !waitForScreen(driver, loginPanelShowsLogin))
        return false;
    if (!press(driver, loginPanelOrigin() + At::registerTab)
        || !waitForScreen(driver, loginPanelShowsRegister))
        return false;
    // Name, password, repetition and the question follow in the tab order;
    // the answer field is not in it.
    if (!press(driver, loginPanelOrigin() + At::registerName) || !driver.type(learner.name)
        || !driver.key(QStringLiteral("Tab")) || !driver.type(learner.password)
        || !driver.key(QStringLiteral("Tab")) || !driver.type(learner.password)
        || !driver.key(QStringLiteral("Tab")) || !driver.key(QStringLiteral("Down")))
        return false;
    return press(driver, loginPanelOrigin() + At::registerAnswer) && driver.type(learner.answer);
}

bool registerLearner(const ProgramDriver &driver, const Learner &learner)
{
    if (!fillRegistration(driver, learner) || !driver.key(QStringLiteral("Return")))
        return false;
    // The success mark shows first and then gives way to the login view. Waiting for both in this
    // order proves that the account was accepted and leaves the panel ready for logIn().
    return waitForScreen(driver, loginPanelShowsSuccess, 5000)
           && waitForScreen(driver, loginPanelShowsLogin, 8000);
}

// Needs the login view to be open already. firstLogin must be true for a new account, since the
// tutorial then stands between the panel and the home page.
bool logIn(const ProgramDriver &driver, const Learner &learner, bool firstLogin)
{
    if (!press(driver, loginPanelOrigin() + At::loginName) || !driver.type(learner.name)
        || !driver.key(QStringLiteral("Tab")) || !driver.type(learner.password)
        || !driver.key(QStringLiteral("Return")))
        return false;
    if (!waitForScreen(driver, loginPanelShowsSuccess, 5000))
        return false;
    if (!firstLogin)
        return waitForScreen(driver, loginPanelGone, 8000) && !driver.waitForHomePage().isEmpty();
    // A new account is shown the tutorial: one click per picture.
    const QString tutorial = driver.waitForWindow(QStringLiteral("^MainWindow$"), 10000);
    if (tutorial.isEmpty())
        return false;
    const QRect area = windowGeometry(tutorial);
    // Checks that the tutorial is still visible before each click, so that clicks stop once it
    // closes instead of landing on the page behind. Ten clicks are the limit; if it is still open
    // after them, the wait below fails.
    for (int i = 0; i < 10 && driver.isWindowVisible(QStringLiteral("^MainWindow$")); ++i) {
        driver.click(area.center().x(), area.center().y());
        pause(300);
    }
    return driver.waitForWindowGone(QStringLiteral("^MainWindow$"), 5000)
           && !driver.waitForHomePage().isEmpty();
}

bool startLoggedIn(ProgramDriver &driver, const Learner &learner)
{
    // Must come before the program starts, because it deletes and rebuilds the course folder.
    if (!driver.makeSampleCourse())
        return false;
    driver.start();
    if (driver.waitForHomePage().isEmpty())
        return false;
    // Lets the home page finish drawing before the first press; the picture itself is not needed.
    waitForStillScreen();
    return registerLearner(driver, learner) && logIn(driver, learner, true);
}

// Goes from the home page through the subject page to the lesson list and returns the list's
// window id, or empty at the first step that fails. The learner must be logged in, or the tile
// would open the login panel.
QString openFirstPythonPart(const ProgramDriver &driver)
{
    // The tiles refuse a second press within a second of the first.
    QThread::msleep(1100);
    if (!press(driver, At::pythonTile) || driver.waitForWindow(QStringLiteral("^Course$")).isEmpty())
        return QString();
    waitForStillScreen();
    if (!press(driver, At::firstPart))
        return QString();
    const QString list = waitForWindowSized(driver, QStringLiteral("^Lesson$"), QSize(1920, 1080));
    // The subject page hides itself half a second after the list is up.
    if (list.isEmpty() || !driver.waitForWindowGone(QStringLiteral("^Course$")))
        return QString();
    return list;
}

// The random part of the connection name lets several of these objects exist at once; Qt would
// replace an earlier connection that had the same name.
Database::Database(const QString &path)
    : m_name(QStringLiteral("roads-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // Read-only, so a test cannot change the program's data. While the program holds a lock, a
    // query waits up to 5 seconds before it fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    m_open = QFile::exists(path) && db.open();
    if (!m_open)
        m_error = db.lastError().text();
}

Database::~Database()
{
    {
        // The inner block destroys this handle before removeDatabase(), which must not be called
        // while a handle to the connection is alive. The false keeps database() from opening a
        // connection that was never open.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

// Returns the first column of the first row. An invalid QVariant means that the statement failed
// or found no row; in the second case the error text is empty, which tells the two apart.
QVariant Database::value(const QString &sql, const QVariantList &bindings)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!query.prepare(sql)) {
        m_error = query.lastError().text();
        return QVariant();
    }
    // Values are bound by position, so their order must follow the placeholders in the statement.
    for (const QVariant &v : bindings)
        query.addBindValue(v);
    if (!query.exec() || !query.next()) {
        m_error = query.lastError().text();
        return QVariant();
    }
    return query.value(0);
}

} // namespace Road
