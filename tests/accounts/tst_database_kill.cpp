// The database writes of the program killed with SIGKILL at random moments:
// registration, progress saves and the start-up's schema growth (with its
// check and backup). After every kill the file must be whole and hold every
// write that had returned. VERODESK_KILL_SEED replays a run.
#include "DatabaseFixture.h"
#include "SqlFile.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "accounts/DatabaseGuard.h"
#include "app/Settings.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

using namespace DatabaseFixture;

namespace
{
const QString kPython = QStringLiteral("python");
const QString kKim = QStringLiteral("kim");
constexpr int kRounds = 30;
// The worker's value v belongs to class v % 5, so the saves go round the classes in turn.
constexpr int kProgressClasses = 5;

// The "go" line is left out of the lines. A worker that could not be started gives an empty Run
// with killed false.
struct Run {
    QStringList lines;       // what the worker reported, in order
    bool killed = false;
};

// A connection of the test's own on the file, opened only while the worker
// is not running.
using Look = TestSupport::SqlFile;

// The temporary connection is gone when the call returns, so none stays open into the next worker
// run.
QString integrity(const QString &path)
{
    return Look(path).integrity();
}

QStringList subjectTables(const Look &look)
{
    return API_MySQLite::subjectTables(look.column(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
}

// Accounts lacking a row in some subject table, as "name/table".
QStringList missingRows(const Look &look)
{
    // Compares every account with every subject table; an empty result means that no account is
    // incomplete. A missing row reads like "kim/python".
    QStringList missing;
    const QStringList accounts = look.column(QStringLiteral("SELECT user_name FROM account"));
    for (const QString &table : subjectTables(look)) {
        const QStringList rows =
            look.column(QStringLiteral("SELECT user_name FROM ") + quoted(table));
        for (const QString &name : accounts) {
            if (!rows.contains(name))
                missing.append(name + QLatin1Char('/') + table);
        }
    }
    return missing;
}

} // namespace

class TestDatabaseKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { reset(); }

    void killedRegistration();
    void killedProgressSaves();
    void killedStartUpGrowth();

private:
    // Runs the worker; with killAfterUs >= 0 it is killed that long after it
    // reports "go".
    Run runWorker(const QStringList &arguments, qint64 killAfterUs = -1);
    // The upper bound is excluded: 400000 gives whole delays from 0 to 399999 microseconds.
    qint64 randomDelayUs(qint64 maxUs) { return qint64(m_random.bounded(double(maxUs))); }
    void writeClasses(int count);

    // Seeded once for the whole run and shared by the tests, so the delays of one test depend on
    // how many were drawn before it. A replay needs the same tests in the same order.
    QRandomGenerator m_random;
};

void TestDatabaseKill::initTestCase()
{
    TestSupport::seedReplayably(m_random);
}

void TestDatabaseKill::init()
{
    reset();
    QDir(Settings::databaseBackupDir()).removeRecursively();
    // The catalogs have to exist before start(), which builds the subject tables from them.
    writeClasses(kProgressClasses);
    writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), QStringLiteral("PPT"),
                 {QStringLiteral("x"), QStringLiteral("y")});
    start();
    registerLearner(kKim);
    API_MySQLite db;
    // This status is the marker that later checks look for after each kill; no worker run is meant
    // to change it.
    QVERIFY(db.UpdateRecord(kPython, kKim, QStringLiteral("P1_c0_status"), QStringLiteral("1")));
    // From here on the worker process should have the file to itself.
    db.CloseDB();
}

void TestDatabaseKill::writeClasses(int count)
{
    // Names depend only on the index, so a larger count keeps c0, c1 and so on and just appends
    // new classes.
    QStringList classes;
    for (int i = 0; i < count; ++i)
        classes << QStringLiteral("c%1").arg(i);
    writeCatalog(kPython, QStringLiteral("P1"), QStringLiteral("Text"), classes);
}

Run TestDatabaseKill::runWorker(const QStringList &arguments, qint64 killAfterUs)
{
    Run run;
    QProcess worker;
    // The worker's error output goes to the test's own, which keeps its standard output purely for
    // the reported lines.
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(DBKILL_WORKER), arguments);
    if (!worker.waitForStarted(10000))
        return run;
    QByteArray out;
    // Waiting for "go" keeps the time for launching the process out of the delay. The loop also
    // gives up when nothing arrives for ten seconds.
    while (!out.contains("go\n") && worker.waitForReadyRead(10000))
        out += worker.readAllStandardOutput();
    if (killAfterUs >= 0) {
        QElapsedTimer timer;
        // Polling every 50 microseconds places the kill more finely than a millisecond timer
        // could.
        timer.start();
        while (timer.nsecsElapsed() / 1000 < killAfterUs)
            QThread::usleep(50);
        run.killed = worker.state() == QProcess::Running;
        // On Unix this is SIGKILL: the worker cannot catch it, so it neither finishes a write nor
        // closes the database.
        worker.kill();
    }
    worker.waitForFinished(60000);
    // Lines written just before the end can still be in the pipe, so it is read once more after
    // the process is gone.
    out += worker.readAllStandardOutput();
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty() && line != "go")
            run.lines.append(QString::fromUtf8(line));
    }
    return run;
}

void TestDatabaseKill::killedRegistration()
{
    const QString path = Settings::databasePath();
    QStringList known{kKim};
    int next = 0;
    int killedMidway = 0;
    int registered = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Run run = runWorker({QStringLiteral("register"), QString::number(next)},
                                  randomDelayUs(400000));
        QVERIFY(run.killed);
        for (const QString &line : run.lines)
            known.append(line.mid(QStringLiteral("registered ").size()));
        registered += run.lines.size();
        // The extra one skips the number that may have been in flight. After 7 reports starting at
        // 0 the next run begins at 8, because number 7 may already be in the file.
        next += run.lines.size() + 1;

        QCOMPARE(integrity(path), QStringLiteral("ok"));
        const Look look(path);
        const QStringList accounts = look.column(QStringLiteral("SELECT user_name FROM account"));
        for (const QString &name : qAsConst(known))
            QVERIFY2(accounts.contains(name), qPrintable(QStringLiteral("lost ") + name));
        // An account is written with its subject rows or not at all.
        QCOMPARE(missingRows(look), QStringList());
        QCOMPARE(look.value(QStringLiteral("SELECT _P1_c0_status FROM python WHERE user_name = ?"),
                            {kKim}),
                 QStringLiteral("1"));
        // One written just before the kill, unreported, must stay as well.
        killedMidway += accounts.size() - known.size();
        // With 8 known names and 9 accounts, one was written but not reported. Taking over the
        // whole list makes the later rounds demand that one too.
        known = accounts;
    }
    qInfo("%d registrations returned, %d were written but killed before they returned",
          registered, killedMidway);

    // An account from before registration was one transaction: no rows.
    {
        const Look look(path);
        look.column(QStringLiteral("INSERT INTO account(user_name,user_pwd,user_question,"
                                   "user_answer) VALUES('old','pw','q','a')"));
        // Only the account inserted by hand lacks rows, one for each subject table, so both counts
        // must agree. The block closes this connection before the worker runs again.
        QCOMPARE(missingRows(look).size(), subjectTables(look).size());
    }
    // Run without a kill: the worker logs in to each account, and the checks below expect one line
    // per account and the missing rows filled in by the login.
    const Run login = runWorker({QStringLiteral("login")});
    QVERIFY(login.lines.contains(QStringLiteral("logged in old")));
    const Look look(path);
    QCOMPARE(login.lines.size(), look.column(QStringLiteral("SELECT user_name FROM account")).size());
    QCOMPARE(missingRows(look), QStringList());
}

void TestDatabaseKill::killedProgressSaves()
{
    const QString path = Settings::databasePath();
    QHash<int, int> saved; // class -> the value it must hold
    // Starts at 1 because 0 stands for a class whose page has not been saved yet.
    int next = 1;
    int returned = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Run run = runWorker({QStringLiteral("progress"), QString::number(next),
                                   QString::number(kProgressClasses)},
                                  randomDelayUs(150000));
        QVERIFY(run.killed);
        int inFlight = next;
        for (const QString &line : run.lines) {
            const int value = line.mid(QStringLiteral("saved ").size()).toInt();
            QCOMPARE(value, inFlight); // every save returned true, in order
            // Value 7 goes to class 2 of 5, and a later value for the same class replaces it.
            saved.insert(value % kProgressClasses, value);
            ++inFlight;
        }
        returned += run.lines.size();
        // Leaves out the value that was in flight. If a run starts at 1 and reports 1 to 6, value
        // 7 may or may not be stored, class 2 may hold 2 or 7, and the next run starts at 8.
        next = inFlight + 1;

        QCOMPARE(integrity(path), QStringLiteral("ok"));
        const Look look(path);
        for (int c = 0; c < kProgressClasses; ++c) {
            const QString column = API_MySQLite::progressColumn(
                QStringLiteral("P1"), QStringLiteral("c%1").arg(c), QStringLiteral("page"));
            const int stored = look.value(QStringLiteral("SELECT ") + quoted(column) +
                                              QStringLiteral(" FROM python WHERE user_name = ?"),
                                          {kKim})
                                   .toInt();
            // The save in flight may or may not be there; every earlier one is.
            const bool inFlightHere = c == inFlight % kProgressClasses && stored == inFlight;
            QVERIFY2(stored == saved.value(c, 0) || inFlightHere,
                     qPrintable(QStringLiteral("%1: %2, saved %3, round %4")
                                    .arg(column)
                                    .arg(stored)
                                    .arg(saved.value(c, 0))
                                    .arg(round)));
            // Whatever the kill left, the old value or the one in flight, is what the following
            // rounds must find.
            saved.insert(c, stored);
        }
        QCOMPARE(look.value(QStringLiteral("SELECT _P1_c0_status FROM python WHERE user_name = ?"),
                            {kKim}),
                 QStringLiteral("1"));
    }
    qInfo("%d progress saves returned before the kills", returned);
    // Without a single returned save the rounds would have proved nothing about lost writes.
    QVERIFY(returned > 0);
}

void TestDatabaseKill::killedStartUpGrowth()
{
    const QString path = Settings::databasePath();
    // How long one start-up with new classes takes, to spread the kills over.
    constexpr int kNewClasses = 15;
    int classes = kProgressClasses + kNewClasses;
    writeClasses(classes);
    QElapsedTimer timer;
    timer.start();
    const Run calibration = runWorker({QStringLiteral("start")});
    // Covers launching and ending the process too, while the kill delay counts from "go". Some
    // start-ups can therefore finish before their kill, which is why the rounds do not demand
    // run.killed.
    const qint64 startUs = timer.nsecsElapsed() / 1000;
    QCOMPARE(calibration.lines, QStringList{QStringLiteral("started")});

    int finished = 0;
    for (int round = 0; round < kRounds; ++round) {
        // New classes every round give each start columns to add, whether or not the previous one
        // finished its own.
        classes += kNewClasses;
        writeClasses(classes);
        const Run run = runWorker({QStringLiteral("start")}, randomDelayUs(startUs));
        finished += run.lines.contains(QStringLiteral("started")) ? 1 : 0;

        QCOMPARE(integrity(path), QStringLiteral("ok"));
        const Look look(path);
        QCOMPARE(look.column(QStringLiteral("SELECT user_name FROM account")), QStringList{kKim});
        QCOMPARE(look.value(QStringLiteral("SELECT _P1_c0_status FROM python WHERE user_name = ?"),
                            {kKim}),
                 QStringLiteral("1"));
        // A backup is whole or not there under a backup's name.
        for (const QString &backup : DatabaseGuard::backups())
            QCOMPARE(integrity(Settings::databaseBackupDir() + backup), QStringLiteral("ok"));
    }
    qInfo("%d of %d start-ups finished before the kill", finished, kRounds);

    // The next start completes the growth.
    const Run last = runWorker({QStringLiteral("start")});
    // No kill this time, so the start must reach its end and add whatever the interrupted ones
    // left out.
    QCOMPARE(last.lines, QStringList{QStringLiteral("started")});
    const Look look(path);
    const QStringList columns = look.column(QStringLiteral("SELECT name FROM pragma_table_info('python')"));
    // Each text class has three columns (status, page and QA) beside two that do not depend on the
    // classes. After 30 rounds there are 5 + 15 + 30 * 15 = 470 classes, hence 1412 columns.
    QCOMPARE(columns.size(), 2 + 3 * classes);
    // Starts killed during the backup must not let the folder grow beyond the limit either.
    QVERIFY(DatabaseGuard::backups().size() <= DatabaseGuard::kKeptBackups);
    QCOMPARE(look.value(QStringLiteral("SELECT _P1_c0_status FROM python WHERE user_name = ?"),
                        {kKim}),
             QStringLiteral("1"));
}

VERODESK_TEST_MAIN(TestDatabaseKill)
#include "tst_database_kill.moc"
