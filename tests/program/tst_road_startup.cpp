/*
 * Starts the real program as a separate process and judges its start-up from outside, by its
 * windows, its screen, its exit state and its entries under /proc. Each test makes its own
 * ProgramDriver and starts the program through it, then waits for a window before it looks
 * further, since start() returns a process whose pages may not be up yet. The two helpers at the
 * top turn a screen picture and a process's open files into simple values to compare. Because of
 * /proc and flock the checks are bound to Linux.
 */
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/QtSingleApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Samples a sparse grid instead of each pixel: on a 1920 x 1080 screen 47 columns by 30 rows, so
// 1410 points. A null image has no rows and gives 0.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 37)
        for (int x = 0; x < image.width(); x += 41)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Entries under /proc/<pid>/fd are links to the open files, so a link target equal to the path
// means the file is open. The path must be absolute and free of links, as the kernel reports the
// resolved one. For a process that has gone the list is empty and the answer false.
bool hasFileOpen(qint64 pid, const QString &path)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == path)
            return true;
    }
    return false;
}

} // namespace

// Start-up roads of the real program.
class TestRoadStartup : public QObject
{
    Q_OBJECT

private slots:
    void startUpShowsHomePage()
    {
        ProgramDriver driver;
        QProcess *program = driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        const QImage screen = driver.waitForStillScreen();
        QCOMPARE(screen.size(), QSize(1920, 1080));
        QVERIFY(colourCount(screen) > 20); // a painted page, not an empty screen
        QCOMPARE(program->state(), QProcess::Running);
    }

    // The program does its own work on the GUI thread: at the home page the
    // only other threads are Qt's (the X11 event reader, D-Bus, the pool that
    // converts large images).
    void homePageRunsNoThreadOfItsOwn()
    {
        ProgramDriver driver;
        QProcess *program = driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        driver.waitForStillScreen();
        // Names as they stand in the thread's comm file, where Linux keeps at most 15 characters;
        // a longer name must be entered here cut to that length.
        const QSet<QString> qtThreads = {QStringLiteral("QXcbEventQueue"),
                                         QStringLiteral("QDBusConnection"),
                                         QStringLiteral("Thread (pooled)")};
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(program->processId()));
        const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // An empty list, as from a process that has ended, would let the loop below pass without
        // checking anything.
        QVERIFY(!ids.isEmpty());
        for (const QString &id : ids) {
            const QString name =
                QString::fromUtf8(TestSupport::readAll(tasks.filePath(id + QStringLiteral("/comm"))))
                    .trimmed();
            // On Linux the main thread's id equals the process id, and its name is the program's
            // own.
            if (id == QString::number(program->processId()))
                QCOMPARE(name, QStringLiteral("Verodesk"));
            else
                QVERIFY2(qtThreads.contains(name), qPrintable(name));
        }
    }

    void updateWindowOpensFromTheProgram()
    {
        ProgramDriver driver;
        QProcess *program = driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        driver.waitForStillScreen();
        QVERIFY(driver.click(1660, 40)); // the update button
        // The address leads nowhere: the window's first step reports it.
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Error$")).isEmpty());
        QCOMPARE(program->state(), QProcess::Running);
    }

    void secondStartWarnsAndLeavesFirstRunning_data()
    {
        QTest::addColumn<bool>("guardHeld");
        QTest::newRow("guard free") << false;
        // A shared hold must keep a start out as much as an exclusive one.
        QTest::newRow("guard held by another process") << true;
    }

    void secondStartWarnsAndLeavesFirstRunning()
    {
        QFETCH(bool, guardHeld);
        ProgramDriver driver;
        QProcess *first = driver.start();
        const QString home = driver.waitForHomePage();
        QVERIFY(!home.isEmpty());

        int guard = -1;
        // A failed QVERIFY or QCOMPARE returns from the test at once; this still closes the
        // descriptor and so drops the lock. The value -1 means there is nothing to close.
        const auto release = qScopeGuard([&guard] {
            if (guard >= 0)
                ::close(guard);
            guard = -1;
        });
        // Only the file name comes from guardPath(), which runs here in the test process; the
        // folder is the driver's runtime directory.
        const QString guardPath =
            driver.runtimeDir() + QLatin1Char('/')
            + QFileInfo(QtSingleApplication::guardPath(QStringLiteral("Verodesk"))).fileName();
        if (guardHeld) {
            // Without O_CREAT the open succeeds only if the file already exists. O_CLOEXEC keeps
            // the second program from inheriting the descriptor: an inherited copy would keep the
            // lock alive after the close below and would make hasFileOpen() true by itself.
            guard = ::open(QFile::encodeName(guardPath).constData(), O_RDWR | O_CLOEXEC);
            QVERIFY2(guard >= 0, "the first start left no start guard");
            QCOMPARE(::flock(guard, LOCK_SH | LOCK_NB), 0);
        }
        QProcess *second = driver.start();
        if (guardHeld) {
            // A start that waits keeps the guard open; one that does not shows
            // its box at once, or at the latest well within this hold.
            const QString guardFile = QFileInfo(guardPath).canonicalFilePath();
            QTRY_VERIFY_WITH_TIMEOUT(hasFileOpen(second->processId(), guardFile)
                                         || driver.isWindowVisible(QStringLiteral("^Waring$")),
                                     20000);
            // An open guard file alone does not prove waiting; a start that ignored the lock would
            // have this second to show its box.
            QTest::qWait(1000);
            const bool boxWhileHeld = driver.isWindowVisible(QStringLiteral("^Waring$"));
            ::close(guard);
            // The number may be given to another file after the close, so the scope guard must not
            // close it again.
            guard = -1;
            QVERIFY2(!boxWhileHeld, "the second start went past a held start guard");
            QCOMPARE(second->state(), QProcess::Running);
        }
        const QString box = driver.waitForWindow(QStringLiteral("^Waring$"));
        QVERIFY2(!box.isEmpty(), "no warning box from the second start");
        QCOMPARE(second->state(), QProcess::Running); // waits for the answer
        QVERIFY(driver.key(QStringLiteral("Return"), box));
        QVERIFY(ProgramDriver::waitForExit(second));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        QCOMPARE(first->state(), QProcess::Running);
        // The same window id as before the second start: the first program's home page was not
        // replaced.
        QCOMPARE(driver.waitForHomePage(0), home);
    }

    void twoLanguagesEndStartUp()
    {
        ProgramDriver driver({QStringLiteral("en"), QStringLiteral("zh")});
        QProcess *program = driver.start();
        const QString box = driver.waitForWindow(QStringLiteral("^Error$"));
        QVERIFY2(!box.isEmpty(), "no error box");
        QVERIFY(!driver.isWindowVisible(QStringLiteral("^home$")));
        QVERIFY(driver.key(QStringLiteral("Return"), box));
        QVERIFY(ProgramDriver::waitForExit(program));
        // Unlike a second start, which ends with code 0, this counts as a failed start.
        QVERIFY(program->exitCode() != 0);
        QVERIFY(!driver.isWindowVisible(QStringLiteral("^home$")));
    }
};

VERODESK_TEST_MAIN(TestRoadStartup)
#include "tst_road_startup.moc"
