/*
 * Plays program starts against a real database file and checks what the start-up guard makes of
 * it: a sound file with accounts is backed up, a damaged one gives way to the newest usable backup
 * or, without one, to a new database. Each test begins with emptied folders and a fresh catalog,
 * then alternates guarded starts with direct writes to the closed file. The connection outlives
 * the API_MySQLite object that opened it, so it has to be closed by hand before the next start.
 * Outcome, log, stored rows and the damaged file set aside are then compared.
 */
#include "DatabaseFixture.h"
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
    db.OpenDB();
    // The check sits between opening and table creation: it judges the file as the last run left
    // it, and the two calls after it give a new database its tables.
    const DatabaseGuard::Outcome outcome = DatabaseGuard::checkAtStartup(db);
    db.CreatAccountTable();
    db.CreateSubjectTable();
    return outcome;
}

int classPage(const QString &name)
{
    return API_MySQLite().InquireDB_CLASS(name, kPython, QStringLiteral("P1"), QStringLiteral("a"),
                                          QStringLiteral("page"));
}

// Returns bare file names, so callers put Settings::sqliteDir() in front before opening or
// removing one.
QStringList damagedFiles()
{
    return QDir(Settings::sqliteDir())
        .entryList({QStringLiteral("info_laptop.db.damaged-*")}, QDir::Files);
}

// Any name other than the first two yields random bytes. A truncated file of 20480 bytes keeps
// 10340, which ends inside a 4096-byte block instead of on its border.
QByteArray damage(const QByteArray &sound, const QString &how)
{
    if (how == QLatin1String("truncated"))
        return sound.left(sound.size() / 2 + 100);
    // The size and everything after byte 4096 stay as they were; what is lost includes the SQLite
    // header at the start of the file.
    if (how == QLatin1String("zeroed first page"))
        return QByteArray(4096, '\0') + sound.mid(4096);
    QByteArray noise(sound.size(), Qt::Uninitialized);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    return noise;
}

void writeDamaged(const QString &how)
{
    API_MySQLite().CloseDB();
    const QByteArray sound = fileBytes(Settings::databasePath());
    // Above 8192 bytes, half the file plus 100 still reaches past the first 4096 bytes, and
    // zeroing those leaves real content behind them.
    QVERIFY(sound.size() > 8192);
    QVERIFY(TestSupport::writeFile(Settings::databasePath(), damage(sound, how)));
}
} // namespace

// Qt Test calls init() before each data row as well, so every kind of damage starts from clean
// folders.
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
};

void TestDatabaseGuard::init()
{
    reset();
    // The tests count backups and set-aside files, so leftovers of an earlier test would spoil
    // their numbers.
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
    // A first start has no accounts, so nothing to keep.
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Sound);
    QVERIFY(DatabaseGuard::backups().isEmpty());
    // With an account in the file, a sound start reports BackedUp instead of Sound.
    registerLearner(kKim);

    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        API_MySQLite().CloseDB();
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp);
        const QStringList now = DatabaseGuard::backups();
        QVERIFY(!now.isEmpty());
        // Each start must add a name not seen before, even when starts follow each other closely;
        // a repeated one would mean that an earlier backup was overwritten.
        QVERIFY2(!seen.contains(now.first()), qPrintable(now.first()));
        // Prepending keeps the newest first, the order backups() uses. After five rounds the list
        // runs b5 to b1, and with a limit of three the comparison below expects b5, b4, b3.
        seen.prepend(now.first());
    }
    QCOMPARE(DatabaseGuard::backups(), seen.mid(0, DatabaseGuard::kKeptBackups));
    // Nothing but the backups themselves is left in the folder.
    QCOMPARE(QDir(Settings::databaseBackupDir())
                 .entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed),
             seen.mid(0, DatabaseGuard::kKeptBackups));
}

void TestDatabaseGuard::damagedFileIsRestoredFromBackup_data()
{
    // The value goes straight to damage(), so its spelling has to match the strings compared
    // there.
    QTest::addColumn<QString>("how");
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("random bytes") << "random bytes";
    QTest::newRow("zeroed first page") << "zeroed first page";
}

void TestDatabaseGuard::damagedFileIsRestoredFromBackup()
{
    QFETCH(QString, how);
    startGuarded();
    registerLearner(kKim);
    registerLearner(kLea);
    API_MySQLite db;
    QVERIFY(db.UpdateRecord(kPython, kKim, QStringLiteral("P1_a_page"), QStringLiteral("4")));
    db.CloseDB();
    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::BackedUp); // the last good start

    writeDamaged(how);
    // Taken before the start, which moves the file away; the copy set aside is compared with these
    // bytes at the end.
    const QByteArray damagedBytes = fileBytes(Settings::databasePath());
    {
        // The capture lives only in this block, so it holds the messages of this one start.
        const LogCapture log;
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
        QVERIFY2(log.contains(QStringLiteral("数据库已损坏：")), qPrintable(log.text()));
        QVERIFY(log.contains(QStringLiteral("已从备份恢复数据库：")));
    }
    QCOMPARE(rowCount(QStringLiteral("account")), 2);
    QCOMPARE(db.InquireDB_LOGIN(kKim, QStringLiteral("pw")), 0);
    QCOMPARE(db.InquireDB_LOGIN(kLea, QStringLiteral("pw")), 0);
    QCOMPARE(classPage(kKim), 4);
    // A restored database must also accept new writes, not just give back the old ones.
    QVERIFY(db.UpdateRecord(kPython, kLea, QStringLiteral("P1_a_page"), QStringLiteral("2")));
    QCOMPARE(classPage(kLea), 2);

    const QStringList kept = damagedFiles();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fileBytes(Settings::sqliteDir() + kept.first()), damagedBytes);
}

void TestDatabaseGuard::withoutBackupNewDatabaseStarts_data()
{
    damagedFileIsRestoredFromBackup_data();
}

void TestDatabaseGuard::withoutBackupNewDatabaseStarts()
{
    QFETCH(QString, how);
    startGuarded();
    registerLearner(kKim);
    writeDamaged(how);
    // The one start so far ran before any account existed, so it left no backup to restore.
    QVERIFY(DatabaseGuard::backups().isEmpty());
    const QByteArray damagedBytes = fileBytes(Settings::databasePath());

    QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Replaced);
    API_MySQLite db;
    QCOMPARE(rowCount(QStringLiteral("account")), 0);
    QVERIFY(db.GetSubjectTableList().contains(kPython));
    // The same name can be registered again, which shows both that the old account is gone and
    // that the new tables can be written.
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
    // The year 9999 sorts this name ahead of the good backup, so the restore meets the damaged
    // file first and has to go on to the next.
    QVERIFY(TestSupport::writeFile(dir + QStringLiteral("info_laptop-99990101-000000-000.db"),
                                   damage(goodBytes, QStringLiteral("zeroed first page"))));
    QVERIFY(TestSupport::writeFile(dir + QStringLiteral(".info_laptop-99990102-000000-000.db.part"),
                                   QByteArray()));
    registerLearner(kLea); // after the good backup: not in it

    writeDamaged(QStringLiteral("random bytes"));
    {
        const LogCapture log;
        QCOMPARE(startGuarded(), DatabaseGuard::Outcome::Restored);
        QVERIFY2(log.contains(QStringLiteral("备份已损坏，跳过：info_laptop-99990101")),
                 qPrintable(log.text()));
        QVERIFY(log.contains(QStringLiteral("已从备份恢复数据库：") + good));
    }
    QCOMPARE(API_MySQLite().InquireDB_question(kKim), QStringLiteral("q"));
    // Lea is unknown after the restore, and the text "null" is the answer for a name without an
    // account. Kim's question above shows that the older, good backup was used.
    QCOMPARE(API_MySQLite().InquireDB_question(kLea), QStringLiteral("null"));
}

VERODESK_TEST_MAIN(TestDatabaseGuard)
#include "tst_database_guard.moc"
