/*
 * Opens a copy of a stored data root and checks that its accounts, passwords, modes and progress
 * still read as they were written. The copy is made once, before the first test, and all tests
 * share the open connection. The data-driven tests only read; the last one extends the catalogs,
 * starts again and compares every table with a snapshot taken before, so it has to stay behind the
 * others. Names pass through storedForm() before they reach a query, as quotes are not stored as
 * typed.
 */
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A data root written once by tests/fixtures/learners/make_learners through
// the program's own registration and progress writes. Laptops hold files
// like it, so it must keep working with every later version.
QString goldenRoot()
{
    // Needs the environment variable to be set; without it the path would begin at the file system
    // root.
    return qEnvironmentVariable("VERODESK_SOURCE_DIR") +
           QStringLiteral("/tests/fixtures/learners/data-root");
}

// Stops at the first file that cannot be copied. An empty or missing source still returns true,
// which is why initTestCase() checks first that the database exists.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Keeps the path below the source: with "/a/root" as source, "/a/root/sqlite/x.db" adds
        // "/sqlite/x.db" to the target. The target is therefore passed without a trailing slash.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy() does not overwrite, so a file left at the target would make it fail.
        QFile::remove(target);
        // A copy takes over the source's permissions, which may be read-only, while the tests have
        // to write to the database.
        if (!QFile::copy(source, target) ||
            !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner))
            return false;
    }
    return true;
}

// Every row of a table: user_name -> column -> value, and the column order.
struct Table {
    QStringList columns;
    // Keyed by user_name, so two rows with the same name would become one, and keys() comes out
    // sorted whatever order the query returned.
    QMap<QString, QMap<QString, QString>> rows;
};

Table readTable(const QString &table)
{
    Table result;
    QSqlQuery query(API_MySQLite::QSQLDB);
    // A table that cannot be read comes back empty instead of failing here, so callers need a
    // check on the content.
    if (!query.exec(QStringLiteral("SELECT * FROM ") + DatabaseFixture::quoted(table)))
        return result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns.append(record.fieldName(i));
    while (query.next()) {
        QMap<QString, QString> row;
        // Values are kept as text, so numbers and strings compare alike and a NULL looks the same
        // as an empty string.
        for (int i = 0; i < record.count(); ++i)
            row.insert(result.columns.at(i), query.value(i).toString());
        result.rows.insert(row.value(QStringLiteral("user_name")), row);
    }
    return result;
}

// Holds both kinds of quotation mark, the characters that storedForm() replaces.
const QString kTom = QStringLiteral("Tom O'Neil \"TJ\"");

} // namespace

// Qt Test runs the slots in the order of declaration, and the schema change in the last one relies
// on that.
class TestGoldenLearners : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logins_data();
    void logins();
    void storedValues_data();
    void storedValues();
    void startUpWithNewClassesKeepsEverything();
};

void TestGoldenLearners::initTestCase()
{
    // Comes before the copy, so that the golden files are not mixed with what an earlier run left
    // behind.
    DatabaseFixture::reset();
    QVERIFY(QFile::exists(goldenRoot() + QStringLiteral("/sqlite/info_laptop.db")));
    QVERIFY(copyTree(goldenRoot(), QDir::cleanPath(Settings::dataRoot())));
    DatabaseFixture::start();
    QVERIFY(API_MySQLite::QSQLDB.isOpen());
}

void TestGoldenLearners::logins_data()
{
    QTest::addColumn<QString>("name");
    // In the stored form a single quote becomes #mySymbol1 and a double quote #mySymbol2; names
    // without quotes stay unchanged.
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::newRow("learner") << "Ada"
                             << "Ada"
                             << "apple-7"
                             << "What is your favorite food?"
                             << "pie";
    QTest::newRow("quotes in the name")
        << kTom << "Tom O#mySymbol1Neil #mySymbol2TJ#mySymbol2"
        << "it's \"mine\""
        << "Who is your favorite star?"
        << "Ma's \"best\"";
    QTest::newRow("administrator") << "teacher"
                                   << "teacher"
                                   << "staff-1"
                                   << "What is your favorite food?"
                                   << "soup";
}

void TestGoldenLearners::logins()
{
    QFETCH(QString, name);
    QFETCH(QString, storedName);
    QFETCH(QString, password);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    API_MySQLite db;
    QCOMPARE(API_MySQLite::storedForm(name), storedName);
    const QString storedPassword = API_MySQLite::storedForm(password);
    QCOMPARE(db.InquireDB_LOGIN(storedName, storedPassword), 0);
    // One extra character makes the password wrong, and the refusal has its own code, 4042, where
    // a match gives 0.
    QCOMPARE(db.InquireDB_LOGIN(storedName, storedPassword + QLatin1Char('x')), 4042);
    QCOMPARE(db.InquireDB_question(storedName), API_MySQLite::storedForm(question));
    QVERIFY(db.InquireDB_PWD(storedName, API_MySQLite::storedForm(question),
                             API_MySQLite::storedForm(answer)));
    // The password is no valid answer to the security question; passing it here would mean that
    // the two secrets had been mixed up.
    QVERIFY(!db.InquireDB_PWD(storedName, API_MySQLite::storedForm(question), storedPassword));
}

void TestGoldenLearners::storedValues_data()
{
    // table "account": suffix is the column; an empty class reads the part's mode.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("expected");
    // Turns the plain literals into the QString columns declared above, in the same order. The
    // fetch in storedValues() goes by column name and type.
    const auto row = [](const char *tag, const QString &name, const char *table, const char *part,
                        const char *className, const char *suffix, int expected) {
        QTest::newRow(tag) << name << QString::fromUtf8(table) << QString::fromUtf8(part)
                           << QString::fromUtf8(className) << QString::fromUtf8(suffix)
                           << expected;
    };
    const QString ada = QStringLiteral("Ada");
    const QString admin = QStringLiteral("teacher");
    row("first login done", ada, "account", "", "", "user_first_login", 0);
    row("first login to come", kTom, "account", "", "", "user_first_login", 1);
    row("learner type", ada, "account", "", "", "user_type", 0);
    row("administrator type", admin, "account", "", "", "user_type", 1);
    row("user mode", kTom, "account", "", "", "user_mode", 0);
    row("bubble mode chosen", ada, "python", "Basics", "", "", 1);
    row("slide mode kept", ada, "python", "Loops", "", "", 0);
    row("other learner's mode", kTom, "python", "Loops", "", "", 1);
    row("finished class", ada, "python", "Basics", "Hello_world", "status", 1);
    row("finished class page", ada, "python", "Basics", "Hello_world", "page", 7);
    row("answered quiz", ada, "python", "Basics", "Hello_world", "QA", 1);
    // The dots, hyphen and brackets of this class name must lead to the same column that was
    // written under it.
    row("started class", ada, "python", "Basics", "1.2-Loops(intro)", "page", 2);
    row("started class unfinished", ada, "python", "Basics", "1.2-Loops(intro)", "status", 0);
    row("finished slides", ada, "pythonPPT", "Basics", "Hello_world", "status", 1);
    row("finished slides page", ada, "pythonPPT", "Basics", "Hello_world", "page", 4);
    row("started slides", ada, "pythonPPT", "Basics", "Slides_two", "page", 1);
    row("quoted name page", kTom, "python", "Loops", "While_loops", "page", 3);
    row("quoted name quiz", kTom, "python", "Loops", "While_loops", "QA", 2);
    row("quoted name slides", kTom, "quorvalePPT", "Sprites", "Moving", "status", 1);
    row("untouched class", kTom, "python", "Basics", "Hello_world", "page", 0);
    // The administrator's progress and modes hold -1, where a learner's start at 0.
    row("administrator bubble", admin, "python", "Basics", "Hello_world", "QA", -1);
    row("administrator slides", admin, "quorvalePPT", "Sprites", "Moving", "page", -1);
    row("administrator mode", admin, "quorvale", "Sprites", "", "", -1);
}

void TestGoldenLearners::storedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(QString, part);
    QFETCH(QString, className);
    QFETCH(QString, suffix);
    QFETCH(int, expected);
    API_MySQLite db;
    const QString stored = API_MySQLite::storedForm(name);
    int value = 0;
    // Picks the reader from the row: account columns by suffix, a part's mode when no class is
    // given, otherwise one class value.
    if (table == QLatin1String("account"))
        value = db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(stored, suffix);
    else if (className.isEmpty())
        value = db.InquireDB_MODE(stored, table, part);
    else
        value = db.InquireDB_CLASS(stored, table, part, className, suffix);
    QCOMPARE(value, expected);
}

void TestGoldenLearners::startUpWithNewClassesKeepsEverything()
{
    API_MySQLite db;
    QStringList tables = db.GetTableList();
    QCOMPARE(tables.size(), 6);
    QMap<QString, Table> before;
    for (const QString &table : qAsConst(tables))
        before.insert(table, readTable(table));
    // SQLite's own bookkeeping table for AUTOINCREMENT, without a user_name column to key its rows
    // by.
    before.remove(QStringLiteral("sqlite_sequence"));
    // Guards the comparison below: a table that failed to read would be empty before and after and
    // would look unchanged.
    QCOMPARE(before.value(QStringLiteral("python")).rows.size(), 3);

    // Keeps both existing classes and adds Lists, so a start-up should add columns without
    // touching the old ones.
    DatabaseFixture::writeCatalog(QStringLiteral("python"), QStringLiteral("Basics"),
                                  QStringLiteral("Text"),
                                  {QStringLiteral("Hello_world"), QStringLiteral("1.2-Loops(intro)"),
                                   QStringLiteral("Lists")});
    DatabaseFixture::writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Sprites"),
                                  QStringLiteral("PPT"),
                                  {QStringLiteral("Moving"), QStringLiteral("Slides_three")});
    DatabaseFixture::start();

    QMap<QString, QStringList> added;
    // A text class brings status, page and QA columns, a slide class only status and page. Tables
    // not named here get an empty list from value() and must keep exactly their old columns.
    added.insert(QStringLiteral("python"),
                 {"_Basics_Lists_status", "_Basics_Lists_page", "_Basics_Lists_QA"});
    added.insert(QStringLiteral("quorvalePPT"),
                 {"_Sprites_Slides_three_status", "_Sprites_Slides_three_page"});
    const QString admin = QStringLiteral("teacher");
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const Table after = readTable(it.key());
        // The order counts too: new columns have to come after the old ones.
        QCOMPARE(after.columns, it->columns + added.value(it.key()));
        QCOMPARE(after.rows.keys(), it->rows.keys());
        for (auto row = after.rows.cbegin(); row != after.rows.cend(); ++row) {
            for (const QString &column : it->columns)
                QCOMPARE(row->value(column), it->rows.value(row.key()).value(column));
            // Existing accounts get the same starting value in a new column as in the old ones: -1
            // for the administrator, 0 for learners.
            const QString fresh = row.key() == admin ? QStringLiteral("-1") : QStringLiteral("0");
            for (const QString &column : added.value(it.key()))
                QCOMPARE(row->value(column), fresh);
        }
    }

    QSqlQuery check(API_MySQLite::QSQLDB);
    // Returns the single row "ok" when SQLite finds no fault in the file.
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")));
    QVERIFY(check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
}

VERODESK_TEST_MAIN(TestGoldenLearners)
#include "tst_goldenlearners.moc"
