#include "DesktopSession.h"
#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <signal.h>

namespace {

constexpr QRect kScreen{0, 0, 1920, 1080};
constexpr QPoint kDesktopButton{55, 40}; // centre of the 48 x 48 picture at (31, 16)

// Share of the pixels of the area that are the same in both pictures.
double sameShare(const QImage &a, const QImage &b, const QRect &area)
{
    if (a.isNull() || b.isNull())
        return 0;
    qint64 same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            same += a.pixel(x, y) == b.pixel(x, y);
    return double(same) / (qint64(area.width()) * area.height());
}

QImage stillScreen()
{
    return Road::waitForStillScreen().convertToFormat(QImage::Format_RGB32);
}

// A still screen that stays so a while longer: a slow (emulated) program may
// pause between two parts of its first paint.
QImage settledScreen()
{
    QImage screen = stillScreen();
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(ProgramDriver::waitMs(500));
        const QImage again = stillScreen();
        if (again == screen)
            break;
        screen = again;
    }
    return screen;
}

// The home page alone on a bare server, to compare the desktop's with.
QImage bareHomePage()
{
    ProgramDriver driver;
    driver.start();
    if (driver.waitForHomePage().isEmpty())
        return QImage();
    return settledScreen();
}

} // namespace

// The program on Raspberry Pi OS's X11 desktop: openbox and lxpanel.
class TestDesktopX11 : public QObject
{
    Q_OBJECT

private slots:
    void homePageHidesAndComesBackThroughTheTray()
    {
        const QImage bare = bareHomePage();
        QVERIFY(!bare.isNull());

        ProgramDriver driver;
        X11Desktop desktop(driver);
        QVERIFY2(desktop.start(), "openbox and lxpanel did not come up");
        const QImage panelOnly = settledScreen();

        QProcess *program = driver.start();
        const QString home = driver.waitForHomePage();
        QVERIFY(!home.isEmpty());
        QCOMPARE(Road::windowGeometry(home), kScreen);
        // The page covers the panel too: the screen becomes the bare server's.
        QImage screen;
        QVERIFY2(Road::waitForScreen(driver,
                                     [&bare](const QImage &s) {
                                         return sameShare(s, bare, X11Desktop::kPanel) > 0.99
                                             && sameShare(s, bare, kScreen) > 0.99;
                                     },
                                     10000, &screen),
                 qPrintable(Road::describeWindows()));
        QVERIFY(sameShare(screen, panelOnly, X11Desktop::kPanel) < 0.5);

        // The tray icon is in the panel's tray, under the page for now.
        const QString tray = desktop.waitForTrayIcon(program->processId());
        QVERIFY2(!tray.isEmpty(), qPrintable(Road::describeWindows()));
        const QRect icon = Road::windowGeometry(tray);

        QVERIFY(Road::press(driver, kDesktopButton));
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^home$")));
        // The panel is back in view (left of the tray, which now holds the icon).
        const QRect panelLeft(0, 0, icon.left(), X11Desktop::kPanel.height());
        QVERIFY(Road::waitForScreen(driver, [&](const QImage &s) {
            return sameShare(s, panelOnly, panelLeft) > 0.99;
        }));
        QCOMPARE(program->state(), QProcess::Running);

        // A click on the tray icon brings the page back over everything.
        bool ok = false;
        ProgramDriver::run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QString::number(icon.center().x()),
                            QString::number(icon.center().y()), QStringLiteral("click"),
                            QStringLiteral("1")},
                           &ok);
        QVERIFY(ok);
        QCOMPARE(driver.waitForHomePage(), home);
        QCOMPARE(Road::windowGeometry(home), kScreen);
        QVERIFY(Road::waitForScreen(driver, [&bare](const QImage &s) {
            return sameShare(s, bare, X11Desktop::kPanel) > 0.99;
        }));
    }

    // Lesson windows place themselves; the window manager keeps them where
    // they are on a bare server, clear of the panel.
    void lessonWindowIsPlacedAsOnABareServer()
    {
        ProgramDriver driver;
        X11Desktop desktop(driver);
        QVERIFY2(desktop.start(), "openbox and lxpanel did not come up");
        QVERIFY(Road::startLoggedIn(driver, {QStringLiteral("Ada"), QStringLiteral("loops4ever"),
                                             QStringLiteral("Grace")}));
        QVERIFY(!Road::openFirstPythonPart(driver).isEmpty());
        Road::waitForStillScreen();
        QVERIFY(Road::press(driver, Road::At::enter));
        // Titled by the class; found by the program's window class.
        const QString lesson = Road::waitForWindowSized(driver, QStringLiteral("^Verodesk$"),
                                                        Road::At::slideWindow.size(), 15000,
                                                        QStringLiteral("--class"));
        QVERIFY2(!lesson.isEmpty(), qPrintable(Road::describeWindows()));
        QCOMPARE(Road::windowGeometry(lesson), Road::At::slideWindow);
    }

    // The autostart entry, run the way the X11 session runs autostart entries
    // (openbox-xdg-autostart reads $XDG_CONFIG_DIRS/autostart), starts the
    // program through verodesk-start, found on the session's PATH.
    void autostartEntryStartsTheHomePage()
    {
        // openbox's own, in this machine's multiarch folder.
        QString runner;
        for (const QFileInfo &lib : QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (QFile::exists(lib.filePath() + QStringLiteral("/openbox-xdg-autostart")))
                runner = lib.filePath() + QStringLiteral("/openbox-xdg-autostart");
        }
        QVERIFY2(!runner.isEmpty(), "openbox-xdg-autostart is missing");
        ProgramDriver driver;
        X11Desktop desktop(driver);
        QVERIFY2(desktop.start(), "openbox and lxpanel did not come up");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString bin = installLauncher(dir.path());
        QVERIFY(!bin.isEmpty());
        const QString autostart = dir.filePath(QStringLiteral("xdg/autostart"));
        QVERIFY(QDir().mkpath(autostart));
        QVERIFY(QFile::copy(QStringLiteral(VERODESK_SOURCE_TREE "/packaging/verodesk-autostart.desktop"),
                            autostart + QStringLiteral("/verodesk.desktop")));

        QProcessEnvironment env = driver.environment();
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        QProcess session;
        session.setProcessEnvironment(env);
        session.setProcessChannelMode(QProcess::ForwardedChannels);
        session.start(runner, {QStringLiteral("LXDE")});
        QVERIFY(session.waitForFinished(ProgramDriver::waitMs(20000)));
        QCOMPARE(session.exitCode(), 0);

        const QString home = driver.waitForHomePage();
        QVERIFY2(!home.isEmpty(), "the autostart entry started no home page");
        QCOMPARE(Road::windowGeometry(home), kScreen);
        // The session does not wait for the program: end it here.
        bool ok = false;
        const qint64 pid = ProgramDriver::run(QStringLiteral("xdotool"),
                                              {QStringLiteral("getwindowpid"), home}, &ok)
                               .trimmed()
                               .toLongLong();
        QVERIFY(ok && pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^home$")));
    }
};

VERODESK_TEST_MAIN(TestDesktopX11)
#include "tst_desktop_x11.moc"
