/*
 * Checks that guarded start-up and saves keep the learner database intact when its folder runs out
 * of room. Each test first lays a SmallDisk over the database folder, starts through the guard and
 * registers learners while there is space; leaveFree then sets how many bytes remain, and release
 * gives the space back. The connection outlives the API_MySQLite objects that use it, so CloseDB
 * comes before a test reads or replaces the raw database file.
 */
#include "DatabaseFixture.h"
#include "SmallDisk.h"
#include "SqlFile.h"

#include "accounts/API_MySQLite.h"
#include "accounts/DatabaseGuard.h"
#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The learner database on a small, full or nearly full file system: a tmpfs
// over the database folder, in a mount namespace of the test's own.
using namespace DatabaseFixture;

namespace
{
const QString kPython = QStringLiteral("python");
const QString kKim = QStringLiteral("kim");
const QString kLea = QStringLiteral("lea");
constexpr qint64 kMiB = qint64(1) << 20;

using TestSupport::freeBytes;
using TestSupport::SmallDisk;

// Runs one guarded start and returns its result. The outcome begins as Locked, so a check for a
// different value also proves that startUp filled it in.
DatabaseGuard::Outcome startGuarded()
{
    API_MySQLite db;
    DatabaseGuard::Outcome outcome = DatabaseGuard::Outcome::Locked;
    DatabaseGuard::startUp(db, &outcome);
    return outcome;
}

// Reads through a read-only connection of its own, apart from the application's. The sorting gives
// the fixed order kim, lea that the restore test compares with.
QStringList learnersIn(const QString &path)
{
    const TestSupport::SqlFile file(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    return file.column(QStringLiteral("SELECT user_name FROM account ORDER BY user_name"));
}

// Stays empty until a start has set a broken database aside under a damaged- name, so it also
// shows that a failed restore moved nothing.
QStringList damagedFiles()
{
    return QDir(Settings::sqliteDir())
        .entryList({QStringLiteral("info_laptop.db.damaged-*")}, QDir::Files);
}

// Reads back what UpdateRecord stores under the joined column name: P1, a and page here are
// P1_a_page there.
int classPage(const QString &name)
{
    return API_MySQLite().InquireDB_CLASS(name, kPython, QStringLiteral("P1"), QStringLiteral("a"),
                                          QStringLiteral("page"));
}

// Gives the same bytes for the same size in each run, and they don't form an SQLite header: the
// sequence begins 13, 252, 235, since 1 * 7919 + 13 = 7932 leaves 252 in the low byte.
QByteArray noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7919 + 13) & 0xff);
    return bytes;
}
} // namespace

class TestDatabaseSpace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so no test fills a folder that it could
        // not cover with its own mount.
        const QString problem = TestSupport::mountNamespaceProblem();
        if (!problem.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no mount namespace of our own: ") + problem));
    }
    void init()
    {
        reset();
        writeCatalog(kPython, QStringLiteral("P1"), QStringLiteral("Text"), {QStringLiteral("a")});
        QStringList many;
        for (int i = 0; i < 200; ++i)
            many << QStringLiteral("class_%1").arg(i);
        writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), QStringLiteral("PPT"), many);
    }
    void cleanup()
    {
        // Cleanup also runs after a failed test. The full-disk test's handler refers to a local
        // counter, so it must not stay installed for the next test.
        API_MySQLite::setSaveFailedHandler(nullptr);
        API_MySQLite().CloseDB();
    }

    void backupLeavesReserve();
    void restoreWithoutRoomChangesNothing_data();
    void restoreWithoutRoomChangesNothing();
    void fullDiskSaveFailsAndKeepsWhatWasStored();
};

void TestDatabaseSpace::backupLeavesReserve()
{
    SmallDisk disk(Settings::sqliteDir(), 32 * kMiB);
    QVERIFY(disk.isMounted());
    startGuarded();
    registerLearner(kKim);
    API_MySQLite().CloseDB();
    const qint64 size = QFileInfo(Settings::databasePath()).size();
    // The copy itself, then the reserve it must leave.
    const qint64 needed = size + 2 * size + DatabaseGuard::kReserveBytes;

    // For a 100 KiB database, needed is 300 KiB plus the reserve: 64 KiB less must refuse the
    // backup, and 64 KiB more, further down, must allow it.
    QVERIFY(disk.leaveFree(needed - 64 * 1024));
    const qint64 before = freeBytes(Settings::sqliteDir());
    {
        const LogCapture log;
        // A backup skipped for lack of space doesn't make the database suspect: the outcome stays
        // Sound and the log carries the warning.
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Sound);
        QVERIFY2(log.contains(QStringLiteral("磁盘空间不足")), qPrintable(log.text()));
    }
    QVERIFY(DatabaseGuard::backups().isEmpty());
    // Unchanged free space shows that no partial copy was left behind.
    QCOMPARE(freeBytes(Settings::sqliteDir()), before);

    disk.release();
    QVERIFY(disk.leaveFree(needed + 64 * 1024));
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    QVERIFY(freeBytes(Settings::sqliteDir()) >= 2 * size + DatabaseGuard::kReserveBytes);
}

void TestDatabaseSpace::restoreWithoutRoomChangesNothing_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("damaged") << true;
    QTest::newRow("accounts gone") << false;
}

void TestDatabaseSpace::restoreWithoutRoomChangesNothing()
{
    QFETCH(bool, damaged);
    SmallDisk disk(Settings::sqliteDir(), 16 * kMiB);
    QVERIFY(disk.isMounted());
    startGuarded();
    registerLearner(kKim);
    registerLearner(kLea);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    const QStringList backups = DatabaseGuard::backups();
    const QByteArray backupBytes = fileBytes(Settings::databaseBackupDir() + backups.first());
    // More than the 4096 bytes left free below, so a copy of the backup cannot fit beside the
    // existing files.
    QVERIFY(backupBytes.size() > 8192);

    // Two ways to need the backup: a file that is no database at all, or a readable database that
    // has lost its accounts.
    if (damaged) {
        API_MySQLite().CloseDB();
        QVERIFY(TestSupport::writeFile(Settings::databasePath(),
                                       noise(int(QFileInfo(Settings::databasePath()).size()))));
    } else {
        QVERIFY(exec(QStringLiteral("DELETE FROM account")));
        API_MySQLite().CloseDB();
    }
    const QByteArray broken = fileBytes(Settings::databasePath());
    const QStringList entries =
        QDir(Settings::sqliteDir())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(disk.leaveFree(4096));

    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::RestoreFailed);
    // Nothing is written while the good data cannot be put back.
    QCOMPARE(API_MySQLite().RegisterUser(QStringLiteral("new"), QStringLiteral("pw"),
                                         QStringLiteral("q"), QStringLiteral("a")),
             int(API_MySQLite::NotWritten));
    API_MySQLite().CloseDB();
    QCOMPARE(fileBytes(Settings::databasePath()), broken);
    QVERIFY(damagedFiles().isEmpty());
    QCOMPARE(DatabaseGuard::backups(), backups);
    QCOMPARE(fileBytes(Settings::databaseBackupDir() + backups.first()), backupBytes);
    QStringList now = QDir(Settings::sqliteDir())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The filler that takes up the disk space was not there when entries was listed.
    now.removeAll(QStringLiteral(".filler-0"));
    QCOMPARE(now, entries);

    // The next start with room restores.
    disk.release();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
    QCOMPARE(learnersIn(Settings::databasePath()), QStringList({kKim, kLea}));
    QCOMPARE(damagedFiles().size(), 1);
    // The broken file is kept byte for byte under its new name, not deleted.
    QCOMPARE(fileBytes(Settings::sqliteDir() + damagedFiles().first()), broken);
}

void TestDatabaseSpace::fullDiskSaveFailsAndKeepsWhatWasStored()
{
    SmallDisk disk(Settings::sqliteDir(), 8 * kMiB);
    QVERIFY(disk.isMounted());
    startGuarded();
    registerLearner(kKim);
    API_MySQLite db;
    QVERIFY(db.UpdateRecord(kPython, kKim, QStringLiteral("P1_a_page"), QStringLiteral("4")));
    int told = 0;
    API_MySQLite::setSaveFailedHandler([&told] { ++told; });

    QVERIFY(disk.leaveFree(0));
    QVERIFY(!db.UpdateRecord(kPython, kKim, QStringLiteral("P1_a_page"), QStringLiteral("5")));
    QCOMPARE(told, 1);
    QCOMPARE(db.RegisterUser(kLea, QStringLiteral("pw"), QStringLiteral("q"), QStringLiteral("a")),
             int(API_MySQLite::NotWritten));
    // No row for the learner is not a failed save.
    QVERIFY(!db.UpdateRecord(kPython, QStringLiteral("nobody"), QStringLiteral("P1_a_page"),
                             QStringLiteral("1")));
    // Still 1 after three refusals: only the failed save called the handler, not the refused
    // registration or the unknown learner.
    QCOMPARE(told, 1);
    QCOMPARE(classPage(kKim), 4);
    QCOMPARE(db.InquireDB_LOGIN(kKim, QStringLiteral("pw")), 0);

    disk.release();
    // The same object can save again once there is room, without a reopen.
    QVERIFY(db.UpdateRecord(kPython, kKim, QStringLiteral("P1_a_page"), QStringLiteral("5")));
    QCOMPARE(classPage(kKim), 5);
    QCOMPARE(db.RegisterUser(kLea, QStringLiteral("pw"), QStringLiteral("q"), QStringLiteral("a")),
             int(API_MySQLite::Done));
    QCOMPARE(told, 1);
    db.CloseDB();
    QCOMPARE(TestSupport::SqlFile(Settings::databasePath()).integrity(), QStringLiteral("ok"));
}

VERODESK_TEST_MAIN_WITH_MOUNTS(TestDatabaseSpace)
#include "tst_database_space.moc"
