/*
 * Starts real processes to check that one instance per identifier becomes the primary, that later
 * ones find it and pass it their message, and that a crash does not block the next start.
 * startProbe() launches a probe and firstLine() reads its output one line at a time, so the calls
 * must follow the order in which the probe prints. crashPrimary() kills a primary to leave its
 * lock and socket behind. The scenarios use different identifiers, so that the leftovers of one do
 * not disturb another.
 */
#include "TestSupport.h"
#include "app/QtSingleApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <memory>
#include <vector>

// Each probe is a separate process with its own QtSingleApplication.
class TestSingleApplication : public QObject
{
    Q_OBJECT

private:
    // Returns without waiting, so several probes can start at the same time. The caller owns the
    // process, and destroying a QProcess kills it if it still runs, so a test that fails early
    // leaves no probe behind.
    std::unique_ptr<QProcess> startProbe(const QString &id, const QString &message = QString(),
                                         const QProcessEnvironment &environment =
                                             QProcessEnvironment::systemEnvironment())
    {
        auto probe = std::make_unique<QProcess>();
        probe->setProcessEnvironment(environment);
        QStringList args{id};
        if (!message.isEmpty())
            args << message;
        probe->start(QStringLiteral(SINGLEAPP_PROBE), args);
        return probe;
    }

    static QString firstLine(QProcess &probe)
    {
        // Data may arrive in pieces, so the loop goes on until a whole line is there. If nothing
        // comes for 20 seconds, or the process has ended without one, the result is a null string,
        // which fails the caller's comparison.
        while (!probe.canReadLine()) {
            if (!probe.waitForReadyRead(20000))
                return QString();
        }
        return QString::fromUtf8(probe.readLine()).trimmed();
    }

    static bool finished(QProcess &probe)
    {
        // waitForFinished() returns false for a process that has already ended, so the state has
        // to be asked first.
        return probe.state() == QProcess::NotRunning || probe.waitForFinished(20000);
    }

    // Starts a primary that is killed without any chance to clean up.
    void crashPrimary(const QString &id)
    {
        auto primary = startProbe(id);
        // Waiting for this line makes sure that the probe has taken its role before it is killed.
        QCOMPARE(firstLine(*primary), QStringLiteral("primary"));
        primary->kill();
        QVERIFY(primary->waitForFinished(10000));
        // The leftovers are what the callers need: without them the next start would be an
        // ordinary one.
        QVERIFY(QFile::exists(QtSingleApplication::lockPath(id)));
        QVERIFY(QFile::exists(QtSingleApplication::socketPath(id)));
    }

private slots:
    void tenRacingStartsGiveOnePrimary_data()
    {
        QTest::addColumn<bool>("afterCrash");
        QTest::newRow("clean") << false;
        QTest::newRow("stale lock and socket") << true;
    }

    void tenRacingStartsGiveOnePrimary()
    {
        QFETCH(bool, afterCrash);
        // Each row has its own identifier, so the files of the crashed primary cannot reach the
        // clean row.
        const QString id = afterCrash ? QStringLiteral("RaceAfterCrash") : QStringLiteral("Race");
        if (afterCrash)
            crashPrimary(id);

        // Ten probes are started before any output is read, so that they compete for the lock.
        std::vector<std::unique_ptr<QProcess>> probes;
        for (int i = 0; i < 10; ++i)
            probes.push_back(startProbe(id));

        QProcess *primary = nullptr;
        int running = 0;
        for (auto &probe : probes) {
            const QString line = firstLine(*probe);
            if (line == QLatin1String("primary")) {
                QVERIFY2(!primary, "two instances think they are the first");
                primary = probe.get();
            } else {
                QCOMPARE(line, QStringLiteral("running"));
                ++running;
            }
        }
        QVERIFY(primary);
        // Ten starts less the one primary.
        QCOMPARE(running, 9);

        // The one that runs also receives what a later start sends.
        auto sender = startProbe(id, QStringLiteral("Verodesk_Active"));
        // A probe with a message prints twice: first its role, then whether the message was sent.
        QCOMPARE(firstLine(*sender), QStringLiteral("running"));
        QCOMPARE(firstLine(*sender), QStringLiteral("sent:1"));
        QCOMPARE(firstLine(*primary), QStringLiteral("message:Verodesk_Active"));

        auto quitter = startProbe(id, QStringLiteral("quit"));
        QVERIFY(finished(*quitter));
        // After the "quit" message the ten probes, the primary among them, must have ended by
        // themselves with exit code 0.
        for (auto &probe : probes) {
            QVERIFY(finished(*probe));
            QCOMPARE(probe->exitCode(), 0);
        }
        // A clean exit leaves nothing behind.
        QVERIFY(!QFile::exists(QtSingleApplication::lockPath(id)));
    }

    void startAfterCrashRuns()
    {
        const QString id = QStringLiteral("Crash");
        crashPrimary(id);

        auto next = startProbe(id);
        // The lock and socket of the killed process still exist, yet this start must not take them
        // for a running instance.
        QCOMPARE(firstLine(*next), QStringLiteral("primary"));
        // And it really owns the lock and the socket now.
        auto later = startProbe(id, QStringLiteral("hello"));
        QCOMPARE(firstLine(*later), QStringLiteral("running"));
        QCOMPARE(firstLine(*later), QStringLiteral("sent:1"));
        QCOMPARE(firstLine(*next), QStringLiteral("message:hello"));
        QVERIFY(finished(*later));
        next->kill();
        next->waitForFinished(10000);
    }

    void identifiersAreIndependent()
    {
        auto first = startProbe(QStringLiteral("One"));
        QCOMPARE(firstLine(*first), QStringLiteral("primary"));
        auto other = startProbe(QStringLiteral("Two"));
        QCOMPARE(firstLine(*other), QStringLiteral("primary"));
        first->kill();
        other->kill();
        first->waitForFinished(10000);
        other->waitForFinished(10000);
    }

    // The lock still works there, but no socket can be made: the first start
    // says so and runs on, a later one finds it and cannot send to it.
    void socketPathTooLongIsRefused()
    {
        // The folder itself fits a socket address, the socket's name in it does not.
        const int folderLength = 100;
        // The fill below is the difference of the two lengths, so the root must be shorter than
        // the target.
        QVERIFY(TestSupport::dataRoot().size() < folderLength - 10);
        const QString runtime = TestSupport::dataRoot()
            + QString(folderLength - TestSupport::dataRoot().size(), QLatin1Char('r'));
        QVERIFY(QDir().mkpath(runtime));
        // Access for the owner alone, as a runtime folder is meant to have.
        QVERIFY(QFile::setPermissions(runtime,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the probes only; this test process keeps its own runtime folder.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

        const QString id = QStringLiteral("LongPath");
        auto primary = startProbe(id, QString(), environment);
        QCOMPARE(firstLine(*primary), QStringLiteral("primary"));
        auto later = startProbe(id, QStringLiteral("hello"), environment);
        QCOMPARE(firstLine(*later), QStringLiteral("running"));
        // The later start must report the failed send and end, not hang on it.
        QCOMPARE(firstLine(*later), QStringLiteral("sent:0"));
        QVERIFY(finished(*later));
        QVERIFY(QString::fromUtf8(later->readAllStandardError())
                    .contains(QStringLiteral("socket path too long")));

        primary->kill();
        QVERIFY(primary->waitForFinished(10000));
        // Read after the process has ended, so that the whole of its error output is there.
        QVERIFY(QString::fromUtf8(primary->readAllStandardError())
                    .contains(QStringLiteral("cannot listen on")));
        // No socket was made under a shortened name instead.
        QCOMPARE(QDir(runtime).entryList(QDir::System | QDir::NoDotAndDotDot), QStringList());
    }

    void runtimeFilesArePerUser()
    {
        const QString path = QtSingleApplication::lockPath(QStringLiteral("Verodesk"));
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/')));
        // The user's number is part of the name, so two users do not share a lock even in a common
        // folder.
        QVERIFY(path.contains(QStringLiteral("Verodesk-") + QString::number(::getuid())));
    }
};

VERODESK_TEST_MAIN(TestSingleApplication)
#include "tst_singleapplication.moc"
