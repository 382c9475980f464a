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
    const QString program = QStringLiteral("vdrs%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString base = tmp.filePath(folder);
    const QString updateDir = base + QStringLiteral("/update/");
    const QString installDir = base + QStringLiteral("/install dir/");
    const QString bin = tmp.filePath(QStringLiteral("bin"));
    const QString started = tmp.filePath(QStringLiteral("started"));
    const QString sudoLog = tmp.filePath(QStringLiteral("sudo.log"));
    QVERIFY(QDir().mkpath(updateDir));
    QVERIFY(QDir().mkpath(installDir));

    // The stub logs only the command name and then becomes that command, so the log shows which
    // commands went through sudo and in what order.
    QVERIFY(writeExecutable(bin + QStringLiteral("/sudo"),
                            "#!/bin/sh\necho \"$1\" >> '" + sudoLog.toUtf8() + "'\nexec \"$@\"\n",
                            kMode755));
    QVERIFY(TestSupport::writeFile(installDir + program, "old program"));
    const QByteArray newProgram = "#!/bin/sh\necho started > '" + started.toUtf8() + "'\n";
    // Written without execute rights, so the 755 checked later can only come from the script.
    QVERIFY(writeExecutable(updateDir + program, newProgram,
                            QFile::ReadOwner | QFile::WriteOwner));

    // The running program that the script must end first.
    const QString standIn = tmp.filePath(QStringLiteral("running/") + program);
    QVERIFY(QDir().mkpath(QFileInfo(standIn).path()));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), standIn));
    QVERIFY(QFile::setPermissions(standIn, kMode755));
    QProcess running;
    running.start(standIn, {QStringLiteral("300")});
    QVERIFY(running.waitForStarted());

    const QString scriptPath = updateDir + QStringLiteral("restart.py");
    QVERIFY(TestSupport::writeFile(
        scriptPath,
        UpdateLogic::restartScript(updateDir, installDir, program).toUtf8()));

    QProcess python;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    python.setProcessEnvironment(env);
    // A relative "touch PWNED" would land here, where the last check looks.
    python.setWorkingDirectory(tmp.path());
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(UpdateServer::realPython(), {scriptPath});
    QVERIFY(python.waitForStarted());
    // Waiting with the event loop running lets the ended stand-in be reaped.
    QTRY_VERIFY_WITH_TIMEOUT(python.state() == QProcess::NotRunning, 30000);
    QCOMPARE(python.exitStatus(), QProcess::NormalExit);
    QCOMPARE(python.exitCode(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(running.state() == QProcess::NotRunning, 10000);
    // CrashExit means that a signal ended the process; a sleep that ran out would report
    // NormalExit.
    QCOMPARE(running.exitStatus(), QProcess::CrashExit);

    QFile installed(installDir + program);
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), newProgram);
    QCOMPARE(installed.permissions(), kMode755);
    QVERIFY(!QFile::exists(updateDir + program));

    QFile log(sudoLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("mv\nchmod\n"));

    // The new program may still be starting when Python has already ended, so its trace is polled
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
    QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("PWNED"))));
}

VERODESK_TEST_MAIN(TestRestartScript)
#include "tst_restart_script.moc"
