#pragma once

#include "ProgramDriver.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

// Helpers shared by the whole-program roads: where the controls are, how to
// tell which page is up from the screen, and a read-only look at the
// learner database the program writes.
namespace Road {

// Design positions (1920 x 1080) of the controls the roads press: the centre
// of each picture button, field or entry.
namespace At {
constexpr QPoint pythonTile{305, 300};
constexpr QPoint accountButton{183, 38};
constexpr QPoint accountMenuExit{273, 138};

// The login panel is 560 x 630 pixels, centred on the screen.
constexpr QSize loginPanelSize{560, 630};
constexpr QPoint registerTab{421, 69};          // in the panel
constexpr QPoint loginTabUnderline{158, 105};    // below "Login" when it is the mode
constexpr QPoint registerTabUnderline{421, 105}; // below "Register"
constexpr QPoint loginName{289, 132};
constexpr QPoint loginPassword{289, 213};
constexpr QPoint registerName{289, 140};
constexpr QPoint registerAnswer{289, 472};
constexpr QPoint successIcon{289, 313};

constexpr QPoint firstPart{380, 570};
constexpr QPoint subjectBack{76, 40};

constexpr QPoint classListBack{76, 38};
constexpr QPoint bubbleHalf{1770, 38};
constexpr QPoint slideHalf{1860, 38};
constexpr QPoint enter{1780, 953};
constexpr QRect entrySlot(int index) { return QRect(30, 110 + index * 145, 530, 140); }
constexpr QRect introPanel{620, 115, 1260, 900};

// Lesson windows sit flush right, 50 pixels from the top.
constexpr QRect bubbleWindow{1170, 50, 750, 1000};
constexpr QPoint bubbleBack{1200, 80};
constexpr QPoint bubbleNext{1544, 1006};

constexpr QRect slideWindow{550, 50, 1330, 930};
constexpr QRect slidePicture{575, 120, 1280, 720};
constexpr QRect slideProgressLabel{1130, 875, 160, 50};
constexpr QPoint slideBack{581, 71};
constexpr QPoint slideFullScreen{1829, 901};

// Somewhere that hovers nothing, so screenshots show no hover pictures.
constexpr QPoint nowhere{5, 1075};
} // namespace At

struct Learner {
    QString name;
    QString password;
    QString answer;
};

// A path of the driver's data root, taken from the program's own setting
// (e.g. Settings::databasePath()) by swapping the root.
QString dataPath(const ProgramDriver &driver, const QString &settingsPath);
// Names of the ".temp_" files in the driver's temporary course folder.
QStringList tempFiles(const ProgramDriver &driver);

bool press(const ProgramDriver &driver, QPoint designPos);
QPoint loginPanelOrigin();

// The whole screen, grabbed by this process from the shared display (much
// quicker than a screenshot file); a still screen: two grabs in a row alike.
QImage grabScreen();
QImage waitForStillScreen(int timeoutMs = 10000);

// Takes screenshots until the test holds (true) or the time is up (false);
// the last screenshot goes to *last.
bool waitForScreen(const ProgramDriver &driver, const std::function<bool(const QImage &)> &test,
                   int timeoutMs = 10000, QImage *last = nullptr);

bool isNear(QRgb pixel, QRgb colour, int tolerance = 12);
bool isWhite(QRgb pixel, int floor = 240);
int countPixels(const QImage &screen, const QRect &area, const std::function<bool(QRgb)> &test);
// Width of the white text inside the area (first to last white column).
int whiteInkWidth(const QImage &screen, const QRect &area);
// Same text drawn by this process in the home page's name font.
int nameInkWidth(const QString &text);

// Progress bar of a lesson window: filled share (0..1) of the bar found as the
// widest row of orange and white pixels; -1 when there is no bar.
double progressShare(const QImage &screen, const QRect &window);

// Top-left of the picture on the screen inside the area, or (-1, -1).
QPoint findPicture(const QImage &screen, const QImage &picture, const QRect &area);
// Bounding box of the pixels of this colour inside the area.
QRect colourBox(const QImage &screen, const QRect &area, QRgb colour, int tolerance = 10);

// Horizontal runs of grey ink (radio rings, letters) inside the area, as
// boxes; runs closer than the gap are one box.
QVector<QRect> greyClusters(const QImage &screen, const QRect &area, int gap = 25);

// The deciphered introduction picture of the class is shown in the class
// list's introduction panel.
bool showsIntroduction(const ProgramDriver &driver, const QImage &screen,
                       const QString &className);

// Window ids of visible windows with the title (xdotool's "--name", the
// WM_NAME; "--class" for the program's untitled windows, whose WM_NAME is
// empty); geometry of a window.
QStringList windows(const QString &regExp, const QString &field = QStringLiteral("--name"));
QRect windowGeometry(const QString &windowId);
// "title WxH+X+Y" of every visible window, for failure messages.
QString describeWindows();
// A visible window with this title and size, or empty after the timeout.
QString waitForWindowSized(const ProgramDriver &driver, const QString &titleRegExp,
                           const QSize &size, int timeoutMs = 15000,
                           const QString &field = QStringLiteral("--name"));

// Login panel states, read from the screen.
bool loginPanelShowsLogin(const QImage &screen);
bool loginPanelShowsRegister(const QImage &screen);
bool loginPanelShowsSuccess(const QImage &screen);
bool loginPanelGone(const QImage &screen);

// From the home page while nobody is logged in: the Python tile opens the
// panel; the learner registers and ends on the login page again.
bool registerLearner(const ProgramDriver &driver, const Learner &learner);
// The same up to the last key: every field filled, Return not yet pressed.
bool fillRegistration(const ProgramDriver &driver, const Learner &learner);
// From the login page of the open panel: logs in and waits for the panel to
// go. A first login is followed by the tutorial, clicked through here.
bool logIn(const ProgramDriver &driver, const Learner &learner, bool firstLogin);
// Starts the program on the sample course and leaves a new learner logged in
// on the home page.
bool startLoggedIn(ProgramDriver &driver, const Learner &learner);

// From the logged-in home page to the class list of the first Python part,
// once the subject page has gone behind it.
QString openFirstPythonPart(const ProgramDriver &driver);

// Read-only view of the program's database, on a connection of its own.
class Database
{
public:
    explicit Database(const QString &path);
    ~Database();
    bool isOpen() const { return m_open; }
    QString lastError() const { return m_error; }
    // First column of the first row, or an invalid value.
    QVariant value(const QString &sql, const QVariantList &bindings = {});

private:
    Q_DISABLE_COPY(Database)
    QString m_name;
    bool m_open = false;
    QString m_error;
};

} // namespace Road
