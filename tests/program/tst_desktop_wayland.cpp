#include "DesktopSession.h"
#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>

namespace {

constexpr QRect kScreen{0, 0, 1280, 720}; // the session's screen (tests/program/CMakeLists.txt)

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 23)
        for (int x = 0; x < image.width(); x += 29)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The surroundings a Wayland desktop session gives the programs it starts:
// no platform chosen for Qt.
QProcessEnvironment sessionEnvironment(const ProgramDriver &driver)
{
    QProcessEnvironment env = driver.environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

} // namespace

// The program in a Wayland session (weston with XWayland), the way the Pi's
// current desktop runs it.
class TestDesktopWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), "runs inside scripts/with-weston.sh");
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    }

    // verodesk-start runs it through XWayland, where it covers the screen.
    void launcherShowsTheHomePageThroughXWayland()
    {
        ProgramDriver driver;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString bin = installLauncher(dir.path());
        QVERIFY(!bin.isEmpty());
        QProcess program;
        program.setProcessEnvironment(sessionEnvironment(driver));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(bin + QStringLiteral("/verodesk-start"), QStringList());
        QVERIFY(program.waitForStarted(ProgramDriver::waitMs(10000)));
        const auto stop = qScopeGuard([&program] {
            program.terminate();
            if (!program.waitForFinished(ProgramDriver::waitMs(5000)))
                program.kill();
            program.waitForFinished();
        });

        // Found on XWayland's display: an X11 client.
        const QString home = driver.waitForHomePage();
        QVERIFY2(!home.isEmpty(), "no home page on XWayland");
        QCOMPARE(Road::windowGeometry(home), kScreen);
        // XWayland shows no root window: the page's own picture.
        const QString shot = dir.filePath(QStringLiteral("home.png"));
        bool ok = false;
        QImage page;
        for (int i = 0; i < 50 && colourCount(page) <= 20; ++i) {
            QTest::qWait(100);
            ProgramDriver::run(QStringLiteral("import"), {QStringLiteral("-window"), home, shot}, &ok);
            page = ok ? QImage(shot) : QImage();
        }
        QCOMPARE(page.size(), kScreen.size());
        QVERIFY(colourCount(page) > 20); // a painted page
        QCOMPARE(program.state(), QProcess::Running);
    }

    // As a native Wayland client it starts and shows its home page.
    void startsAsANativeWaylandClient()
    {
        ProgramDriver driver;
        QProcessEnvironment env = sessionEnvironment(driver);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        // The client's side of the protocol, to see what it asks the compositor.
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(QStringLiteral(VERODESK_BINARY_PATH), QStringList());
        QVERIFY(program.waitForStarted(ProgramDriver::waitMs(10000)));
        const auto stop = qScopeGuard([&program] {
            program.terminate();
            if (!program.waitForFinished(ProgramDriver::waitMs(5000)))
                program.kill();
            program.waitForFinished();
        });

        // A toplevel titled "home" whose surface is committed with a buffer.
        const QRegularExpression titled(QStringLiteral(R"(xdg_toplevel@\d+\.set_title\("home"\))"));
        const QRegularExpression attached(QStringLiteral(R"(wl_surface@\d+\.attach\(wl_buffer@\d+)"));
        QByteArray trace;
        bool shown = false;
        QDeadlineTimer deadline(ProgramDriver::waitMs(30000));
        while (!shown && program.state() == QProcess::Running && !deadline.hasExpired()) {
            program.waitForReadyRead(100);
            trace += program.readAllStandardError();
            const QString text = QString::fromUtf8(trace);
            const QRegularExpressionMatch title = titled.match(text);
            shown = title.hasMatch() && attached.match(text, title.capturedEnd()).hasMatch();
        }
        QVERIFY2(shown, trace.right(2000).constData());
        QVERIFY(driver.waitForHomePage(0).isEmpty()); // not on XWayland
        QCOMPARE(program.state(), QProcess::Running);
    }
};

VERODESK_TEST_MAIN(TestDesktopWayland)
#include "tst_desktop_wayland.moc"
