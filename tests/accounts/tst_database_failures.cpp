/*
 * Checks how the database layer behaves when its file cannot be used as wanted: it holds plain
 * text, it may not be written, its folder is gone, or one subject table is full. Each test
 * prepares that state on disk, runs the usual start-up through the fixture and then looks at
 * return values, log lines and the file itself. The API_MySQLite objects work on one shared
 * connection, so it is closed before the file is replaced, compared or removed.
 */
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/Settings.h"

#include <QDir>
#include <QFile>

using namespace DatabaseFixture;

namespace
{
const QString kPython = QStringLiteral("python");

// Every operation a window may call after a start-up that could not use the
// file: nothing crashes and every result reports the failure.
void checkEverythingFails()
{
    API_MySQLite db;
    QCOMPARE(db.AddUserRecord(QStringLiteral("new"), QStringLiteral("p"), QStringLiteral("q"),
                              QStringLiteral("a")),
             int(API_MySQLite::NotWritten));
    // 0 would mean a successful login; which of the failure codes 1 to 4 comes back is left open.
    const int login = db.InquireDB_LOGIN(QStringLiteral("kim"), QStringLiteral("pw"));
    QVERIFY2(login >= 1 && login <= 4, qPrintable(QString::number(login)));
    QCOMPARE(db.InquireDB_question(QStringLiteral("kim")), QStringLiteral("null"));
    QVERIFY(!db.InquireDB_PWD(QStringLiteral("kim"), QStringLiteral("q"), QStringLiteral("a")));
    const int type =
        db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("kim"), QStringLiteral("user_type"));
    QVERIFY(type >= 1 && type <= 4);
    // 0 is also what a learner without progress gets, so a window can go on with it.
    QCOMPARE(db.InquireDB_MODE(QStringLiteral("kim"), kPython, QStringLiteral("P1")), 0);
    QCOMPARE(db.InquireDB_CLASS(QStringLiteral("kim"), kPython, QStringLiteral("P1"),
                                QStringLiteral("a"), QStringLiteral("page")),
             0);
    QVERIFY(!db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_page"),
                             QStringLiteral("3")));
    QCOMPARE(db.AddUserRecordToSubjectTable(QStringLiteral("kim"), kPython),
             int(API_MySQLite::NotWritten));
    // Has no result to compare; the call only has to return.
    db.UpdateAdminRecord();
}
} // namespace

class TestDatabaseFailures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. The catalog is written after reset, which
    // removes the course tree, and gives python one part P1 with one class a.
    void init()
    {
        reset();
        writeCatalog(kPython, QStringLiteral("P1"), QStringLiteral("Text"), {QStringLiteral("a")});
    }
    void cleanupTestCase() { reset(); }

    void fileIsNotADatabase();
    void readOnlyDatabase();
    void missingFolder();
    void columnLimitOfOneSubject();
};

void TestDatabaseFailures::fileIsNotADatabase()
{
    QByteArray junk;
    // 300 lines of 31 bytes make 9300 bytes. The content matters: SQLite would take a file of zero
    // bytes for a new, empty database.
    for (int i = 0; i < 300; ++i)
        junk += "this is no database, only text\n";
    QVERIFY(TestSupport::writeFile(Settings::databasePath(), junk));

    {
        // The inner block ends the capture before the general checks below add messages of their
        // own.
        const LogCapture log;
        API_MySQLite db;
        QVERIFY(!db.OpenDB());
        QVERIFY(!db.CreatAccountTable());
        // Called in spite of the two failures before it, as the start-up does not stop at them.
        db.CreateSubjectTable();
        QVERIFY(log.contains(QStringLiteral("数据库连接失败！")));
        QVERIFY(log.contains(QStringLiteral("account数据表创建失败！")));
        QVERIFY(db.GetTableList().isEmpty());
    }
    checkEverythingFails();
    API_MySQLite().CloseDB();
    // Compared after closing, to show that none of the failed calls changed a file that is not
    // ours.
    QCOMPARE(fileBytes(Settings::databasePath()), junk);
}

void TestDatabaseFailures::readOnlyDatabase()
{
    start();
    registerLearner(QStringLiteral("kim"), QStringLiteral("pw"));
    // A learner from an older database whose password is still plain.
    QVERIFY(exec(QStringLiteral("INSERT INTO account(user_name,user_pwd,user_question,user_answer)"
                                " VALUES('old','plainpw','q','a')")));
    // Closes the writable connection, so that the bytes read next are complete and later calls
    // must open the file under the new permissions.
    API_MySQLite().CloseDB();
    const QString path = Settings::databasePath();
    const QByteArray before = fileBytes(path);
    QVERIFY(!before.isEmpty());
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // SQLite creates its journal beside the database, so the folder is made read-only along with
    // the file.
    QVERIFY(QFile::setPermissions(Settings::sqliteDir(), QFile::ReadOwner | QFile::ExeOwner));
    {
        // An administrator account ignores permission bits; the test would prove nothing there and
        // is skipped.
        QFile probe(path);
        if (probe.open(QIODevice::ReadWrite))
            QSKIP("file permissions do not stop this user from writing (root)");
    }

    // The added class b makes the next start try to add columns, which is the write that must
    // fail.
    writeCatalog(kPython, QStringLiteral("P1"), QStringLiteral("Text"),
                 {QStringLiteral("a"), QStringLiteral("b")});
    {
        const LogCapture log;
        start();
        QVERIFY2(log.contains(QStringLiteral("向数据表python中添加字段_P1_b_status 失败！")),
                 qPrintable(log.text()));
        // The later column is reported too, so the first failure does not end the attempts.
        QVERIFY(log.contains(QStringLiteral("中添加字段_P1_b_QA 失败！")));
    }
    API_MySQLite db;
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("kim"), QStringLiteral("pw")), 0);
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("kim"), QStringLiteral("px")),
             int(API_MySQLite::WrongPassword));
    // A plain password is still accepted when nothing can be written back; the byte comparison at
    // the end shows that the row stayed as it was.
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("old"), QStringLiteral("plainpw")), 0);
    QCOMPARE(db.AddUserRecord(QStringLiteral("new"), QStringLiteral("p"), QStringLiteral("q"),
                              QStringLiteral("a")),
             int(API_MySQLite::NotWritten));
    QVERIFY(!db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_page"),
                             QStringLiteral("3")));
    QCOMPARE(db.InquireDB_CLASS(QStringLiteral("kim"), kPython, QStringLiteral("P1"),
                                QStringLiteral("a"), QStringLiteral("page")),
             0);
    db.CloseDB();
    QCOMPARE(fileBytes(path), before);
}

// A start has to create the folder again. A registration and a saved page then show that the new
// database really takes writes.
void TestDatabaseFailures::missingFolder()
{
    API_MySQLite().CloseDB();
    QVERIFY(QDir(Settings::sqliteDir()).removeRecursively());
    start();
    registerLearner(QStringLiteral("kim"));
    API_MySQLite db;
    QVERIFY(db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_page"),
                            QStringLiteral("3")));
    db.CloseDB();
    QVERIFY(QFileInfo(Settings::databasePath()).isFile());
}

void TestDatabaseFailures::columnLimitOfOneSubject()
{
    // SQLite allows 2000 columns a table: user_name, the mode column and 666
    // classes of three columns fill the subject table.
    QStringList classes;
    // The names run from c000 to c699. With 2 + 666 * 3 = 2000 columns, c665 is the last class
    // that fits and the 34 from c666 on are left out.
    for (int i = 0; i < 700; ++i)
        classes << QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0'));
    writeCatalog(kPython, QStringLiteral("Big"), QStringLiteral("Text"), classes);
    writeCatalog(kPython, QStringLiteral("Big"), QStringLiteral("PPT"), {QStringLiteral("s1")});
    // More has slides only, so its class goes into pythonPPT, but its mode column would belong in
    // the full python table.
    writeCatalog(kPython, QStringLiteral("More"), QStringLiteral("PPT"), {QStringLiteral("s2")});
    writeCatalog(QStringLiteral("zeta"), QStringLiteral("Z1"), QStringLiteral("Text"),
                 {QStringLiteral("z1")});
    {
        const LogCapture log;
        start();
        // One line names what the full table cannot hold; nothing is tried.
        const QString full = QStringLiteral("数据表python已达到2000列上限，以下课程的进度不会保存：");
        QCOMPARE(log.text().count(full), 1);
        QVERIFY(log.contains(full + QStringLiteral("Big/c666,Big/c667,")));
        // More stands without a class name, because only the part's own column is missing.
        QVERIFY(log.contains(QStringLiteral(",Big/c699,More")));
        QVERIFY(!log.contains(QStringLiteral("向数据表python中添加字段_Big_c666_status")));
        // No failure line at all may appear: the limit is found by counting and not by a refused
        // statement.
        QVERIFY(!log.contains(QStringLiteral("失败！")));
    }
    API_MySQLite db;
    const QStringList columns = db.GetFieldList(kPython);
    QCOMPARE(columns.size(), 2000);
    QCOMPARE(columns.last(), QStringLiteral("_Big_c665_QA"));
    // The start went on past the full table.
    QVERIFY(db.GetFieldList(QStringLiteral("pythonPPT")).contains(QStringLiteral("_More_s2_page")));
    QVERIFY(db.GetFieldList(QStringLiteral("zeta")).contains(QStringLiteral("_Z1_z1_page")));

    registerLearner(QStringLiteral("adm"));
    makeAdministrator(QStringLiteral("adm"));
    // The two sides of the limit: c665 can be saved and read back, while c666 is refused and reads
    // as 0.
    QVERIFY(db.UpdateRecord(kPython, QStringLiteral("adm"), QStringLiteral("Big_c665_page"),
                            QStringLiteral("5")));
    QCOMPARE(db.InquireDB_CLASS(QStringLiteral("adm"), kPython, QStringLiteral("Big"),
                                QStringLiteral("c665"), QStringLiteral("page")),
             5);
    QVERIFY(!db.UpdateRecord(kPython, QStringLiteral("adm"), QStringLiteral("Big_c666_page"),
                             QStringLiteral("5")));
    QCOMPARE(db.InquireDB_CLASS(QStringLiteral("adm"), kPython, QStringLiteral("Big"),
                                QStringLiteral("c666"), QStringLiteral("page")),
             0);

    // A start that again cannot add anything leaves the administrator alone,
    // and says once what is left out.
    {
        const LogCapture log;
        start();
        QCOMPARE(log.text().count(QStringLiteral("数据表python已达到2000列上限")), 1);
        QVERIFY(!log.contains(QStringLiteral("失败！")));
    }
    // The second start has neither added nor removed a column, and the page saved between the
    // starts is still there.
    QCOMPARE(db.GetFieldList(kPython).size(), 2000);
    QCOMPARE(rawValue(kPython, QStringLiteral("_Big_c665_page"), QStringLiteral("adm")).toString(),
             QStringLiteral("5"));
}

// The moc file is included below because a class with Q_OBJECT is declared in this source file.
VERODESK_TEST_MAIN(TestDatabaseFailures)
#include "tst_database_failures.moc"
