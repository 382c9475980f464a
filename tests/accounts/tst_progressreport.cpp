/*
 * Builds a small course with known progress, collects one report from it, and checks that report
 * as CSV, as text and as printed by the command-line tool. Setup runs once, fills the database
 * through the program's own calls, renders both forms and keeps them with a digest of the database
 * file. The later tests compare against those stored results, and the digest shows that neither
 * collecting nor running the tool changes the file. The last test works on a separate path
 * instead.
 */
#include "DatabaseFixture.h"

#include "accounts/API_MySQLite.h"
#include "accounts/ProgressReport.h"
#include "app/Settings.h"
#include "course/CourseStore.h"

#include "TestSupport.h"

#include <QCryptographicHash>

namespace {

const QString kSubject = QStringLiteral("python");
const QString kFirst = QStringLiteral("1.2-Loops(intro)");

// The full-width stops after A and B are not Latin-1 characters, so the text is built as a QString
// and encoded as UTF-8, which takes three bytes for each stop.
QByteArray quiz(int id)
{
    return QStringLiteral("<*qa_id@%1_num@2\r\n<#descpt\r\nPick\r\nA．yes\r\nB．no\r\n#>\r\n"
                          "<#answer\r\nA\r\n#>\r\n<#analysis\r\nBecause\r\n#>\r\n*>\r\n")
        .arg(id)
        .toUtf8();
}

// Stores the class text passed through xorBytes with documentKey(), the same key that collect() is
// given later. A failed QVERIFY here records the failure but returns from this helper only, so the
// caller carries on.
void writeLesson(const QString &className, const QByteArray &plain)
{
    QByteArray enciphered;
    CourseStore::xorBytes(plain, enciphered, Settings::documentKey());
    const QString dir = DatabaseFixture::subjectDir(kSubject) + "/Basics/Text/" + className;
    QVERIFY(TestSupport::writeFile(dir + '/' + className + ".txt.et", enciphered));
}

QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(DatabaseFixture::fileBytes(path), QCryptographicHash::Sha256);
}

} // namespace

class TestProgressReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csvRows();
    void textSummary();
    void toolWhileTheProgramHasTheDatabaseOpen();
    void missingDatabaseIsNotCreated();

private:
    // Set once in initTestCase and only read afterwards. If setup fails, Qt Test skips the other
    // tests, so they do not compare against empty values.
    QString m_csv;
    QString m_text;
    QByteArray m_digestBefore;
};

// Two learners and an administrator, made through the program's own
// registration and progress writes.
void TestProgressReport::initTestCase()
{
    DatabaseFixture::reset();
    DatabaseFixture::writeCatalog(kSubject, "Basics", "Text", {kFirst, "Second"});
    DatabaseFixture::writeCatalog(kSubject, "Basics", "PPT", {"Slides_A"});
    DatabaseFixture::writeCatalog(kSubject, "More_Things", "PPT", {"Only_Slides"});
    QVERIFY(TestSupport::writeFile(DatabaseFixture::subjectDir(kSubject) + "/catalog.txt",
                                   "Basics\nMore_Things\n"));
    // The ids skip 2, so a stored quiz number of 3 covers two quizzes in this class, not three.
    // With the two in the next class the part has 2 + 2 = 4 quizzes.
    writeLesson(kFirst, "<*h1\r\nLoops\r\n*>\r\n" + quiz(1) + "<*text\r\nMore\r\n*>\r\n" + quiz(3));
    writeLesson("Second", quiz(1) + quiz(2));
    DatabaseFixture::start();

    DatabaseFixture::registerLearner("Ann");
    // This learner is registered and updated under the stored form of the name, while the report
    // must show the name as typed.
    DatabaseFixture::registerLearner(API_MySQLite::storedForm("O'Brien, \"Bo\""));
    DatabaseFixture::registerLearner("Boss");
    DatabaseFixture::makeAdministrator("Boss");

    API_MySQLite db;
    const QString obrien = API_MySQLite::storedForm("O'Brien, \"Bo\"");
    // Progress columns are addressed as part_class_field, with the underscores of the catalogue
    // names kept. Text classes go under the subject itself, slides under the subject with PPT
    // appended.
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_" + kFirst + "_status", "1"));
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_" + kFirst + "_page", "5"));
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_" + kFirst + "_QA", "3"));
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_Second_QA", "1"));
    QVERIFY(db.UpdateRecord(kSubject + "PPT", "Ann", "Basics_Slides_A_page", "3"));
    QVERIFY(db.UpdateRecord(kSubject + "PPT", obrien, "More_Things_Only_Slides_status", "1"));
    QVERIFY(db.UpdateRecord(kSubject + "PPT", obrien, "More_Things_Only_Slides_page", "4"));
    db.UpdateAdminRecord();
    // The administrator's page holds -1, which is not real progress, and neither expected report
    // lists Boss.
    QCOMPARE(DatabaseFixture::rawValue(kSubject, "_Basics_Second_page", "Boss").toString(),
             QString("-1"));

    // Listed after the database was brought up to date: no column for it.
    DatabaseFixture::writeCatalog(kSubject, "Basics", "Text", {kFirst, "Second", "Third"});

    m_digestBefore = digest(Settings::databasePath());
    ProgressReport::Report report;
    QString error;
    QVERIFY2(ProgressReport::collect(Settings::databasePath(), Settings::courseRoot(),
                                     Settings::documentKey(), report, error),
             qPrintable(error));
    m_csv = ProgressReport::csv(report);
    m_text = ProgressReport::text(report);
    QCOMPARE(digest(Settings::databasePath()), m_digestBefore);
}

void TestProgressReport::csvRows()
{
    // Two learners times five classes give ten rows, in catalogue order. Slides have no quiz
    // count, so their last cell is empty rather than 0. Third has no column and still gets zeros.
    // Underscores in part and class names turn into spaces, and the name with a comma and quotes
    // is quoted with its inner quotes doubled.
    const QString expected = QStringLiteral(
        "learner,subject,part,mode,class,status,page,quiz\n"
        "Ann,python,Basics,bubble,1.2-Loops(intro),1,5,3\n"
        "Ann,python,Basics,bubble,Second,0,0,1\n"
        "Ann,python,Basics,bubble,Third,0,0,0\n"
        "Ann,python,Basics,slides,Slides A,0,3,\n"
        "Ann,python,More Things,slides,Only Slides,0,0,\n"
        "\"O'Brien, \"\"Bo\"\"\",python,Basics,bubble,1.2-Loops(intro),0,0,0\n"
        "\"O'Brien, \"\"Bo\"\"\",python,Basics,bubble,Second,0,0,0\n"
        "\"O'Brien, \"\"Bo\"\"\",python,Basics,bubble,Third,0,0,0\n"
        "\"O'Brien, \"\"Bo\"\"\",python,Basics,slides,Slides A,0,0,\n"
        "\"O'Brien, \"\"Bo\"\"\",python,More Things,slides,Only Slides,1,4,\n");
    QCOMPARE(m_csv, expected);
}

void TestProgressReport::textSummary()
{
    // Ann's stored quiz numbers are 3 and 1, but the summary must not add them to 4: ids 1 and 3
    // count in the first class and id 1 in Second, giving 3 of 4. Second has page 0 and status 0,
    // so a quiz answer alone makes a class started.
    const QString expected = QStringLiteral(
        "Ann\n"
        "  python / Basics\n"
        "    bubble: 1 of 3 classes finished, 2 started, 3 of 4 quizzes answered\n"
        "    slides: 0 of 1 classes finished, 1 started\n"
        "  python / More Things\n"
        "    slides: 0 of 1 classes finished, 0 started\n"
        "O'Brien, \"Bo\"\n"
        "  python / Basics\n"
        "    bubble: 0 of 3 classes finished, 0 started, 0 of 4 quizzes answered\n"
        "    slides: 0 of 1 classes finished, 0 started\n"
        "  python / More Things\n"
        "    slides: 1 of 1 classes finished, 1 started\n");
    QCOMPARE(m_text, expected);
}

void TestProgressReport::toolWhileTheProgramHasTheDatabaseOpen()
{
    // The program's own connection stays open (and mid-read) meanwhile.
    QVERIFY(API_MySQLite::QSQLDB.isOpen());
    // The account table has further rows after the first, so this statement stays unfinished until
    // the query goes out of scope at the end of the test.
    QSqlQuery reading(API_MySQLite::QSQLDB);
    QVERIFY(reading.exec("SELECT user_name FROM account"));
    QVERIFY(reading.next());

    for (const bool asCsv : {true, false}) {
        QStringList arguments{"report", TestSupport::dataRoot()};
        if (asCsv)
            arguments.append("--csv");
        const TestSupport::ProgramRun tool =
            TestSupport::runProgram(QStringLiteral(VERODESK_COURSE_TOOL), arguments, 60000);
        QVERIFY2(tool.code == 0, qPrintable(tool.errors));
        QCOMPARE(tool.out, asCsv ? m_csv : m_text);
    }
    QCOMPARE(digest(Settings::databasePath()), m_digestBefore);
}

void TestProgressReport::missingDatabaseIsNotCreated()
{
    // SQLite normally creates a missing file on opening it, so the refusal alone is not enough:
    // the path must still be absent afterwards.
    const QString path = Settings::sqliteDir() + "absent.db";
    ProgressReport::Report report;
    QString error;
    QVERIFY(!ProgressReport::collect(path, Settings::courseRoot(), Settings::documentKey(), report,
                                     error));
    QVERIFY(error.contains(path));
    QVERIFY(!QFileInfo::exists(path));

    // Not a database at all: refused with a reason, left as it was.
    QVERIFY(TestSupport::writeFile(path, "not a database"));
    QVERIFY(!ProgressReport::collect(path, Settings::courseRoot(), Settings::documentKey(), report,
                                     error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(DatabaseFixture::fileBytes(path), QByteArray("not a database"));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class.
VERODESK_TEST_MAIN(TestProgressReport)
#include "tst_progressreport.moc"
