/*
 * Tests the guarded start-up, which backs up a database that has accounts, restores one that is
 * damaged or has lost them, and puts a new one in place when no backup can be used. Most tests
 * build a history of starts and registrations, spoil the database or its backups on disk, start
 * again and compare the reported outcome with the files left behind. The connection is shared by
 * all API_MySQLite objects, so it is closed before files are changed and before a start that
 * should open the database afresh.
 */
#include "DatabaseFixture.h"
#include "SqlFile.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "accounts/DatabaseGuard.h"
#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace DatabaseFixture;

namespace
{
const QString kPython = QStringLiteral("python");
const QString kKim = QStringLiteral("kim");
const QString kLea = QStringLiteral("lea");

// The home page's database start-up.
DatabaseGuard::Outcome startGuarded()
{
    API_MySQLite db;
    // Starts as the worst case. QVERIFY cannot be used in a function that returns a value, so a
    // locked database is only logged here and the caller's comparison of the outcome fails.
    DatabaseGuard::Outcome outcome = DatabaseGuard::Outcome::Locked;
    if (!DatabaseGuard::startUp(db, &outcome))
        qWarning("the start-up found the database locked");
    return outcome;
}

int classPage(const QString &name)
{
    return API_MySQLite().InquireDB_CLASS(name, kPython, QStringLiteral("P1"), QStringLiteral("a"),
                                          QStringLiteral("page"));
}

// Copies of a bad database that a start set aside, as bare names without the folder.
QStringList damagedFiles()
{
    return QDir(Settings::sqliteDir())
        .entryList({QStringLiteral("info_laptop.db.damaged-*")}, QDir::Files);
}

// Returns a spoilt copy and leaves its input alone; a name other than the first two gives random
// bytes of the same length.
QByteArray damage(const QByteArray &sound, const QString &how)
{
    // Half the file and 100 bytes more: 16384 bytes become 8292. The end never falls on a page
    // boundary, because SQLite pages are at least 512 bytes long.
    if (how == QLatin1String("truncated"))
        return sound.left(sound.size() / 2 + 100);
    // The start of the file holds SQLite's header, so it is no longer recognised although the rest
    // is intact.
    if (how == QLatin1String("zeroed first page"))
        return QByteArray(4096, '\0') + sound.mid(4096);
    QByteArray noise(sound.size(), Qt::Uninitialized);
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    return noise;
}

void writeDamaged(const QString &how)
{
    API_MySQLite().CloseDB();
    const QByteArray sound = fileBytes(Settings::databasePath());
    // More than two blocks of 4096 bytes, so that real content remains after the first one is
    // zeroed. A failed check here leaves only this helper, but still marks the test as failed.
    QVERIFY(sound.size() > 8192);
    QVERIFY(TestSupport::writeFile(Settings::databasePath(), damage(sound, how)));
}

// The names in a database file's account table, or a "<failed: ...>" line.
QStringList learnersIn(const QString &path)
{
    // Opened read-only and apart from the shared connection, so looking into a backup cannot
    // change it. The names come sorted, which lets the tests compare whole lists.
    const TestSupport::SqlFile file(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    return file.column(QStringLiteral("SELECT user_name FROM account ORDER BY user_name"));
}

QString backupPath(const QString &name)
{
    return Settings::databaseBackupDir() + name;
}

// A database that lost its accounts but is otherwise sound.
void empty(const QString &how)
{
    if (how == QLatin1String("zero bytes")) {
        // Closed before the file is overwritten, while the two other cases need the open
        // connection for their statement and close it afterwards. SQLite reads a file of zero
        // bytes as a valid database without tables.
        API_MySQLite().CloseDB();
        QVERIFY(TestSupport::writeFile(Settings::databasePath(), QByteArray()));
    } else if (how == QLatin1String("rows deleted")) {
        QVERIFY(exec(QStringLiteral("DELETE FROM account")));
        API_MySQLite().CloseDB();
    } else {
        QVERIFY(exec(QStringLiteral("DROP TABLE account")));
        API_MySQLite().CloseDB();
    }
}
} // namespace

// A function ending in _data supplies the rows for the test of the same name, which runs once for
// each row with init before it.
class TestDatabaseGuard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase() { reset(); }

    void soundStartKeepsNewestThreeBackups();
    void damagedFileIsRestoredFromBackup_data();
    void damagedFileIsRestoredFromBackup();
    void withoutBackupNewDatabaseStarts_data();
    void withoutBackupNewDatabaseStarts();
    void damagedOrUnfinishedBackupIsPassedOver();
    void unusableBackupsAreKeptWhenReplaced();
    void databaseWithoutAccountsIsRestored_data();
    void databaseWithoutAccountsIsRestored();
    void backupsFollowTheOrderTheyWereMade();
    void backupsWithoutAccountsGoFirst();
    void clockNamedBackupsAreStillRestored();
    void lockedDatabaseDefersStartUp_data();
    void lockedDatabaseDefersStartUp();
};

void TestDatabaseGuard::init()
{
    reset();
    // Backups and set-aside files would otherwise carry over from test to test, and several tests
    // expect an empty backup list or exactly one damaged file.
    QDir(Settings::databaseBackupDir()).removeRecursively();
    for (const QString &name : damagedFiles())
        QFile::remove(Settings::sqliteDir() + name);
    writeCatalog(kPython, QStringLiteral("P1"), QStringLiteral("Text"), {QStringLiteral("a")});
    // Several pages, so that a damaged half or page is not all there is.
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("class_%1").arg(i);
    writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), QStringLiteral("PPT"), many);
}

void TestDatabaseGuard::soundStartKeepsNewestThreeBackups()
{
    // A first start has no accounts, so nothing to keep; nor has the next
    // one, which finds the account table empty.
    for (int i = 0; i < 2; ++i) {
        // Closing makes the next start open the file again, as a newly launched program would.
        API_MySQLite().CloseDB();
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Sound);
        QVERIFY(DatabaseGuard::backups().isEmpty());
    }
    registerLearner(kKim);

    QStringList seen;
    // Each start must add a backup under a name not seen before. backups() lists the newest first,
    // so prepending keeps both lists in the same order.
    for (int i = 0; i < 5; ++i) {
        API_MySQLite().CloseDB();
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
        const QStringList now = DatabaseGuard::backups();
        QVERIFY(!now.isEmpty());
        QVERIFY2(!seen.contains(now.first()), qPrintable(now.first()));
        seen.prepend(now.first());
    }
    // With a limit of three, five starts leave backups 5, 4 and 3. The folder listing below is
    // sorted by name in reverse and includes hidden files, so it also shows that the names sort in
    // the order they were made and that no temporary file remains.
    QCOMPARE(DatabaseGuard::backups(), seen.mid(0, DatabaseGuard::kKeptBackups));
    // Nothing but the backups themselves is left in the folder.
    QCOMPARE(QDir(Settings::databaseBackupDir())
                 .entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed),
             seen.mid(0, DatabaseGuard::kKeptBackups));
}

void TestDatabaseGuard::damagedFileIsRestoredFromBackup_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("random bytes") << "random bytes";
    QTest::newRow("zeroed first page") << "zeroed first page";
}

void TestDatabaseGuard::damagedFileIsRestoredFromBackup()
{
    QFETCH(QString, how);
    // This first start creates the tables that registration needs; it makes no backup, as there
    // are no accounts yet.
    startGuarded();
    registerLearner(kKim);
    registerLearner(kLea);
    API_MySQLite db;
    QVERIFY(db.UpdateRecord(kPython, kKim, QStringLiteral("P1_a_page"), QStringLiteral("4")));
    db.CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp); // the last good start

    writeDamaged(how);
    // Read before the start, which moves the damaged file away and puts another in its place.
    const QByteArray damagedBytes = fileBytes(Settings::databasePath());
    {
        const LogCapture log;
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
        QVERIFY2(log.contains(QStringLiteral("数据库已损坏：")), qPrintable(log.text()));
        QVERIFY(log.contains(QStringLiteral("已从备份恢复数据库：")));
    }
    // Accounts, passwords and the saved page 4 all date from before the backup, so all of them
    // must be back.
    QCOMPARE(rowCount(QStringLiteral("account")), 2);
    QCOMPARE(db.InquireDB_LOGIN(kKim, QStringLiteral("pw")), 0);
    QCOMPARE(db.InquireDB_LOGIN(kLea, QStringLiteral("pw")), 0);
    QCOMPARE(classPage(kKim), 4);
    // The restored database must also accept new progress, not just be readable.
    QVERIFY(db.UpdateRecord(kPython, kLea, QStringLiteral("P1_a_page"), QStringLiteral("2")));
    QCOMPARE(classPage(kLea), 2);

    const QStringList kept = damagedFiles();
    QCOMPARE(kept.size(), 1);
    // The damaged file is kept byte for byte, so its data could still be looked at later.
    QCOMPARE(fileBytes(Settings::sqliteDir() + kept.first()), damagedBytes);
}

void TestDatabaseGuard::withoutBackupNewDatabaseStarts_data()
{
    // The same three kinds of damage, this time without a backup to fall back on.
    damagedFileIsRestoredFromBackup_data();
}

void TestDatabaseGuard::withoutBackupNewDatabaseStarts()
{
    QFETCH(QString, how);
    // The only start before the damage finds no accounts and so makes no backup; kim is registered
    // after it.
    startGuarded();
    registerLearner(kKim);
    writeDamaged(how);
    QVERIFY(DatabaseGuard::backups().isEmpty());
    const QByteArray damagedBytes = fileBytes(Settings::databasePath());

    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Replaced);
    API_MySQLite db;
    QCOMPARE(rowCount(QStringLiteral("account")), 0);
    QVERIFY(db.GetSubjectTableList().contains(kPython));
    // kim can register again, which shows that nothing of the old accounts came along.
    QCOMPARE(db.RegisterUser(kKim, QStringLiteral("pw"), QStringLiteral("q"), QStringLiteral("a")),
             int(API_MySQLite::Done));

    const QStringList kept = damagedFiles();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fileBytes(Settings::sqliteDir() + kept.first()), damagedBytes);
}

void TestDatabaseGuard::damagedOrUnfinishedBackupIsPassedOver()
{
    startGuarded();
    registerLearner(kKim);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    const QString good = DatabaseGuard::backups().first();

    // A newer backup that is damaged, and one a kill left unfinished.
    const QString dir = Settings::databaseBackupDir();
    const QByteArray goodBytes = fileBytes(dir + good);
    // 900 lies far above the numbers in use, so this damaged backup counts as the newest and is
    // tried first.
    const QString newer = DatabaseGuard::backupName(900);
    QVERIFY(TestSupport::writeFile(dir + newer,
                                   damage(goodBytes, QStringLiteral("zeroed first page"))));
    // A leading dot and the ending .part mark an unfinished backup. Its number 901 is higher
    // still, yet the list must begin with 900.
    QVERIFY(TestSupport::writeFile(dir + QLatin1Char('.') + DatabaseGuard::backupName(901) +
                                       QStringLiteral(".part"),
                                   QByteArray()));
    QCOMPARE(DatabaseGuard::backups().first(), newer);
    registerLearner(kLea); // after the good backup: not in it

    writeDamaged(QStringLiteral("random bytes"));
    {
        const LogCapture log;
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
        QVERIFY2(log.contains(QStringLiteral("备份不可用，跳过：") + newer), qPrintable(log.text()));
        QVERIFY(log.contains(QStringLiteral("已从备份恢复数据库：") + good));
    }
    QCOMPARE(API_MySQLite().InquireDB_question(kKim), QStringLiteral("q"));
    // "null" is the answer for an unknown learner. That lea is missing and kim is present proves
    // that the older, good backup was the one used.
    QCOMPARE(API_MySQLite().InquireDB_question(kLea), QStringLiteral("null"));
}

void TestDatabaseGuard::unusableBackupsAreKeptWhenReplaced()
{
    startGuarded();
    registerLearner(kKim);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    const QString made = DatabaseGuard::backups().first();
    // The only backup is spoilt as well, so the start has nothing to restore from.
    const QByteArray damagedBackup =
        damage(fileBytes(backupPath(made)), QStringLiteral("zeroed first page"));
    QVERIFY(TestSupport::writeFile(backupPath(made), damagedBackup));

    writeDamaged(QStringLiteral("random bytes"));
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Replaced);
    // The unusable backup has left the normal list and lies in a folder of its own under the same
    // name.
    QVERIFY(DatabaseGuard::backups().isEmpty());
    const QString kept = DatabaseGuard::unusableBackupDir() + made;
    QCOMPARE(fileBytes(kept), damagedBackup);

    // The new database's backups never reach it.
    registerLearner(kLea);
    // Runs one start more than the number of backups kept, so old ones are dropped at least once;
    // the copy set aside must not be among them.
    for (int i = 0; i <= DatabaseGuard::kKeptBackups; ++i) {
        API_MySQLite().CloseDB();
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    }
    QCOMPARE(DatabaseGuard::backups().size(), DatabaseGuard::kKeptBackups);
    QCOMPARE(fileBytes(kept), damagedBackup);
}

void TestDatabaseGuard::databaseWithoutAccountsIsRestored_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("zero bytes") << "zero bytes";
    QTest::newRow("rows deleted") << "rows deleted";
    QTest::newRow("table dropped") << "table dropped";
}

void TestDatabaseGuard::databaseWithoutAccountsIsRestored()
{
    QFETCH(QString, how);
    startGuarded();
    registerLearner(kKim);
    registerLearner(kLea);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);

    empty(how);
    // Taken before the start, to check that the emptied database is set aside unchanged like a
    // damaged one.
    const QByteArray emptied = fileBytes(Settings::databasePath());
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
    QCOMPARE(learnersIn(Settings::databasePath()), QStringList({kKim, kLea}));
    const QStringList kept = damagedFiles();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fileBytes(Settings::sqliteDir() + kept.first()), emptied);

    // The starts after it keep backing up the learners.
    for (int i = 0; i < DatabaseGuard::kKeptBackups; ++i) {
        API_MySQLite().CloseDB();
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    }
    const QStringList backups = DatabaseGuard::backups();
    QCOMPARE(backups.size(), DatabaseGuard::kKeptBackups);
    // There were as many starts as backups are kept, so these were all made after the restore. Had
    // the start backed up an empty database, a list without learners would turn up here.
    for (const QString &name : backups)
        QCOMPARE(learnersIn(backupPath(name)), QStringList({kKim, kLea}));
}

void TestDatabaseGuard::backupsFollowTheOrderTheyWereMade()
{
    startGuarded();
    registerLearner(kKim);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    // Backups of an earlier version, named by a clock that ran ahead.
    const QString kimOnly = DatabaseGuard::backups().first();
    // These names carry the latest possible date. If names were compared as dates or plain text,
    // they could pass for newer than backups made afterwards.
    for (const char *when : {"99991231-235959-997", "99991231-235959-998", "99991231-235959-999"})
        QVERIFY(QFile::copy(backupPath(kimOnly),
                            backupPath(QStringLiteral("info_laptop-%1.db").arg(when))));
    // Only clock-named backups holding kim alone are left; lea exists just in the live database.
    QVERIFY(QFile::remove(backupPath(kimOnly)));
    registerLearner(kLea);

    QStringList made;
    for (int i = 0; i < DatabaseGuard::kKeptBackups; ++i) {
        API_MySQLite().CloseDB();
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
        const QString newest = DatabaseGuard::backups().first();
        // The backup just made has to come first in the list, and lea in it shows that it is not
        // one of the copies.
        QCOMPARE(learnersIn(backupPath(newest)), QStringList({kKim, kLea}));
        QVERIFY2(!made.contains(newest), qPrintable(newest));
        made.prepend(newest);
    }
    // After as many starts as backups are kept, the copies dated ahead have all been dropped.
    QCOMPARE(DatabaseGuard::backups(), made);

    writeDamaged(QStringLiteral("random bytes"));
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
    // A restore from one of the copies dated ahead would bring back kim only.
    QCOMPARE(learnersIn(Settings::databasePath()), QStringList({kKim, kLea}));
}

void TestDatabaseGuard::backupsWithoutAccountsGoFirst()
{
    startGuarded();
    registerLearner(kKim);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    const QString made = DatabaseGuard::backups().first();
    // Left by an earlier version: the older backup holds the learner, the
    // two newer ones were made of a database that had lost its accounts.
    const QString withKim = QStringLiteral("info_laptop-20260101-000000-000.db");
    // Listed newest first, like backups(), so that the entries can be used directly in the
    // expected lists.
    const QStringList empties{QStringLiteral("info_laptop-20260103-000000-000.db"),
                              QStringLiteral("info_laptop-20260102-000000-000.db")};
    QVERIFY(QFile::rename(backupPath(made), backupPath(withKim)));
    for (const QString &name : empties) {
        QVERIFY(QFile::copy(backupPath(withKim), backupPath(name)));
        // Works on the backup file through a connection of its own, which ends with each round of
        // the loop.
        const TestSupport::SqlFile file(backupPath(name));
        QVERIFY(file.exec(QStringLiteral("DELETE FROM account")));
    }

    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    const QString first = DatabaseGuard::backups().first();
    // With a limit of three, the new backup makes four and one must go. It is the older empty one
    // of 2 January, not the oldest of all, which is the only earlier one to hold kim.
    QCOMPARE(DatabaseGuard::backups(), QStringList({first, empties.at(0), withKim}));
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    // The next start drops the remaining empty backup, so the two newest and kim's old one are
    // left.
    QCOMPARE(DatabaseGuard::backups(),
             QStringList({DatabaseGuard::backups().first(), first, withKim}));
}

void TestDatabaseGuard::clockNamedBackupsAreStillRestored()
{
    startGuarded();
    registerLearner(kKim);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    const QString kimOnly = DatabaseGuard::backups().first();
    registerLearner(kLea);
    API_MySQLite().CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    const QString both = DatabaseGuard::backups().first();
    // As an earlier version named them: by the clock, in UTC.
    const QString older = QStringLiteral("info_laptop-20260105-101010-000.db");
    const QString newer = QStringLiteral("info_laptop-20260106-090000-000.db");
    // Once both are renamed, no numbered backup is left. The later date goes to the backup that
    // holds both learners.
    QVERIFY(QFile::rename(backupPath(kimOnly), backupPath(older)));
    QVERIFY(QFile::rename(backupPath(both), backupPath(newer)));

    writeDamaged(QStringLiteral("truncated"));
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
    // lea is found only in the backup with the later date, so clock-named backups are tried newest
    // first among themselves.
    QCOMPARE(learnersIn(Settings::databasePath()), QStringList({kKim, kLea}));
    // Numbered backups are newer than any named by the clock.
    for (int i = 0; i < 2; ++i) {
        API_MySQLite().CloseDB();
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
    }
    // The new backups carry the numbers 1 and 2 although others were made before the renaming.
    // Both rank above the clock-named ones, of which the older is dropped.
    QCOMPARE(DatabaseGuard::backups(),
             QStringList({DatabaseGuard::backupName(2), DatabaseGuard::backupName(1), newer}));
}

void TestDatabaseGuard::lockedDatabaseDefersStartUp_data()
{
    QTest::addColumn<QString>("lock");
    // An immediate transaction stops others from writing but lets them read; an exclusive one,
    // outside write-ahead logging, stops readers too. The start has to give way to both.
    QTest::newRow("writing") << "BEGIN EXCLUSIVE";
    QTest::newRow("about to write") << "BEGIN IMMEDIATE";
}

void TestDatabaseGuard::lockedDatabaseDefersStartUp()
{
    QFETCH(QString, lock);
    startGuarded();
    registerLearner(kKim);
    API_MySQLite().CloseDB();
    // The new class b gives the next start a column to add, which shows later whether the start
    // did its work.
    writeCatalog(kPython, QStringLiteral("P1"), QStringLiteral("Text"),
                 {QStringLiteral("a"), QStringLiteral("b")});
    const QString added = API_MySQLite::progressColumn(QStringLiteral("P1"), QStringLiteral("b"),
                                                       QStringLiteral("page"));
    {
        // A second connection plays another program that holds the lock; it ends with this block,
        // after its rollback.
        const TestSupport::SqlFile other(Settings::databasePath());
        QVERIFY(other.exec(lock));
        API_MySQLite db;
        // Set to a different value first, so that Locked can only have come from startUp.
        DatabaseGuard::Outcome outcome = DatabaseGuard::Outcome::Sound;
        QVERIFY(!DatabaseGuard::startUp(db, &outcome));
        QCOMPARE(outcome, DatabaseGuard::Outcome::Locked);
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
    }
    API_MySQLite db;
    // Proves that the table can be read again. Without it, an empty list from a failed read would
    // pass the next check as well.
    QVERIFY(!db.GetFieldList(kPython).isEmpty());
    QVERIFY(!db.GetFieldList(kPython).contains(added));
    // The deferred start must have left nothing behind: no new column and no backup, although
    // kim's account would be worth one.
    QVERIFY(DatabaseGuard::backups().isEmpty());

    // Once the lock is gone, the same call does all the work put off before: it adds the column
    // and makes the first backup.
    QVERIFY(DatabaseGuard::startUp(db));
    QVERIFY(db.GetFieldList(kPython).contains(added));
    QCOMPARE(DatabaseGuard::backups().size(), 1);
}

VERODESK_TEST_MAIN(TestDatabaseGuard)
#include "tst_database_guard.moc"
