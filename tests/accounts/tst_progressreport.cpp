/*
 * Checks the course progress report in its CSV, text and HTML forms, both by calling
 * ProgressReport directly and by running the command-line tool. initTestCase builds one database
 * and course folder, then keeps a CSV, a text and a digest of the database as the reference the
 * next tests compare with. Later tests add learners and progress to that same database, so the
 * slots depend on running in their declared order. Copies in temporary folders stand in for other
 * laptops, and digests taken before and after show that reporting changes no database byte. The
 * last test loads the HTML page in headless Chromium.
 */
#include "DatabaseFixture.h"

#include "accounts/API_MySQLite.h"
#include "accounts/ProgressPage.h"
#include "accounts/ProgressReport.h"
#include "app/Settings.h"
#include "course/CourseStore.h"

#include "SqlFile.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

const QString kSubject = QStringLiteral("python");
// The dot, hyphen and parentheses cannot stand in an unquoted SQL column name, and this class name
// becomes part of one as well as of a folder and a file name.
const QString kFirst = QStringLiteral("1.2-Loops(intro)");

// Builds one quiz block with the given id. The ids matter to the totals, because an answered count
// is worked out from them (see the lessons in initTestCase). The full-width dots after A and B are
// not Latin-1, hence the UTF-8 conversion.
QByteArray quiz(int id)
{
    return QStringLiteral("<*qa_id@%1_num@2\r\n<#descpt\r\nPick\r\nA．yes\r\nB．no\r\n#>\r\n"
                          "<#answer\r\nA\r\n#>\r\n<#analysis\r\nBecause\r\n#>\r\n*>\r\n")
        .arg(id)
        .toUtf8();
}

// Stores a lesson as Basics/Text/<class>/<class>.txt.et under the subject. The text is enciphered
// with the same documentKey() that collect() is later given; with another key the quizzes could
// not be found and the "of 4 quizzes" totals would fail.
void writeLesson(const QString &className, const QByteArray &plain)
{
    QByteArray enciphered;
    CourseStore::xorBytes(plain, enciphered, Settings::documentKey());
    const QString dir = DatabaseFixture::subjectDir(kSubject) + "/Basics/Text/" + className;
    QVERIFY(TestSupport::writeFile(dir + '/' + className + ".txt.et", enciphered));
}

TestSupport::ProgramRun tool(const QStringList &arguments)
{
    return TestSupport::runProgram(QStringLiteral(VERODESK_COURSE_TOOL), arguments, 60000);
}

// Headless Chromium with no network, profile or first-run work; empty when
// it is not installed.
QStringList chromium(const QString &profile)
{
    // The program path comes first in the list and its options after it, so a caller has to split
    // off the first entry before running it.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (program.isEmpty())
        return {};
    QStringList command{program, "--headless", "--disable-gpu", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update",
                        "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile};
    // Chromium refuses to start as root while its sandbox is on, which is the usual case in a
    // container.
    if (::geteuid() == 0)
        command.append("--no-sandbox");
    return command;
}

// Hashes the whole content of a file, so two equal digests mean that no byte of it changed in
// between.
QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(DatabaseFixture::fileBytes(path), QCryptographicHash::Sha256);
}

} // namespace

class TestProgressReport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots from top to bottom, and the order counts. The tests that compare
    // with m_csv, m_text or m_digestBefore must come before formulasAreNotEvaluated, which
    // registers more learners. pageInABrowser must follow manyLaptops, since it finishes another
    // class for Ann and manyLaptops expects her at 1 of 5.
    void initTestCase();
    void csvRows();
    void textSummary();
    void toolWhileTheProgramHasTheDatabaseOpen();
    void missingDatabaseIsNotCreated();
    void formulasAreNotEvaluated_data();
    void formulasAreNotEvaluated();
    void manyLaptops();
    void pageInABrowser();

private:
    // Reference output for the two original learners, set once in initTestCase. It no longer
    // matches the database after a test has registered someone else.
    QString m_csv;
    QString m_text;
    QByteArray m_digestBefore;
};

// Two learners and an administrator, made through the program's own
// registration and progress writes.
void TestProgressReport::initTestCase()
{
    // Catalogs and lessons are written before start(), so that the database gets its columns for
    // the classes listed at that moment.
    DatabaseFixture::reset();
    DatabaseFixture::writeCatalog(kSubject, "Basics", "Text", {kFirst, "Second"});
    DatabaseFixture::writeCatalog(kSubject, "Basics", "PPT", {"Slides_A"});
    DatabaseFixture::writeCatalog(kSubject, "More_Things", "PPT", {"Only_Slides"});
    QVERIFY(TestSupport::writeFile(DatabaseFixture::subjectDir(kSubject) + "/catalog.txt",
                                   "Basics\nMore_Things\n"));
    // The first lesson has quiz ids 1 and 3, with no 2, and the second has 1 and 2, which makes 4
    // quizzes. Ann's stored values are 3 and 1: ids up to 3 give 2 answered in the first lesson,
    // ids up to 1 give 1 in the second, so the report says 3 of 4. Taking the stored values as
    // counts would give 4.
    writeLesson(kFirst, "<*h1\r\nLoops\r\n*>\r\n" + quiz(1) + "<*text\r\nMore\r\n*>\r\n" + quiz(3));
    writeLesson("Second", quiz(1) + quiz(2));
    DatabaseFixture::start();

    DatabaseFixture::registerLearner("Ann");
    DatabaseFixture::registerLearner(API_MySQLite::storedForm("O'Brien, \"Bo\""));
    DatabaseFixture::registerLearner("Boss");
    DatabaseFixture::makeAdministrator("Boss");

    API_MySQLite db;
    // Accounts and progress are keyed by the stored form of a name, while the reports are expected
    // to show the plain form, quotes and comma included.
    const QString obrien = API_MySQLite::storedForm("O'Brien, \"Bo\"");
    // A record key is part, class and field joined by underscores, and its column has one more
    // underscore in front, as in "_Basics_Second_page". Slide progress goes to a table of its own,
    // named after the subject with "PPT" added.
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_" + kFirst + "_status", "1"));
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_" + kFirst + "_page", "5"));
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_" + kFirst + "_QA", "3"));
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_Second_QA", "1"));
    QVERIFY(db.UpdateRecord(kSubject + "PPT", "Ann", "Basics_Slides_A_page", "3"));
    QVERIFY(db.UpdateRecord(kSubject + "PPT", obrien, "More_Things_Only_Slides_status", "1"));
    QVERIFY(db.UpdateRecord(kSubject + "PPT", obrien, "More_Things_Only_Slides_page", "4"));
    db.UpdateAdminRecord();
    // The administrator has progress values too, here a page of -1. Boss is still absent from all
    // expected reports.
    QCOMPARE(DatabaseFixture::rawValue(kSubject, "_Basics_Second_page", "Boss").toString(),
             QString("-1"));

    // Listed after the database was brought up to date: no column for it.
    DatabaseFixture::writeCatalog(kSubject, "Basics", "Text", {kFirst, "Second", "Third"});

    // Taken after the last write of the setup and compared again right after the report is made,
    // so collect() must leave the file as it found it.
    m_digestBefore = digest(Settings::databasePath());
    ProgressReport::Report report;
    QString error;
    QVERIFY2(ProgressReport::collect(Settings::databasePath(), Settings::courseRoot(),
                                     Settings::documentKey(), report, error),
             qPrintable(error));
    m_csv = ProgressReport::csv({{ProgressReport::laptopName(TestSupport::dataRoot()), report}});
    m_text = ProgressReport::text(report);
    QCOMPARE(digest(Settings::databasePath()), m_digestBefore);
}

void TestProgressReport::csvRows()
{
    // Third has no column and still gets a row of zeros. Slides rows end in an empty quiz cell
    // instead of 0, as slides have no quizzes. Underscores in part and slide names are shown as
    // spaces, so Slides_A reads "Slides A".
    QString expected = QStringLiteral(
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
    // Every row starts with the laptop: the data root's folder name.
    const QString laptop = QDir(TestSupport::dataRoot()).dirName();
    // Puts the laptop name before each learner row; the lookahead spares the header, which gets
    // its own "laptop," below.
    expected.replace(QRegularExpression("^(?!learner)", QRegularExpression::MultilineOption),
                     laptop + ',');
    // Takes away a laptop prefix should one stand alone after the final newline, so that the text
    // ends with the last row.
    expected.replace(QRegularExpression(",\n" + QRegularExpression::escape(laptop) + ",$"), ",\n");
    expected.prepend("laptop,");
    QCOMPARE(m_csv, expected);
}

void TestProgressReport::textSummary()
{
    // A class counts as started once it has a status, a page or an answered quiz, and finished
    // ones are included. Ann's 2 started bubble classes are the finished first one and Second,
    // which has page 0 but one quiz answered.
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
    // This query is left unfinished and in scope until the end of the test, so its read lock on
    // the database is held during both tool runs.
    QSqlQuery reading(API_MySQLite::QSQLDB);
    QVERIFY(reading.exec("SELECT user_name FROM account"));
    QVERIFY(reading.next());

    for (const bool asCsv : {true, false}) {
        QStringList arguments{"report", TestSupport::dataRoot()};
        if (asCsv)
            arguments.append("--csv");
        // Inside its own initialiser the name "tool" already means this variable and not the
        // helper function, so runProgram is called directly.
        const TestSupport::ProgramRun tool =
            TestSupport::runProgram(QStringLiteral(VERODESK_COURSE_TOOL), arguments, 60000);
        QVERIFY2(tool.code == 0, qPrintable(tool.errors));
        QCOMPARE(tool.out, asCsv ? m_csv : m_text);
    }
    QCOMPARE(digest(Settings::databasePath()), m_digestBefore);
}

void TestProgressReport::missingDatabaseIsNotCreated()
{
    // SQLite by default creates a missing file when it opens one, so a mistyped path could leave
    // an empty database behind. The error has to name the path, and the file must still be absent
    // afterwards.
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

void TestProgressReport::formulasAreNotEvaluated_data()
{
    // The names begin with =, @, +, -, a tab or a carriage return, and the last has its = further
    // in and stays as it is. The apostrophe goes inside the CSV quotes. A comma, a quote or a
    // carriage return makes the cell quoted, a tab does not, and inner quotes are doubled:
    // =HYPERLINK("x") becomes "'=HYPERLINK(""x"")".
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell"); // the name's CSV cell
    QTest::newRow("equals") << "=1+2" << "'=1+2";
    QTest::newRow("at") << "@SUM(1,2)" << "\"'@SUM(1,2)\"";
    QTest::newRow("plus") << "+1" << "'+1";
    QTest::newRow("minus") << "-2+3" << "'-2+3";
    QTest::newRow("hyperlink") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("tab") << "\t=1" << "'\t=1";
    QTest::newRow("carriage return") << "\r=1" << "\"'\r=1\"";
    QTest::newRow("inside only") << "a=1" << "a=1";
}

// Names a spreadsheet would evaluate get a leading "'" in the CSV only.
void TestProgressReport::formulasAreNotEvaluated()
{
    QFETCH(QString, name);
    QFETCH(QString, cell);
    // Each data row adds one more learner, and they stay in the database for the tests that
    // follow.
    DatabaseFixture::registerLearner(API_MySQLite::storedForm(name));
    const TestSupport::ProgramRun csv = tool({"report", TestSupport::dataRoot(), "--csv"});
    QCOMPARE(csv.code, 0);
    const QString laptop = QDir(TestSupport::dataRoot()).dirName();
    // The match runs from the line start to the comma after the cell, so extra or missing quotes
    // or apostrophes around the name would fail it.
    QVERIFY2(csv.out.contains('\n' + laptop + ',' + cell + ",python,Basics,bubble,"),
             qPrintable(csv.out.right(600)));
    const TestSupport::ProgramRun text = tool({"report", TestSupport::dataRoot()});
    QVERIFY2(text.out.contains('\n' + name + "\n  python / Basics\n"), qPrintable(text.out));
}

// Database files off three laptops, one of them damaged, and a data root.
void TestProgressReport::manyLaptops()
{
    QTemporaryDir stick;
    const QString one = stick.filePath("laptop-01.db");
    const QString two = stick.filePath("laptop-02.db");
    const QString bad = stick.filePath("laptop-03.db");
    QVERIFY(QFile::copy(Settings::databasePath(), one));
    QVERIFY(QFile::copy(Settings::databasePath(), two));
    QVERIFY(TestSupport::writeFile(bad, QByteArray(4096, 'x')));
    {
        // The inner scope destroys this SqlFile before the digests are taken and before the tool
        // opens the copy.
        const TestSupport::SqlFile second(two);
        QVERIFY(second.exec("UPDATE python SET \"_Basics_Second_status\" = '1' WHERE user_name = 'Ann'"));
        // Only account rows are removed and the progress tables keep theirs. The 5 rows expected
        // for laptop-02 therefore show that the account table decides who is listed.
        QVERIFY(second.exec("DELETE FROM account WHERE user_name != 'Ann'"));
    }
    const QByteArray before = digest(one) + digest(two) + digest(bad);

    // A database file on its own does not tell where the course is, so the tool must ask for
    // --course; a data root needs no such option.
    const TestSupport::ProgramRun withoutCourse = tool({"report", one});
    QCOMPARE(withoutCourse.code, 1);
    QVERIFY(withoutCourse.errors.contains("--course"));

    const QString course = TestSupport::dataRoot();
    // The damaged file stands between two good ones to show that it costs one error line and exit
    // code 1, while the sources before and after it are still reported.
    const TestSupport::ProgramRun csv = tool({"report", one, bad, two, "--course", course, "--csv"});
    QCOMPARE(csv.code, 1);
    QVERIFY2(csv.errors.startsWith("verodesk-course: " + bad + ": "), qPrintable(csv.errors));
    QCOMPARE(csv.errors.count('\n'), 1);
    const QStringList rows = csv.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.first(), QString("laptop,learner,subject,part,mode,class,status,page,quiz"));
    const TestSupport::ProgramRun alone = tool({"report", one, "--course", course, "--csv"});
    // The earlier tests decide how many learners laptop-01 holds, so the count comes from a run on
    // that file alone, less one line for the header.
    QCOMPARE(rows.filter(QRegularExpression("^laptop-01,")).size(), alone.out.count('\n') - 1);
    QCOMPARE(rows.filter(QRegularExpression("^laptop-02,")).size(), 5); // Ann's classes
    QVERIFY(rows.contains("laptop-02,Ann,python,Basics,bubble,Second,1,0,1"));
    QVERIFY(rows.contains("laptop-01,Ann,python,Basics,bubble,Second,0,0,1"));
    QVERIFY(rows.filter(QRegularExpression("^laptop-03")).isEmpty());

    const TestSupport::ProgramRun text = tool({"report", one, two, TestSupport::dataRoot(),
                                               "--course", course});
    QCOMPARE(text.code, 0);
    const QString dataRootName = QDir(TestSupport::dataRoot()).dirName();
    // With several sources the laptop names stand at the margin and the learners and parts move in
    // by two spaces; a single source has no laptop line.
    QVERIFY2(text.out.startsWith("laptop-01\n  Ann\n    python / Basics\n"), qPrintable(text.out));
    QVERIFY(text.out.contains("\nlaptop-02\n  Ann\n    python / Basics\n"));
    QVERIFY(text.out.contains("\n" + dataRootName + "\n  Ann\n"));
    const QString summary = text.out.mid(text.out.indexOf("\nall laptops\n") + 1);
    // The same name on three sources is three learners, in laptop order.
    const QStringList ann = summary.split('\n').filter(QRegularExpression("^  Ann \\("));
    // The data root is given last but listed first, so the lines do not follow the argument order,
    // and its folder name has to sort before "laptop-01". Ann's 5 classes are three bubble and two
    // slides. Finishing Second on laptop-02 raises 1 finished to 2, but started stays 3, because
    // its quiz had already started that class.
    QCOMPARE(ann, (QStringList{
                      QString("  Ann (%1): 1 of 5 classes finished, 3 started, 3 of 4 quizzes "
                              "answered").arg(dataRootName),
                      "  Ann (laptop-01): 1 of 5 classes finished, 3 started, 3 of 4 quizzes "
                      "answered",
                      "  Ann (laptop-02): 2 of 5 classes finished, 3 started, 3 of 4 quizzes "
                      "answered"}));
    QVERIFY(summary.contains("\n  O'Brien, \"Bo\" (laptop-01): 1 of 5 classes finished, 1 started"));
    QVERIFY(!summary.contains("O'Brien, \"Bo\" (laptop-02)"));
    QCOMPARE(digest(one) + digest(two) + digest(bad), before);
}

// What a teacher sees of the page in a real browser: every learner by name
// (one named like a script as text), grouped by laptop, bars drawn.
void TestProgressReport::pageInABrowser()
{
    QTemporaryDir work;
    const QString profile = work.filePath("profile");
    if (chromium(profile).isEmpty())
        QSKIP("chromium is not installed (scripts/install-deps.sh installs it)");
    const QString script = "<script>document.body.textContent='owned'</script>";
    DatabaseFixture::registerLearner(API_MySQLite::storedForm(script));
    API_MySQLite db;
    // Ann now has two finished classes in the shared database, and both copies made below take
    // this over.
    QVERIFY(db.UpdateRecord(kSubject, "Ann", "Basics_Second_status", "1"));
    QVERIFY(db.UpdateRecord(kSubject, API_MySQLite::storedForm(script), "Basics_Second_status", "1"));

    // Two laptops holding these three learners (and the administrator) only.
    const QString first = work.filePath("laptop-01.db");
    const QString other = work.filePath("laptop-02.db");
    for (const QString &copy : {first, other}) {
        QVERIFY(QFile::copy(Settings::databasePath(), copy));
        const TestSupport::SqlFile file(copy);
        // Drops the learners added by the formula test. Binding the names as values spares any SQL
        // escaping of their quotes.
        QVERIFY(file.exec("DELETE FROM account WHERE user_name NOT IN (?, ?, ?, 'Boss')",
                          {"Ann", API_MySQLite::storedForm("O'Brien, \"Bo\""),
                           API_MySQLite::storedForm(script)}));
    }
    const QString page = work.filePath("class.html");
    // broken.db is never created. The tool has to report it and exit with 1, yet still write the
    // page for the other two, and the page itself must mention the source that failed.
    const TestSupport::ProgramRun written = tool({"report", first, other,
                                                  work.filePath("broken.db"), "--course",
                                                  TestSupport::dataRoot(), "--html", page});
    QCOMPARE(written.code, 1);
    QVERIFY(written.errors.contains("broken.db"));

    // Every call starts Chromium afresh on the same profile, with the extra options first and the
    // page's address last.
    auto run = [&](const QStringList &extra) {
        QStringList command = chromium(profile) + extra;
        command.append(QUrl::fromLocalFile(page).toString());
        return TestSupport::runProgram(command.takeFirst(), command, 120000);
    };
    // The DOM is dumped after loading, so a script in a learner's name would already have run and
    // replaced the body with "owned".
    const TestSupport::ProgramRun dom = run({"--dump-dom"});
    QVERIFY2(dom.code == 0, qPrintable(dom.errors));
    QCOMPARE(dom.out.count("<script"), 0);
    // Two matches are one per laptop, each as escaped text. The zero count above also means that
    // the page has no script of its own.
    QCOMPARE(dom.out.count("&lt;script&gt;document.body.textContent='owned'&lt;/script&gt;"), 2);
    QVERIFY(dom.out.contains("<h1>Class progress</h1>"));
    QVERIFY(dom.out.contains("broken"));
    const int firstAt = dom.out.indexOf("<h2>laptop-01</h2>");
    const int secondAt = dom.out.indexOf("<h2>laptop-02</h2>");
    QVERIFY(firstAt > 0 && secondAt > firstAt);
    // Learners in name order within a laptop.
    const QString firstLaptop = dom.out.mid(firstAt, secondAt - firstAt);
    QStringList shown;
    QRegularExpressionMatchIterator names =
        QRegularExpression("<h3>(.*?)</h3>").globalMatch(firstLaptop);
    // &amp; is decoded last; done earlier, a name holding the literal text "&lt;" would be written
    // "&amp;lt;" and end up as "<".
    while (names.hasNext())
        shown.append(names.next().captured(1).replace("&lt;", "<").replace("&gt;", ">").replace(
            "&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&"));
    QStringList sorted = shown;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    // Boss's account was kept in the copies, so a size of 3 also shows that the administrator is
    // left out of the page.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown, sorted);
    QVERIFY(shown.contains("Ann") && shown.contains("O'Brien, \"Bo\"") && shown.contains(script));
    QVERIFY(firstLaptop.contains("Python Lessons · Python 课程"));
    // "In progress" here leaves out finished classes, unlike "started" in the text report. Ann has
    // three started classes, which the page gives as 2 finished and 1 in progress.
    QVERIFY(firstLaptop.contains("More Things — 0 of 1 classes finished, 0 in progress"));
    // Ann: 2 of 5 finished and 1 more started, so her bar is 40 % and 20 % filled.
    QVERIFY(firstLaptop.contains("aria-label=\"2 of 5 finished, 1 in progress\"><span "
                                 "class=\"done\" style=\"width:40.00%\"></span><span "
                                 "class=\"begun\" style=\"width:20.00%\">"));

    // Printed, it takes A4 pages (595 x 842 points).
    const QString pdf = work.filePath("class.pdf");
    const TestSupport::ProgramRun printed = run({"--no-pdf-header-footer", "--print-to-pdf=" + pdf});
    QVERIFY2(printed.code == 0, qPrintable(printed.errors));
    const QByteArray printout = TestSupport::readAll(pdf);
    QVERIFY(printout.startsWith("%PDF"));
    // A4 is 595.28 by 841.89 points; the width may also be 594 and a fraction to allow for
    // rounding. Letter, at 612 by 792, does not match.
    const QRegularExpression a4("/MediaBox \\[0 0 59[45]\\.\\d+ 841\\.\\d+\\]");
    // Chromium's own default would be Letter.
    QVERIFY(QString::fromLatin1(printout.constData(), printout.size()).contains(a4));

    // One wide and one narrow window, the second about the size of a phone. The width in the file
    // name keeps the two pictures apart.
    for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
        const QString shot = work.filePath(QStringLiteral("shot-%1.png").arg(size.width()));
        const TestSupport::ProgramRun taken =
            run({"--screenshot=" + shot,
                 QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height())});
        QVERIFY2(taken.code == 0, qPrintable(taken.errors));
        const QImage image(shot);
        // An unreadable or missing screenshot gives a null image of size 0 by 0, so it fails here
        // before any pixel is read.
        QCOMPARE(image.size(), size);
        // The finished colour fills bars; the page is no blank.
        int finished = 0;
        for (int y = 0; y < image.height(); ++y) {
            // Each channel may differ by up to 7, so red 20 to 34, green 115 to 129 and blue 51 to
            // 65 count as the bar colour. More than 200 such pixels are required, so a few stray
            // ones are not enough.
            for (int x = 0; x < image.width(); ++x)
                finished += qAbs(image.pixelColor(x, y).red() - 0x1b) < 8
                                    && qAbs(image.pixelColor(x, y).green() - 0x7a) < 8
                                    && qAbs(image.pixelColor(x, y).blue() - 0x3a) < 8
                                ? 1
                                : 0;
        }
        QVERIFY2(finished > 200, qPrintable(QString::number(finished)));
    }
}

// The Q_OBJECT class is declared in a .cpp, so its moc file has to be included here, after the
// class.
VERODESK_TEST_MAIN(TestProgressReport)
#include "tst_progressreport.moc"
