#include "SmallDisk.h"
#include "TestSupport.h"
#include "UpdateServer.h"
#include "update/UpdateLogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// Runs the restart script for real: sudo is a stub on PATH that runs its
// command as the test user, the install folder is temporary, and a copy of
// sleep stands in for the running program. The program name is unique to this
// run, so the script's killall cannot end any other Verodesk on the machine.
class TestRestartScript : public QObject
{
    Q_OBJECT
private slots:
    void replacesAndRestarts_data();
    void replacesAndRestarts();
    void installFolderWithoutRoomKeepsOldProgram();
};

namespace
{

bool writeExecutable(const QString &path, const QByteArray &content, QFile::Permissions mode)
{
    return TestSupport::writeFile(path, content) && QFile::setPermissions(path, mode);
}

// permissions() reports the current user's rights beside the owner's, and the test compares the
// whole set, so the User flags are needed too.
const QFile::Permissions kMode755 =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
    QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A program that writes `word` into the file `started` when it runs.
QByteArray programSaying(const QString &started, const QByteArray &word, int padding = 0)
{
    return "#!/bin/sh\necho " + word + " > '" + started.toUtf8() + "'\n#" +
           QByteArray(padding, 'x') + "\n";
}

// The folders of one run, the sudo stub and the stand-in for the running
// program, under `base`.
struct ScriptRun {
    explicit ScriptRun(const QString &base)
        : updateDir(base + QStringLiteral("/update/")),
          installDir(base + QStringLiteral("/install dir/")),
          program(QStringLiteral("vdrs%1").arg(QCoreApplication::applicationPid()))
    {
    }

    // Everything but the installed and the new program.
    void prepare(const QString &scratch)
    {
        bin = scratch + QStringLiteral("/bin");
        sudoLog = scratch + QStringLiteral("/sudo.log");
        started = scratch + QStringLiteral("/started");
        QVERIFY(QDir().mkpath(updateDir));
        QVERIFY(QDir().mkpath(installDir));
        QVERIFY(writeExecutable(
            bin + QStringLiteral("/sudo"),
            "#!/bin/sh\necho \"$1\" >> '" + sudoLog.toUtf8() + "'\nexec \"$@\"\n", kMode755));
        const QString standIn = scratch + QStringLiteral("/running/") + program;
        QVERIFY(QDir().mkpath(QFileInfo(standIn).path()));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), standIn));
        QVERIFY(QFile::setPermissions(standIn, kMode755));
        running.start(standIn, {QStringLiteral("300")});
        QVERIFY(running.waitForStarted());
    }

    void run(const QString &workingDir)
    {
        const QString scriptPath = updateDir + QStringLiteral("restart.py");
        QVERIFY(TestSupport::writeFile(
            scriptPath, UpdateLogic::restartScript(updateDir, installDir, program).toUtf8()));
        QProcess python;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"),
                   bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        python.setProcessEnvironment(env);
        python.setWorkingDirectory(workingDir);
        python.setProcessChannelMode(QProcess::ForwardedChannels);
        python.start(UpdateServer::realPython(), {scriptPath});
        QVERIFY(python.waitForStarted());
        // Waiting with the event loop running lets the ended stand-in be reaped.
        QTRY_VERIFY_WITH_TIMEOUT(python.state() == QProcess::NotRunning, 30000);
        QCOMPARE(python.exitStatus(), QProcess::NormalExit);
        QCOMPARE(python.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(running.state() == QProcess::NotRunning, 10000);
        QCOMPARE(running.exitStatus(), QProcess::CrashExit);
    }

    // Only the installed program is left in the install folder.
    QStringList installFolder() const
    {
        return QDir(installDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString updateDir;
    QString installDir;
    QString program;
    QString bin;
    QString sudoLog;
    QString started;
    QProcess running;
};

} // namespace

void TestRestartScript::replacesAndRestarts_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folders") << "plain";
    // The name mixes both kinds of quotes, a shell substitution, a Python expression and a
    // backslash before a line break. If any of it ran as code, a file PWNED would appear.
    QTest::newRow("quotes, code and a line break in the path")
        << "it's \"odd\" $(touch PWNED) ' + __import__('os').system('touch PWNED') + '\\\nend";
}

void TestRestartScript::replacesAndRestarts()
{
    QFETCH(QString, folder);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    ScriptRun run(tmp.filePath(folder));
    run.prepare(tmp.path());
    QVERIFY(TestSupport::writeFile(run.installDir + run.program, "old program"));
    const QByteArray newProgram = programSaying(run.started, "new");
    QVERIFY(writeExecutable(run.updateDir + run.program, newProgram,
                            QFile::ReadOwner | QFile::WriteOwner));

    run.run(tmp.path());

    QFile installed(run.installDir + run.program);
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), newProgram);
    QCOMPARE(installed.permissions(), kMode755);
    QCOMPARE(run.installFolder(), QStringList{run.program});
    QVERIFY(!QFile::exists(run.updateDir + run.program));
    // Copied under another name, synced, and renamed into place.
    QCOMPARE(TestSupport::readAll(run.sudoLog), QByteArray("rm\ncp\nchmod\nsync\nmv\nsync\nrm\n"));

    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::readAll(run.started), QByteArray("new\n"), 10000);
    QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("PWNED"))));
}

void TestRestartScript::installFolderWithoutRoomKeepsOldProgram()
{
    const QString problem = TestSupport::mountNamespaceProblem();
    if (!problem.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no mount namespace of our own: ") + problem));
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    ScriptRun run(tmp.path());
    run.prepare(tmp.path());
    // The install folder on a file system of its own, too small for the new
    // program: a move from the update folder is a copy there.
    const TestSupport::SmallDisk disk(run.installDir, 64 * 1024);
    QVERIFY(disk.isMounted());
    const QByteArray oldProgram = programSaying(run.started, "old");
    QVERIFY(writeExecutable(run.installDir + run.program, oldProgram, kMode755));
    QVERIFY(writeExecutable(run.updateDir + run.program,
                            programSaying(run.started, "new", 256 * 1024),
                            QFile::ReadOwner | QFile::WriteOwner));

    run.run(tmp.path());

    QCOMPARE(TestSupport::readAll(run.installDir + run.program), oldProgram);
    QCOMPARE(run.installFolder(), QStringList{run.program});
    QVERIFY(QFile::exists(run.updateDir + run.program));
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::readAll(run.started), QByteArray("old\n"), 10000);
}

VERODESK_TEST_MAIN_WITH_MOUNTS(TestRestartScript)
#include "tst_restart_script.moc"
