/*
 * Checks how the course tree on disk turns into database columns and how learners' progress
 * survives changes to it. Each test writes catalogue files, calls start() to create or extend the
 * tables, and often changes the files and starts again to compare before and after. A subject has
 * two tables, one for bubble classes read from "Text" and one for slides read from "PPT", and each
 * learner needs a row in both. Later tests cover registration and login, which supply those rows.
 * Refusing triggers and a blocking view force the failure paths.
 */
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/API_MyAPIs.h"
#include "app/Settings.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace DatabaseFixture;

namespace
{
// The table for "Text" classes bears the subject's own name; the one for "PPT" classes adds "PPT"
// to it.
const QString kPython = QStringLiteral("python");
const QString kPythonPPT = QStringLiteral("pythonPPT");
const QString kText = QStringLiteral("Text");
const QString kPPT = QStringLiteral("PPT");

// Every value of the learner's rows in the subject tables, by table and column.
QMap<QString, QString> snapshot(const QString &name)
{
    // Keys look like "python/_P1_a_page". The user_name column is left out because it is no
    // progress value and would differ between learners. A missing row gives empty strings, not
    // missing keys.
    QMap<QString, QString> values;
    API_MySQLite db;
    for (const QString &table : db.GetSubjectTableList()) {
        for (const QString &column : db.GetFieldList(table)) {
            if (column != QLatin1String("user_name"))
                values.insert(table + QLatin1Char('/') + column,
                              rawValue(table, column, name).toString());
        }
    }
    return values;
}
} // namespace

class TestDatabaseCourse : public QObject
{
    Q_OBJECT

private slots:
    // Only resets: every test must write its catalogues before its own first start(), as the
    // tables are built from them.
    void init() { reset(); }

    void columnNames_data();
    void columnNames();
    void catalogueBytesAsColumns();
    void administratorsGetFullProgress_data();
    void administratorsGetFullProgress();
    void newClassesAndMissingRows();
    void progressValues_data();
    void progressValues();
    void caseVariantsShareColumns();
    void subjectCannotReachAccountTable();
    void schemaChangedByAnotherConnection();
    void registrationGivesRowsInSubjectTables();
    void failedSubjectRowUndoesRegistration_data();
    void failedSubjectRowUndoesRegistration();
    void growthKeepsColumnsAndValues_data();
    void growthKeepsColumnsAndValues();
    void climbingCatalogueLinesMakeNoColumns_data();
    void climbingCatalogueLinesMakeNoColumns();
    void loginGivesMissingRows();
    void failedRowsAtLoginAreLogged();
};

void TestDatabaseCourse::columnNames_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("mode");

    // A column is "_", part, "_", class, "_" and suffix, with dots and round brackets turned into
    // "_". So 1.2-Loops(intro) becomes 1_2-Loops_intro_, and the joining "_" after it explains the
    // two at the end of the base.
    QTest::newRow("dots and brackets") << "Basics"
                                       << "1.2-Loops(intro)"
                                       << "_Basics_1_2-Loops_intro__"
                                       << "_Basics_mode";
    QTest::newRow("lists") << "Basics"
                           << "2.1-Lists(part1)"
                           << "_Basics_2_1-Lists_part1__"
                           << "_Basics_mode";
    // Quotes and spaces, unlike dots and brackets, stay in the name as they are, so statements
    // have to quote the identifier properly.
    QTest::newRow("double quotes") << "Say \"hi\""
                                   << "a \"b\" c"
                                   << "_Say \"hi\"_a \"b\" c_"
                                   << "_Say \"hi\"_mode";
    QTest::newRow("apostrophe") << "it's"
                                << "Bob's lesson"
                                << "_it's_Bob's lesson_"
                                << "_it's_mode";
    QTest::newRow("spaces") << " lead"
                            << "two  words "
                            << "_ lead_two  words _"
                            << "_ lead_mode";
    // The class name closes a quoted identifier and starts a new statement. It must end up as an
    // ordinary column name, and the account table must still be there afterwards.
    QTest::newRow("sql in class") << "Basics"
                                  << "x\"; DROP TABLE account; --"
                                  << "_Basics_x\"; DROP TABLE account; --_"
                                  << "_Basics_mode";
    // The bracket becomes "_" while the quote and the semicolon stay, and the mode column, which
    // is built from the part alone, is put to the same test.
    QTest::newRow("sql in part") << "p\"); DELETE FROM account; --"
                                 << "c"
                                 << "_p\"_; DELETE FROM account; --_c_"
                                 << "_p\"_; DELETE FROM account; --_mode";
    QTest::newRow("part with dots") << "1.Intro(a)"
                                    << "c"
                                    << "_1_Intro_a__c_"
                                    << "_1_Intro_a__mode";
}

void TestDatabaseCourse::columnNames()
{
    QFETCH(QString, part);
    QFETCH(QString, className);
    QFETCH(QString, base);
    QFETCH(QString, mode);

    writeCatalog(kPython, part, kText, {className});
    writeCatalog(kPython, part, kPPT, {className});
    start();
    registerLearner(QStringLiteral("kim"));

    QCOMPARE(API_MySQLite::modeColumn(part), mode);
    for (const QString suffix : {"status", "page", "QA"})
        QCOMPARE(API_MySQLite::progressColumn(part, className, suffix), base + suffix);

    API_MySQLite db;
    const QStringList textColumns = db.GetFieldList(kPython);
    // The order matters: user_name, the part's mode column, then three columns for the class. The
    // slide table has neither a mode nor a QA column, as the next check shows.
    QCOMPARE(textColumns, QStringList({QStringLiteral("user_name"), mode, base + "status",
                                       base + "page", base + "QA"}));
    QCOMPARE(db.GetFieldList(kPythonPPT),
             QStringList({QStringLiteral("user_name"), base + "status", base + "page"}));
    // The one learner is still there, so none of the SQL inside part or class names was run.
    QCOMPARE(rowCount(QStringLiteral("account")), 1);

    const QString kim = QStringLiteral("kim");
    QCOMPARE(db.InquireDB_CLASS(kim, kPython, part, className, QStringLiteral("page")), 0);
    // Callers name the field as part_class_suffix with the course's own spelling and no leading
    // "_". UpdateRecord() has to turn that into the real column, which rawValue() then reads under
    // its converted name.
    QVERIFY(db.UpdateRecord(kPython, kim, part + "_" + className + "_page", QStringLiteral("7")));
    QCOMPARE(rawValue(kPython, base + "page", kim).toString(), QStringLiteral("7"));
    QCOMPARE(db.InquireDB_CLASS(kim, kPython, part, className, QStringLiteral("page")), 7);
    QVERIFY(db.UpdateRecord(kPython, kim, part + "_" + className + "_QA", QStringLiteral("2")));
    QCOMPARE(rawValue(kPython, base + "QA", kim).toString(), QStringLiteral("2"));

    QVERIFY(
        db.UpdateRecord(kPythonPPT, kim, part + "_" + className + "_status", QStringLiteral("1")));
    QCOMPARE(rawValue(kPythonPPT, base + "status", kim).toString(), QStringLiteral("1"));
    QCOMPARE(db.InquireDB_CLASS(kim, kPythonPPT, part, className, QStringLiteral("status")), 1);

    // The learner's mode choice is kept under one column name.
    QCOMPARE(db.InquireDB_MODE(kim, kPython, part), 0);
    // For a mode the field is just part_mode; it must reach the column that modeColumn() names,
    // and InquireDB_MODE() must read the same one.
    QVERIFY(db.UpdateRecord(kPython, kim, part + "_mode", QStringLiteral("1")));
    QCOMPARE(rawValue(kPython, mode, kim).toString(), QStringLiteral("1"));
    QCOMPARE(db.InquireDB_MODE(kim, kPython, part), 1);

    // A second start finds everything in place.
    start();
    // Neither a doubled column nor a lost value may come from running the start-up on a finished
    // database.
    QCOMPARE(db.GetFieldList(kPython), textColumns);
    QCOMPARE(db.InquireDB_CLASS(kim, kPython, part, className, QStringLiteral("page")), 7);
}

void TestDatabaseCourse::catalogueBytesAsColumns()
{
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end. The lines mix CR LF, a doubled CR, an empty line, a line of two spaces and bytes that
    // are not valid UTF-8.
    writeCatalogBytes(kPython, QStringLiteral("P"), kText,
                      QByteArray("one\r\ntwo\r\r\n\n  \nbad\xff\xfe(x)\0after\n", 31));
    const QStringList classes = API_MyAPI().GetCatalog(
        subjectDir(kPython) + QStringLiteral("/P/Text"), QStringLiteral("t"));
    // Four classes remain: "one", "two", the line of two spaces, and the one starting with "bad".
    // The empty line is dropped, but blanks alone still count as a name.
    QCOMPARE(classes.size(), 4);
    QCOMPARE(classes.at(2), QStringLiteral("  "));

    start();
    registerLearner(QStringLiteral("kim"));
    API_MySQLite db;
    // user_name and the mode column plus three per class, so 2 + 3 * 4 = 14.
    QCOMPARE(db.GetFieldList(kPython).size(), 2 + 3 * classes.size());
    for (int i = 0; i < classes.size(); ++i) {
        // Values run from 10 to 13, one per class, so two classes sharing a column by mistake
        // would be noticed.
        const QString value = QString::number(i + 10);
        QVERIFY(db.UpdateRecord(kPython, QStringLiteral("kim"),
                                QStringLiteral("P_") + classes.at(i) + QStringLiteral("_page"),
                                value));
        QCOMPARE(db.InquireDB_CLASS(QStringLiteral("kim"), kPython, QStringLiteral("P"),
                                    classes.at(i), QStringLiteral("page")),
                 i + 10);
    }
    // Nothing behind the zero byte and no carriage return may get into a column name.
    for (const QString &column : db.GetFieldList(kPython))
        QVERIFY2(!column.contains(QLatin1String("after")) && !column.contains(QLatin1Char('\r')),
                 qPrintable(column));
}

void TestDatabaseCourse::administratorsGetFullProgress_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("full");
    // A new class in either mode resets an administrator's progress to "-1"; a start without news,
    // or a new part that has no classes yet, does not.
    QTest::newRow("new bubble class") << "text" << true;
    QTest::newRow("new slide class") << "ppt" << true;
    QTest::newRow("nothing new") << "none" << false;
    QTest::newRow("new part without classes") << "part" << false;
}

void TestDatabaseCourse::administratorsGetFullProgress()
{
    QFETCH(QString, change);
    QFETCH(bool, full);

    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a"), QStringLiteral("b")});
    writeCatalog(kPython, QStringLiteral("P1"), kPPT, {QStringLiteral("a")});
    // The second subject never changes in this test. It shows whether the administrator's progress
    // is filled in beyond the subject that got the new class.
    writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), kText, {QStringLiteral("x")});
    start();
    const QString adm = QStringLiteral("adm");
    const QString kim = QStringLiteral("kim");
    registerLearner(adm);
    registerLearner(kim);
    makeAdministrator(adm);
    API_MySQLite db;
    // Different starting values, 5 and 3, tell kept progress apart from a default and one
    // learner's row from the other's.
    QVERIFY(db.UpdateRecord(kPython, adm, QStringLiteral("P1_a_page"), QStringLiteral("5")));
    QVERIFY(db.UpdateRecord(kPython, kim, QStringLiteral("P1_a_page"), QStringLiteral("3")));
    const QMap<QString, QString> adminBefore = snapshot(adm);
    const QMap<QString, QString> learnerBefore = snapshot(kim);

    if (change == QLatin1String("text"))
        writeCatalog(kPython, QStringLiteral("P1"), kText,
                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    else if (change == QLatin1String("ppt"))
        writeCatalog(kPython, QStringLiteral("P1"), kPPT,
                     {QStringLiteral("a"), QStringLiteral("d")});
    else if (change == QLatin1String("part"))
        QVERIFY(QDir().mkpath(subjectDir(kPython) + QStringLiteral("/P2")));
    start();

    const QMap<QString, QString> adminAfter = snapshot(adm);
    const QMap<QString, QString> learnerAfter = snapshot(kim);
    QVERIFY(adminAfter.size() > adminBefore.size() || change == QLatin1String("none"));
    // Makes sure that the second subject is part of the snapshot, as the loop below would
    // otherwise pass without looking at it.
    QVERIFY(adminAfter.keys().contains(QStringLiteral("quorvale/_Q1_x_QA")));
    for (auto it = adminAfter.cbegin(); it != adminAfter.cend(); ++it) {
        // With a new class, every value must be "-1", in both subjects and in the mode columns
        // too. Otherwise old values stay, so _P1_a_page is still 5, and a column that is new, such
        // as the mode of P2, starts at "0".
        const QString expected = full ? QStringLiteral("-1") : adminBefore.value(it.key(), "0");
        QVERIFY2(it.value() == expected, qPrintable(it.key() + " = " + it.value()));
    }
    // An ordinary learner never gets the full mark: _P1_a_page stays 3 and new columns read "0".
    for (auto it = learnerAfter.cbegin(); it != learnerAfter.cend(); ++it)
        QCOMPARE(it.value(), learnerBefore.value(it.key(), QStringLiteral("0")));
}

void TestDatabaseCourse::newClassesAndMissingRows()
{
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    start();
    const QString kim = QStringLiteral("kim");
    registerLearner(kim);
    API_MySQLite db;
    QVERIFY(db.UpdateRecord(kPython, kim, QStringLiteral("P1_a_status"), QStringLiteral("1")));

    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a"), QStringLiteral("b")});
    writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), kText, {QStringLiteral("x")});
    start();
    // The learner's row is older than this column, so the column must bring a default of "0" and
    // not leave the value empty.
    QCOMPARE(rawValue(kPython, QStringLiteral("_P1_b_page"), kim).toString(), QStringLiteral("0"));
    QCOMPARE(db.InquireDB_CLASS(kim, kPython, QStringLiteral("P1"), QStringLiteral("b"),
                                QStringLiteral("page")),
             0);
    QCOMPARE(db.InquireDB_CLASS(kim, kPython, QStringLiteral("P1"), QStringLiteral("a"),
                                QStringLiteral("status")),
             1);
    // An unknown class, and below it an unknown table, read as 0 and not as an error, so 0 does
    // not prove that a column exists.
    QCOMPARE(db.InquireDB_CLASS(kim, kPython, QStringLiteral("P1"), QStringLiteral("zz"),
                                QStringLiteral("page")),
             0);
    QCOMPARE(db.InquireDB_MODE(kim, QStringLiteral("nosuch"), QStringLiteral("P1")), 0);

    // The subject that came after the registration has no row for the learner.
    const QString quorvale = QStringLiteral("quorvale");
    // start() creates tables but no learner rows, so a subject added after registration begins
    // empty.
    QCOMPARE(rowCount(quorvale), 0);
    QCOMPARE(db.InquireDB_CLASS(kim, quorvale, QStringLiteral("Q1"), QStringLiteral("x"),
                                QStringLiteral("page")),
             0);
    // Without a row the write must report failure, and it must not quietly insert one.
    QVERIFY(!db.UpdateRecord(quorvale, kim, QStringLiteral("Q1_x_page"), QStringLiteral("4")));
    QCOMPARE(rowCount(quorvale), 0);

    // Called twice on purpose: adding a row that exists is a success that changes nothing, so the
    // count stays 1.
    QCOMPARE(db.AddUserRecordToSubjectTable(kim, quorvale), 0);
    QCOMPARE(db.AddUserRecordToSubjectTable(kim, quorvale), 0);
    QCOMPARE(rowCount(quorvale), 1);
    QVERIFY(db.UpdateRecord(quorvale, kim, QStringLiteral("Q1_x_page"), QStringLiteral("4")));
    // A table that does not exist must give NotWritten, not the 0 that an existing row gives.
    QCOMPARE(db.AddUserRecordToSubjectTable(kim, QStringLiteral("nosuch")),
             int(API_MySQLite::NotWritten));
}

void TestDatabaseCourse::progressValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("read");
    // -1 has to survive reading, since it is the value that marks an administrator's full
    // progress.
    QTest::newRow("minus one") << "-1" << -1;
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    // Text is read as a decimal number only, so the hexadecimal form counts as no number and gives
    // 0.
    QTest::newRow("hex") << "0x10" << 0;
}

// Writing accepts any text; it is the reading that turns what is no number into 0. Class progress
// and mode are read by different functions, so both are tried with the same value.
void TestDatabaseCourse::progressValues()
{
    QFETCH(QString, stored);
    QFETCH(int, read);
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    start();
    registerLearner(QStringLiteral("kim"));
    API_MySQLite db;
    QVERIFY(db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_QA"), stored));
    QCOMPARE(db.InquireDB_CLASS(QStringLiteral("kim"), kPython, QStringLiteral("P1"),
                                QStringLiteral("a"), QStringLiteral("QA")),
             read);
    QVERIFY(db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_mode"), stored));
    QCOMPARE(db.InquireDB_MODE(QStringLiteral("kim"), kPython, QStringLiteral("P1")), read);
}

void TestDatabaseCourse::caseVariantsShareColumns()
{
    // SQLite takes names differing only in ASCII letter case for one name.
    writeCatalog(kPython, QStringLiteral("P1"), kText,
                 {QStringLiteral("Loops"), QStringLiteral("loops")});
    // This folder differs from "python" only in case, so its part P2 must land in the same table
    // as P1.
    writeCatalog(QStringLiteral("Python"), QStringLiteral("P2"), kText, {QStringLiteral("x")});
    {
        const LogCapture log;
        start();
        QVERIFY2(!log.contains(QStringLiteral("失败")), qPrintable(log.text()));
    }
    API_MySQLite db;
    // One user_name, two mode columns for P1 and P2, three columns shared by "Loops" and "loops",
    // and three for "x": 9 in all.
    QCOMPARE(db.GetFieldList(kPython).size(), 1 + 2 + 3 + 3);
    // The second capture begins after the first has ended, because both use the same list of
    // lines. This start must find the case variants already present and add nothing.
    const LogCapture log;
    start();
    QVERIFY2(!log.contains(QStringLiteral("添加字段")), qPrintable(log.text()));
    QVERIFY(!log.contains(QStringLiteral("不存在")));
}

void TestDatabaseCourse::subjectCannotReachAccountTable()
{
    // A folder called "Account" would give a subject table of the same name as the account table,
    // since SQLite ignores the case of table names.
    writeCatalog(QStringLiteral("Account"), QStringLiteral("P1"), kText, {QStringLiteral("a")});
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    start();
    API_MySQLite db;
    // The account table keeps its 8 columns, so no progress column was added to it. The other
    // subject must still be set up, which the next check shows.
    QCOMPARE(db.GetFieldList(QStringLiteral("account")).size(), 8);
    QVERIFY(db.GetFieldList(kPython).contains(QStringLiteral("_P1_a_page")));
}

void TestDatabaseCourse::schemaChangedByAnotherConnection()
{
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    writeCatalog(kPython, QStringLiteral("P1"), kPPT, {QStringLiteral("a")});
    start();
    API_MySQLite db;
    const int columns = db.GetFieldList(kPython).size();
    {
        // Uses its own connection name, because adding one under the default name could replace
        // the connection used by the API.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(Settings::databasePath());
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("ALTER TABLE python ADD COLUMN extra TEXT")));
        QVERIFY(query.exec(QStringLiteral("DROP TABLE pythonPPT")));
        other.close();
    }
    // Comes after the block so that the QSqlDatabase and the QSqlQuery are gone; Qt warns that a
    // connection is still in use when it is removed before that.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The column list must come from the file at each call. A list remembered from before would
    // miss the new column and still name the dropped table.
    QCOMPARE(db.GetFieldList(kPython).size(), columns + 1);
    QVERIFY(!db.GetTableList().contains(kPythonPPT));

    // The slide table lost outside is made again with its columns.
    start();
    QCOMPARE(db.GetFieldList(kPythonPPT),
             QStringList({QStringLiteral("user_name"), QStringLiteral("_P1_a_status"),
                          QStringLiteral("_P1_a_page")}));
}

void TestDatabaseCourse::growthKeepsColumnsAndValues_data()
{
    QTest::addColumn<int>("newClasses");
    QTest::addColumn<bool>("blockRebuild");
    // Two classes in P1 and one in P2 make 3 * 3 = 9 new columns; the other rows bring 21 * 3 =
    // 63, enough for the table to be rebuilt in one step.
    QTest::newRow("two classes") << 2 << false;
    QTest::newRow("many classes in one step") << 20 << false;
    QTest::newRow("rebuild fails, one column at a time") << 20 << true;
}

// However the table grows, it has its old columns in their order, the new
// ones after them in course order, and every stored value.
void TestDatabaseCourse::growthKeepsColumnsAndValues()
{
    QFETCH(int, newClasses);
    QFETCH(bool, blockRebuild);

    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a"), QStringLiteral("b")});
    writeCatalog(kPython, QStringLiteral("P2"), kText, {QStringLiteral("c")});
    writeCatalog(kPython, QStringLiteral("P2"), kPPT, {QStringLiteral("s")});
    start();
    const QString kim = QStringLiteral("kim");
    const QString adm = QStringLiteral("adm");
    registerLearner(kim);
    registerLearner(adm);
    makeAdministrator(adm);
    API_MySQLite db;
    // Both kinds of quote in a stored value would break a copy that pasted values into SQL text.
    const QString odd = QStringLiteral("it's \"odd\"");
    QVERIFY(db.UpdateRecord(kPython, kim, QStringLiteral("P1_a_page"), QStringLiteral("7")));
    QVERIFY(db.UpdateRecord(kPython, kim, QStringLiteral("P2_c_status"), odd));
    QVERIFY(db.UpdateRecord(kPythonPPT, kim, QStringLiteral("P2_s_page"), QStringLiteral("4")));
    const QStringList columnsBefore = db.GetFieldList(kPython);
    const QMap<QString, QString> kimBefore = snapshot(kim);
    // The view takes the name python_rebuild, so the rebuild cannot create its table and the
    // columns have to be added one by one. The result must be the same either way.
    if (blockRebuild)
        QVERIFY(exec(QStringLiteral("CREATE VIEW python_rebuild AS SELECT 1")));

    QStringList p1{QStringLiteral("a"), QStringLiteral("b")};
    // Old columns keep their places, even though the new classes of P1 come before P2 in the
    // course. New ones follow at the end, starting with _P1_n0_status, _P1_n0_page and _P1_n0_QA.
    QStringList expected = columnsBefore;
    for (int i = 0; i < newClasses; ++i) {
        const QString name = QStringLiteral("n%1").arg(i);
        p1 << name;
        for (const char *suffix : {"status", "page", "QA"})
            expected << QStringLiteral("_P1_%1_%2").arg(name, QLatin1String(suffix));
    }
    // P2 comes after P1 in the course, so its new class closes the list.
    expected << QStringLiteral("_P2_d_status") << QStringLiteral("_P2_d_page")
             << QStringLiteral("_P2_d_QA");
    writeCatalog(kPython, QStringLiteral("P1"), kText, p1);
    writeCatalog(kPython, QStringLiteral("P2"), kText, {QStringLiteral("c"), QStringLiteral("d")});
    {
        const LogCapture log;
        start();
        // The failure line must appear exactly when the view blocks the rebuild. This proves that
        // the last data row takes the fallback and the others do not.
        QCOMPARE(log.contains(QStringLiteral("重建数据表python失败！")), blockRebuild);
        // Split into lines so that contains() compares whole messages. The first and the last new
        // column must be announced, whichever way the table grew.
        const QStringList lines = log.text().split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("向数据表python中添加字段_P1_n0_status")));
        QVERIFY(lines.contains(QStringLiteral("向数据表python中添加字段_P2_d_QA")));
    }

    QCOMPARE(db.GetFieldList(kPython), expected);
    // Both learners must still have one row each, so a rebuild neither loses nor doubles rows.
    QCOMPARE(rowCount(kPython), 2);
    const QMap<QString, QString> kimAfter = snapshot(kim);
    // A column known before keeps its value, such as 7 for _P1_a_page, and a new one reads "0".
    for (auto it = kimAfter.cbegin(); it != kimAfter.cend(); ++it)
        QCOMPARE(it.value(), kimBefore.value(it.key(), QStringLiteral("0")));
    QCOMPARE(kimAfter.value(QStringLiteral("python/_P2_c_status")), odd);
    const QMap<QString, QString> admAfter = snapshot(adm);
    // Equal sizes show that both snapshots cover the same columns. The administrator then has "-1"
    // throughout, in the slide table as well, because new classes arrived.
    QCOMPARE(admAfter.size(), kimAfter.size());
    for (auto it = admAfter.cbegin(); it != admAfter.cend(); ++it)
        QVERIFY2(it.value() == QLatin1String("-1"), qPrintable(it.key()));
    // Progress goes on being written to the grown table.
    QVERIFY(db.UpdateRecord(kPython, kim, QStringLiteral("P1_n1_page"), QStringLiteral("2")));
    QCOMPARE(db.InquireDB_CLASS(kim, kPython, QStringLiteral("P1"), QStringLiteral("n1"),
                                QStringLiteral("page")),
             2);
}

VERODESK_TEST_MAIN(TestDatabaseCourse)
void TestDatabaseCourse::registrationGivesRowsInSubjectTables()
{
    // One subject has only bubble classes and the other only slides, yet both must get both
    // tables, which makes the four counted below.
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), kPPT, {QStringLiteral("x")});
    start();

    API_MySQLite db;
    const QStringList subjects = db.GetSubjectTableList();
    QCOMPARE(subjects.size(), 4);
    for (const QString &table : {kPython, kPythonPPT, QStringLiteral("quorvale"),
                                 API_MySQLite::slideTable(QStringLiteral("quorvale"))})
        QVERIFY2(subjects.contains(table), qPrintable(table));
    QVERIFY(!subjects.contains(QStringLiteral("account")));
    // SQLite keeps this table for its own counters, so a list made of everything except "account"
    // would wrongly include it.
    QVERIFY(!subjects.contains(QStringLiteral("sqlite_sequence")));

    // RegisterUser() writes the account and the subject rows in one call, while AddUserRecord()
    // writes the account alone.
    QCOMPARE(db.RegisterUser(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral("q"),
                             QStringLiteral("a")),
             int(API_MySQLite::Done));
    QCOMPARE(rowCount(QStringLiteral("account")), 1);
    for (const QString &table : subjects)
        QCOMPARE(rowCount(table), 1);

    // A taken name writes nothing anywhere.
    QCOMPARE(db.RegisterUser(QStringLiteral("kim"), QStringLiteral("other"), QStringLiteral("q"),
                             QStringLiteral("a")),
             int(API_MySQLite::NameTaken));
    QCOMPARE(rowCount(QStringLiteral("account")), 1);
    for (const QString &table : subjects)
        QCOMPARE(rowCount(table), 1);
}

void TestDatabaseCourse::failedSubjectRowUndoesRegistration_data()
{
    QTest::addColumn<QString>("refusing");
    // The refusing table is taken from different subjects and modes, so the undo cannot depend on
    // the failure coming at one particular place.
    QTest::newRow("bubble table") << kPython;
    QTest::newRow("slide table of another subject")
        << API_MySQLite::slideTable(QStringLiteral("quorvale"));
}

void TestDatabaseCourse::failedSubjectRowUndoesRegistration()
{
    QFETCH(QString, refusing);
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), kPPT, {QStringLiteral("x")});
    start();
    // The trigger aborts any INSERT into this one table while the other three accept theirs, so
    // rows may already be written when the failure comes.
    QVERIFY(exec(QLatin1String("CREATE TRIGGER refuse BEFORE INSERT ON ") + quoted(refusing) +
                 QLatin1String(" BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    API_MySQLite db;
    const QStringList subjects = db.GetSubjectTableList();
    QCOMPARE(subjects.size(), 4);
    // One refused row must take back the account and every other subject row. An account left
    // behind would block its name with NameTaken on the next try.
    QCOMPARE(db.RegisterUser(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral("q"),
                             QStringLiteral("a")),
             int(API_MySQLite::NotWritten));
    QCOMPARE(rowCount(QStringLiteral("account")), 0);
    for (const QString &table : subjects)
        QVERIFY2(rowCount(table) == 0, qPrintable(table));
    QCOMPARE(db.InquireDB_question(QStringLiteral("kim")), QStringLiteral("null"));

    // The name is still free once the rows can be written.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER refuse")));
    // Registering the same name again succeeds only if nothing of the first attempt remained.
    QCOMPARE(db.RegisterUser(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral("q"),
                             QStringLiteral("a")),
             int(API_MySQLite::Done));
    QCOMPARE(rowCount(QStringLiteral("account")), 1);
    for (const QString &table : subjects)
        QCOMPARE(rowCount(table), 1);
}

void TestDatabaseCourse::climbingCatalogueLinesMakeNoColumns_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("perClass");
    // A bubble class has status, page and QA columns, a slide class only the first two.
    QTest::newRow("bubble mode") << kText << kPython << 3;
    QTest::newRow("slide mode") << kPPT << kPythonPPT << 2;
}

void TestDatabaseCourse::climbingCatalogueLinesMakeNoColumns()
{
    QFETCH(QString, mode);
    QFETCH(QString, table);
    QFETCH(int, perClass);
    // Only "ok" and "last" are usable names. The others climb out of the folder, stand for a
    // folder itself, or contain a slash or backslash, and a class name is also used as part of a
    // path.
    writeCatalogBytes(kPython, QStringLiteral("P"), mode,
                      "ok\n../../elsewhere/Evil\n..\n.\na/b\nc\\d\nlast\n");
    start();
    API_MySQLite db;
    const QStringList columns = db.GetFieldList(table);
    for (const QString &column : columns)
        QVERIFY2(!column.contains(QLatin1Char('/')) && !column.contains(QLatin1Char('\\')),
                 qPrintable(column));
    // user_name, the part's mode column in the bubble table, and the two classes.
    QCOMPARE(columns.size(), 1 + (table == kPython ? 1 : 0) + 2 * perClass);
    // "last" stands after the refused lines, so a bad line must be skipped and not end the
    // reading.
    QVERIFY(columns.contains(API_MySQLite::progressColumn(QStringLiteral("P"), QStringLiteral("last"),
                                                          QStringLiteral("page"))));
}

void TestDatabaseCourse::loginGivesMissingRows()
{
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    writeCatalog(QStringLiteral("quorvale"), QStringLiteral("Q1"), kPPT, {QStringLiteral("x")});
    start();
    API_MySQLite db;
    // An account left without subject rows by a registration cut short.
    QCOMPARE(db.AddUserRecord(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral("q"),
                              QStringLiteral("a")),
             0);
    // Confirms the starting point: without a row kim's progress cannot be saved.
    QVERIFY(!db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_page"),
                             QStringLiteral("3")));
    registerLearner(QStringLiteral("lea"));
    QVERIFY(db.UpdateRecord(kPython, QStringLiteral("lea"), QStringLiteral("P1_a_page"),
                            QStringLiteral("5")));

    // A failed login must not repair anything, so the table still holds only lea's row.
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("kim"), QStringLiteral("wrong")),
             int(API_MySQLite::WrongPassword));
    QCOMPARE(rowCount(kPython), 1);
    // The right password brings the missing rows in the same call, in every subject table: kim's
    // next to lea's makes 2.
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("kim"), QStringLiteral("pw")), 0);
    for (const QString &table : db.GetSubjectTableList())
        QCOMPARE(rowCount(table), 2);
    QVERIFY(db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_page"),
                            QStringLiteral("3")));
    QCOMPARE(db.InquireDB_CLASS(QStringLiteral("kim"), kPython, QStringLiteral("P1"),
                                QStringLiteral("a"), QStringLiteral("page")),
             3);
    // A learner who had rows keeps them and their values.
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("lea"), QStringLiteral("pw")), 0);
    QCOMPARE(rowCount(kPython), 2);
    QCOMPARE(db.InquireDB_CLASS(QStringLiteral("lea"), kPython, QStringLiteral("P1"),
                                QStringLiteral("a"), QStringLiteral("page")),
             5);
}

void TestDatabaseCourse::failedRowsAtLoginAreLogged()
{
    writeCatalog(kPython, QStringLiteral("P1"), kText, {QStringLiteral("a")});
    start();
    API_MySQLite db;
    registerLearner(QStringLiteral("lea"));
    QCOMPARE(db.AddUserRecord(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral("q"),
                              QStringLiteral("a")),
             0);
    // Blocks only the bubble table, and only after lea has her rows, so her login has nothing to
    // insert while kim's runs into the trigger.
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON python"
                                " BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The end of the log line that reports a failed repair; the name of the user stands before it.
    const QString failed = QStringLiteral("的学科记录失败！");
    {
        // Nothing is missing, so nothing is tried.
        const LogCapture log;
        QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("lea"), QStringLiteral("pw")), 0);
        QVERIFY2(!log.contains(failed), qPrintable(log.text()));
        QVERIFY(!log.contains(QStringLiteral("注册时在学科中添加记录失败！")));
    }
    {
        // The login itself still succeeds; the rows come at a later one.
        const LogCapture log;
        QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("kim"), QStringLiteral("pw")), 0);
        QVERIFY2(log.contains(QStringLiteral("登录时补全用户kim") + failed), qPrintable(log.text()));
    }
    // rawValue() gives an invalid QVariant when there is no row, so this shows that kim is still
    // missing from the blocked table.
    QCOMPARE(rawValue(kPython, QStringLiteral("user_name"), QStringLiteral("kim")), QVariant());
    // Unlike registration, the repair keeps what it could write: the slide table has kim's row
    // beside lea's although the bubble table refused.
    QCOMPARE(rowCount(API_MySQLite::slideTable(kPython)), 2);
}

#include "tst_database_course.moc"
