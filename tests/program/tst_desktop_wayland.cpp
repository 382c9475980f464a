#include "DesktopSession.h"
#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <functional>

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

// Share of the pixels that are alike in both pictures of one size (the
// compositor's output differs from a window's picture by a shade or two).
double sameShare(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 same = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            same += Road::isNear(x.pixel(col, row), y.pixel(col, row), 6);
    return double(same) / (qint64(x.width()) * x.height());
}

// What the compositor shows, read with weston-screenshooter.
QImage compositorOutput()
{
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
    if (!shooter.waitForFinished(ProgramDriver::waitMs(10000))) {
        shooter.kill();
        shooter.waitForFinished();
        return QImage();
    }
    const QStringList shots = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    return shots.size() == 1 ? QImage(dir.filePath(shots.first())) : QImage();
}

// Takes the compositor's output until the test holds or the time is up.
QImage waitForOutput(const std::function<bool(const QImage &)> &test)
{
    QImage output;
    const QDeadlineTimer deadline(ProgramDriver::waitMs(15000));
    do {
        output = compositorOutput();
        if (!output.isNull() && test(output))
            break;
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    return output;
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

    QImage m_desktop; // the compositor's output with no program

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), "runs inside scripts/with-weston.sh");
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
        // Once the desktop shell has drawn its background and panel.
        QImage previous;
        m_desktop = waitForOutput([&previous](const QImage &o) {
            const bool still = sameShare(o, previous) > 0.999;
            previous = o;
            return still;
        });
        QCOMPARE(m_desktop.size(), kScreen.size());
    }

    // Each test starts on the empty desktop (the last one's program gone).
    void init()
    {
        const QImage output =
            waitForOutput([this](const QImage &o) { return sameShare(o, m_desktop) > 0.98; });
        QVERIFY(sameShare(output, m_desktop) > 0.98); // the panel's clock may have moved on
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
        // The compositor shows that page over the whole output, its panel too.
        const QImage output =
            waitForOutput([&page](const QImage &o) { return sameShare(o, page) > 0.99; });
        QVERIFY2(sameShare(output, page) > 0.99, qPrintable(QString::number(sameShare(output, page))));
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
        // Into a file: the trace is long, and a full pipe would stop the program.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString traceFile = dir.filePath(QStringLiteral("trace"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(traceFile);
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
            QTest::qWait(100);
            trace = TestSupport::readAll(traceFile);
            const QString text = QString::fromUtf8(trace);
            const QRegularExpressionMatch title = titled.match(text);
            shown = title.hasMatch() && attached.match(text, title.capturedEnd()).hasMatch();
        }
        QVERIFY2(shown, trace.right(2000).constData());
        QVERIFY(driver.waitForHomePage(0).isEmpty()); // not on XWayland
        // It covers the output with a painted page.
        const QImage output =
            waitForOutput([this](const QImage &o) { return sameShare(o, m_desktop) < 0.1; });
        QVERIFY(sameShare(output, m_desktop) < 0.1);
        QVERIFY(colourCount(output) > 20);
        QCOMPARE(program.state(), QProcess::Running);
    }
};

VERODESK_TEST_MAIN(TestDesktopWayland)
#include "tst_desktop_wayland.moc"
