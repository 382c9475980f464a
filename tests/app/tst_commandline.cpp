/*
 * Checks the command line at two levels. The answers rows call CommandLine::handle() directly with
 * a string stream and compare its status and text: 0 for an option that was answered, -1 for
 * arguments that let the program start. The remaining tests run the built program as a child
 * process and read its exit code and standard output. Both of these use the lock file path for the
 * id Verodesk, one expecting the file to stay absent and the other holding the lock itself while
 * the child runs.
 */
#include "app/CommandLine.h"
#include "app/QtSingleApplication.h"
#include "app/Version.h"

#include "TestSupport.h"

#include <QLockFile>
#include <QProcess>
#include <QTextStream>

// --version and --help: what they print, that they end the program, and that
// the real program answers them without a display and beside a running instance.
class TestCommandLine : public QObject
{
    Q_OBJECT

    static QString program() { return QStringLiteral(VERODESK_BINARY); }
    static QString versionLine()
    {
        return QStringLiteral("Verodesk ") + QString::fromLatin1(Version::kNumber);
    }

    // The program with no display to open: a window would fail to start.
    static QProcess *startProgram(const QStringList &arguments, QObject *parent)
    {
        // The parent owns the process; callers pass the test object, so the child process object
        // lives until the tests end and is not deleted by hand.
        auto *process = new QProcess(parent);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child inherits the environment of the session running the tests. Unless both display
        // variables go, it could open a window there and the test would prove nothing; naming xcb
        // also keeps Qt from choosing a platform that needs no display.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process->setProcessEnvironment(env);
        process->start(program(), arguments);
        return process;
    }

private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("printed");
        QTest::newRow("version") << QStringList{"--version"} << 0 << versionLine() + '\n';
        QTest::newRow("short version") << QStringList{"-v"} << 0 << versionLine() + '\n';
        QTest::newRow("help") << QStringList{"--help"} << 0 << "VERODESK_DATA_ROOT";
        QTest::newRow("short help") << QStringList{"-h"} << 0 << "home screen";
        QTest::newRow("none starts") << QStringList{} << -1 << "";
        QTest::newRow("Qt's own option starts") << QStringList{"-reverse"} << -1 << "";
        QTest::newRow("unknown option starts") << QStringList{"--class"} << -1 << "";
        QTest::newRow("Qt option with value") << QStringList{"-platform", "offscreen"} << -1 << "";
    }

    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, printed);
        QString text;
        QTextStream out(&text);
        QCOMPARE(CommandLine::handle(QStringList{"Verodesk"} + arguments, out), status);
        // The expected text picks the comparison. Empty demands no output, a trailing newline
        // demands exactly that text, as in the version rows, and other text need only occur
        // somewhere, as in the help rows.
        if (printed.isEmpty())
            QVERIFY(text.isEmpty());
        else if (printed.endsWith(QLatin1Char('\n')))
            QCOMPARE(text, printed);
        else
            QVERIFY2(text.contains(printed), qPrintable(text));
    }

    void programAnswersWithoutDisplayOrLock_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printed");
        QTest::newRow("version") << "--version" << versionLine();
        QTest::newRow("help") << "--help" << "VERODESK_DATA_ROOT";
    }

    void programAnswersWithoutDisplayOrLock()
    {
        QFETCH(QString, option);
        QFETCH(QString, printed);
        const QString lock = QtSingleApplication::lockPath(QStringLiteral("Verodesk"));
        // A file left by an earlier run would fail the last check even if this child never touched
        // the lock.
        QFile::remove(lock);

        QProcess *process = startProgram({option}, this);
        // False means the program did not start or was still running after 20 seconds, as it would
        // be with a window open.
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        QVERIFY(QString::fromUtf8(process->readAllStandardOutput()).contains(printed));
        QVERIFY2(!QFileInfo::exists(lock), "the single-instance lock was taken");
    }

    void programAnswersBesideRunningInstance()
    {
        // Another instance holds the lock: the answer is the same, no warning box.
        QLockFile held(QtSingleApplication::lockPath(QStringLiteral("Verodesk")));
        QVERIFY(held.tryLock());
        QProcess *process = startProgram({QStringLiteral("--version")}, this);
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()), versionLine() + '\n');
        QVERIFY(held.isLocked());
    }
};

VERODESK_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
