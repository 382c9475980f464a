/*
 * Runs the course tool as a separate program on course trees in temporary folders and compares its
 * exit code, its output and the files it writes with what is expected; some checks also call the
 * library directly. One sample tree, written by the tool and then deciphered, is prepared before
 * the other tests and shared by them. Tests that need a damaged tree copy the shared one first and
 * spoil the copy, so a fault cannot leak into the next test. Data tables name the damage and the
 * message pattern, and one test body takes each row through build, forced build and check.
 */
#include "app/Settings.h"
#include "course/CourseBuild.h"
#include "course/CourseCheck.h"
#include "course/CourseStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using Run = TestSupport::ProgramRun;
using TestSupport::readAll;

// Runs the tool to its end and gives back exit code, normal output and error output. The tests
// below expect 0 for success or warnings only, 1 for errors found or a destination inside the
// source, 2 for a root that cannot be read and 3 for a destination that already exists.
Run tool(const QStringList &arguments)
{
    return TestSupport::runProgram(QStringLiteral(VERODESK_COURSE_TOOL), arguments);
}

// Relative path -> bytes of every file below root.
QMap<QString, QByteArray> files(const QString &root)
{
    QMap<QString, QByteArray> map;
    // Hidden files are included so that a leftover with a leading dot also shows up in a
    // comparison. Folders are not collected, so an empty folder goes unnoticed here.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The + 1 drops the slash after root, so root must come without a trailing one: with root
        // "/t/a", the path "/t/a/en/x.txt" gets the key "en/x.txt". Relative keys are what make
        // two trees at different places comparable.
        map.insert(path.mid(root.size() + 1), readAll(path));
    }
    return map;
}

// Copies a tree; with decipher, every ".et" file goes in plain, without ".et".
bool copyTree(const QString &from, const QString &to, bool decipher)
{
    // Folders are iterated as well as files, so empty folders survive the copy. Links to folders
    // are not descended into, as FollowSymlinks is not set.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        // path.mid keeps the leading slash, so the two parts join without adding one: from "/t/a"
        // to "/t/b", "/t/a/en/x" becomes "/t/b/en/x".
        QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        QByteArray bytes = readAll(path);
        // Folders have already been skipped above, so a folder whose name ends in ".et" keeps its
        // name. Without decipher the bytes and the ".et" name are copied as they are.
        if (decipher && target.endsWith(".et")) {
            target.chop(3);
            QByteArray plain;
            // XOR with the same key is its own inverse, so the call that deciphers here can also
            // encipher, as onlyRegularFilesInside does with its secret.
            CourseStore::xorBytes(bytes, plain, Settings::documentKey());
            bytes = plain;
        }
        if (!TestSupport::writeFile(target, bytes))
            return false;
    }
    return true;
}

// One change to a tree: "write", "append", "remove" or "mkdir" with a path;
// "copy" and "move" with a second path in content.
struct Change {
    // Both path and, for "copy" and "move", content are relative to the root given to apply(). For
    // the other operations content is the raw bytes to write, or is ignored.
    QString op;
    QString path;
    QByteArray content;
};
using Changes = QList<Change>;

// Applies the changes in list order and stops at the first failure, leaving the earlier ones in
// place. Later changes may rely on earlier ones, such as renaming a file inside a folder just
// copied.
bool apply(const QString &root, const Changes &changes)
{
    for (const Change &c : changes) {
        const QString path = root + '/' + c.path;
        bool ok = true;
        // "append" demands an existing file, so a mistyped path in a row fails instead of creating
        // a new file. "remove" takes a whole folder with its contents, and "mkdir" also succeeds
        // when the folder exists. An unknown operation counts as a failure.
        if (c.op == "write")
            ok = TestSupport::writeFile(path, c.content);
        else if (c.op == "append")
            ok = QFileInfo(path).isFile() && TestSupport::writeFile(path, readAll(path) + c.content);
        else if (c.op == "remove")
            ok = QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
        else if (c.op == "mkdir")
            ok = QDir().mkpath(path);
        else if (c.op == "copy")
            ok = copyTree(path, root + '/' + QString::fromUtf8(c.content), false);
        else if (c.op == "move")
            ok = QDir().rename(path, root + '/' + QString::fromUtf8(c.content));
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

// Paths in the deciphered source tree, relative to its root. In a built or installed tree the
// lesson carries an extra ".et", which the tests add themselves.
const QString kLesson = QStringLiteral("en/python/Loops/Text/Why_Loops/Why_Loops.txt");
const QString kSlides = QStringLiteral("en/python/Loops/PPT/The_for_Loop");

// Builds one quiz item to append to a lesson. options must end with a line break because the
// closing "#>" follows it directly, and extra lands inside the question text after "Pick one".
QByteArray quizItem(const QByteArray &header, const QByteArray &options, const QByteArray &answer,
                    bool analysis = true, const QByteArray &extra = {})
{
    // The text starts with "*>", which closes the item before it, and leaves its own item open.
    // Rows that append other items to the lesson use the same form.
    QByteArray item = "\r\n*>\r\n<*qa" + header + "\r\n<#descpt\r\nPick one" + extra + "\r\n"
                      + options + "#>\r\n<#answer\r\n" + answer + "\r\n#>";
    if (analysis)
        item += "\r\n<#analysis\r\nBecause.\r\n#>";
    return item;
}

// Two options, A and B, matching a header with "_num@2". The mark after each letter is a
// full-width dot outside ASCII, hence the conversion to UTF-8.
const QByteArray kTwoOptions = QStringLiteral("A．yes\r\nB．no\r\n").toUtf8();

} // namespace

// Lets QTest::addColumn and QFETCH carry a list of changes inside a QVariant. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Changes)

class TestCourseCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sampleIsClean();
    void brokenTree_data();
    void brokenTree();
    void buildGivesBackTheSource();
    void buildKeepsAnExistingDest();
    void buildRefusesDestInsideSource();
    void unreadableRoot();
    void onlyRegularFilesInside_data();
    void onlyRegularFilesInside();
    void buildKeepsPermissions();
    void checkEscapesControlCharacters();
    void enciphered_data();
    void enciphered();

private:
    // Shared by all tests of the run and removed with the object. Tests put their own output under
    // separate names in it, or use a QTemporaryDir of their own.
    QTemporaryDir m_dir;
    // The tree lies in a "course" folder below this root, so check reports its paths as
    // "course/en/...". m_plain is the tree itself, and paths in it start at "en/".
    QString m_sample; // a data root written by the tool
    QString m_plain;  // its course tree with every ".et" file deciphered
};

// Qt Test runs this before the other slots and skips them if it fails, so they can rely on both
// trees being there.
void TestCourseCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sample = m_dir.filePath("sample");
    const Run run = tool({"sample", m_sample});
    QVERIFY2(run.code == 0, qPrintable(run.errors));
    m_plain = m_dir.filePath("plain");
    QVERIFY(copyTree(m_sample + "/course", m_plain, true));
    // Rows of brokenTree replace, extend or delete these files by name. Checking them here makes a
    // changed sample fail at once, not as a puzzling mismatch in some row.
    QVERIFY(QFileInfo(m_plain + '/' + kLesson).isFile());
    QVERIFY(QFileInfo(m_plain + '/' + kSlides + "/幻灯片3.JPG").isFile());
}

// The baseline for the other tests: with no finding in the undamaged tree, a finding elsewhere
// comes from the damage. The installed layout is checked through the tool and the source layout
// through the library.
void TestCourseCheck::sampleIsClean()
{
    const Run run = tool({"check", m_sample});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QString("0 errors, 0 warnings\n"));
    const CourseCheck::Result plain =
        CourseCheck::check(m_plain, CourseCheck::Layout::Source, Settings::documentKey());
    QVERIFY(plain.readable);
    QCOMPARE(plain.lines(), QStringList{"0 errors, 0 warnings"});
}

// Each row gives the damage, where it must be reported and how heavily. problem is a regular
// expression, so literal dots or stars that matter are escaped, while path is plain text that
// brokenTree escapes itself.
void TestCourseCheck::brokenTree_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QString>("path");  // relative to the source tree
    QTest::addColumn<bool>("deciphered"); // the built tree names it with ".et"
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("problem"); // pattern found in the text after "PATH: "

    const QString parts = "en/python/catalog.txt";
    const QString loopsText = "en/python/Loops/Text/catalog.txt";
    const QString loopsSlides = "en/python/Loops/PPT/catalog.txt";
    QTest::newRow("listed part without folder")
        << Changes{{"append", parts, "No_Such_Part\n"}} << parts << false << true
        << "lists \"No_Such_Part\", which has no folder";
    QTest::newRow("folder nobody lists")
        << Changes{{"mkdir", "en/python/Loops/Text/Spare", {}}} << "en/python/Loops/Text/Spare"
        << false << false << "no catalogue lists this folder";
    QTest::newRow("dot dot line") << Changes{{"append", loopsText, "..\n"}} << loopsText << false
                                  << true << "line \\d+: \"\\.\\.\" is not a plain folder name";
    QTest::newRow("slash line") << Changes{{"append", parts, "Loops/Text\n"}} << parts << false
                                << true << "\"Loops/Text\" is not a plain folder name";
    QTest::newRow("backslash line") << Changes{{"append", parts, "a\\b\n"}} << parts << false
                                    << true << "is not a plain folder name";
    // The catalogue is rewritten with its third line empty, and lines are counted from 1. A
    // trailing line break at the end of the file is not what this row is about.
    QTest::newRow("empty line in the middle")
        << Changes{{"write", parts,
                    "Hello_Python\nVariables_and_Numbers\n\nLoops\nMaking_Decisions\nFunctions\n"}}
        << parts << false << true << "line 3: empty line in the middle";
    // The folder names differ, but both give the column part "The_for_Loop". The introduction
    // picture bears the name of its class, so it is renamed in the copy; otherwise the row would
    // also cause a missing picture warning.
    QTest::newRow("classes sharing columns")
        << Changes{{"copy", kSlides, "en/python/Loops/PPT/The.for.Loop"},
                   {"move", "en/python/Loops/PPT/The.for.Loop/icon/The_for_Loop.png",
                    "en/python/Loops/PPT/The.for.Loop/icon/The.for.Loop.png"},
                   {"append", loopsSlides, "The.for.Loop\n"}}
        << loopsSlides << false << true
        << "class \"The.for.Loop\" of part \"Loops\" has the same database column "
           "\"_Loops_The_for_Loop_status\" as class \"The_for_Loop\"";
    // Neither folder is added to a catalogue, so the clash has to be found among unlisted parts
    // too. The error is reported at "Loop_s" and names "Loop.s" as the other part.
    QTest::newRow("parts sharing a column")
        << Changes{{"mkdir", "en/python/Loop.s", {}}, {"mkdir", "en/python/Loop_s", {}}}
        << "en/python/Loop_s" << false << true
        << "has the same database column \"_Loop_s_mode\" as part \"Loop\\.s\"";
    Changes manyParts;
    // Makes folders "aa0000" to "aa1998", padded to four digits. The 1999 extra parts stay just
    // under 2000 in number, so it takes the columns of the sample's own parts and classes to pass
    // the limit.
    for (int i = 0; i < 1999; ++i)
        manyParts.append({"mkdir", QString("en/python/aa%1").arg(i, 4, 10, QChar('0')), {}});
    QTest::newRow("column limit")
        << manyParts << "en/python" << false << true
        << "table \"python\" passes SQLite's 2000-column limit: progress of class "
           "\"Your_First_Program\" of part \"Hello_Python\" and the classes after it";
    QTest::newRow("lesson missing") << Changes{{"remove", kLesson, {}}} << kLesson << true << true
                                    << "missing lesson document";
    // The bytes are not valid UTF-8: C3 opens a two-byte sequence that 28 cannot continue, and FF
    // never occurs in it. The pattern allows two wordings because the same row is matched against
    // the output of build and of check.
    QTest::newRow("lesson not text")
        << Changes{{"write", kLesson, "<*text\r\n\xc3\x28\xff\r\n*>"}} << kLesson << true << true
        << "cannot be (deciphered to|read as) text";
    QTest::newRow("lesson without items")
        << Changes{{"write", kLesson, "Just words, no tags.\r\n"}} << kLesson << true << true
        << "has no items";
    QTest::newRow("unknown tag") << Changes{{"append", kLesson, "\r\n*>\r\n<*txet\r\nHello"}}
                                 << kLesson << true << true << "item \\d+: unknown tag \"<\\*txet\"";
    // The first of the two added items is followed by a new "<*text" with no "*>" between them,
    // which is the fault the row looks for.
    QTest::newRow("item without its end")
        << Changes{{"append", kLesson, "\r\n*>\r\n<*text\r\nFirst\r\n<*text\r\nSecond"}}
        << kLesson << true << true << "item \\d+ has no end";
    QTest::newRow("quiz header") << Changes{{"append", kLesson, quizItem("_id@x_num@2", kTwoOptions, "A")}}
                                 << kLesson << true << true << "quiz header is not";
    QTest::newRow("quiz without options")
        << Changes{{"append", kLesson, quizItem("_id@250_num@0", kTwoOptions, "A")}} << kLesson
        << true << true << "option count 0 is not 1 to 26";
    // "_num@3" promises the options A, B and C, but the question text holds only A and B, so C is
    // the one reported.
    QTest::newRow("quiz option not written")
        << Changes{{"append", kLesson, quizItem("_id@250_num@3", kTwoOptions, "A")}} << kLesson
        << true << true << "option C is not in the question";
    // "_num@2" allows the letters A and B, so the answer C falls just outside. The next row shows
    // that letter case counts as well: "b" is refused although B exists.
    QTest::newRow("quiz answer not an option")
        << Changes{{"append", kLesson, quizItem("_id@250_num@2", kTwoOptions, "C")}} << kLesson
        << true << true << "answer \"C\" is not one of the options A,B";
    QTest::newRow("quiz answer lower case")
        << Changes{{"append", kLesson, quizItem("_id@250_num@2", kTwoOptions, "b")}} << kLesson
        << true << true << "answer \"b\" is not one of the options";
    QTest::newRow("quiz without analysis")
        << Changes{{"append", kLesson, quizItem("_id@250_num@2", kTwoOptions, "A", false)}}
        << kLesson << true << true << "quiz has no <#analysis section";
    QTest::newRow("quiz animation missing")
        << Changes{{"append", kLesson,
                    quizItem("_id@250_num@2", kTwoOptions, "A", true,
                             "<a href='spin.gif'><img src='spin.gif'></a>")}}
        << kLesson << true << true << "\"spin.gif\" is missing from picture/";
    QTest::newRow("picture missing")
        << Changes{{"append", kLesson, "\r\n*>\r\n<*picture\r\nnot_there.png"}} << kLesson << true
        << true << "item \\d+: \"not_there.png\" is missing from picture/";
    QTest::newRow("picture outside the class")
        << Changes{{"append", kLesson, "\r\n*>\r\n<*picture\r\n../../x.png"}} << kLesson << true
        << true << "\"../../x.png\" leaves the picture folder";
    QTest::newRow("animation missing")
        << Changes{{"append", kLesson, "\r\n*>\r\n<*gif\r\nnot_there.gif"}} << kLesson << true
        << true << "\"not_there.gif\" is missing from gif/";
    // The order matters: the class folder is emptied by removing it, then its icon folder and
    // introduction picture are put back, so that the missing slides are the fault left to find.
    QTest::newRow("slide class without slides")
        << Changes{{"remove", kSlides, {}},
                   {"mkdir", kSlides + "/icon", {}},
                   {"write", kSlides + "/icon/The_for_Loop.png", "png"}}
        << kSlides << false << true << "has no slides";
    // With slide 3 gone the numbers run 1, 2, 4. This is a warning, so build still succeeds
    // without --force.
    QTest::newRow("slide numbers with a gap")
        << Changes{{"remove", kSlides + "/幻灯片3.JPG", {}}} << kSlides << false << false
        << "slide numbers jump from 2 to 4";
    QTest::newRow("partner without its slide")
        << Changes{{"write", kSlides + "/幻灯片99.gif", "GIF89a"}} << kSlides + "/幻灯片99.gif"
        << false << false << "animation partner without its slide";
    // The third column is true although the file is gone: the built tree reports the missing
    // picture under the enciphered name it would have, ending in ".et".
    QTest::newRow("introduction picture missing")
        << Changes{{"remove", kSlides + "/icon/The_for_Loop.png", {}}}
        << kSlides + "/icon/The_for_Loop.png" << true << false << "missing introduction picture";
    QTest::newRow("part icon missing")
        << Changes{{"remove", "en/python/Loops/icon/icon_hover.png", {}}}
        << "en/python/Loops/icon/icon_hover.png" << false << false << "missing part icon";
}

// Each broken source is refused by build (nothing written), built anyway with
// --force, and the built tree checked: the fault is found at its path, with
// its weight, errors listed before warnings.
void TestCourseCheck::brokenTree()
{
    QFETCH(Changes, changes);
    QFETCH(QString, path);
    QFETCH(bool, deciphered);
    QFETCH(bool, error);
    QFETCH(QString, problem);

    QTemporaryDir work;
    const QString source = work.filePath("source");
    const QString dest = work.filePath("out/course");
    QVERIFY(copyTree(m_plain, source, false));
    QVERIFY(apply(source, changes));

    const Run built = tool({"build", source, dest});
    const QRegularExpression sourceLine("^" + QRegularExpression::escape(path) + ": .*" + problem,
                                        QRegularExpression::MultilineOption);
    QVERIFY2(built.errors.contains(sourceLine), qPrintable(built.errors.left(3000)));
    if (error) {
        QCOMPARE(built.code, 1);
        QVERIFY(!QFileInfo::exists(dest));
        // The parent folder must hold nothing either, hidden entries included, so a refused build
        // leaves no half-written tree beside dest. The list is also empty if the folder was never
        // made.
        QCOMPARE(QDir(work.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden
                                                      | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(tool({"build", source, dest, "--force"}).code, 0);
    } else {
        QCOMPARE(built.code, 0);
    }
    // Both ways lead here, forced or not, and from this point a built tree has to exist.
    QVERIFY(QFileInfo(dest + "/en/python/catalog.txt").isFile());

    const QString builtPath = path + (deciphered ? ".et" : "");
    const Run checked = tool({"check", dest});
    QCOMPARE(checked.code, error ? 1 : 0);
    const QRegularExpression builtLine("^" + QRegularExpression::escape(builtPath) + ": .*" + problem,
                                       QRegularExpression::MultilineOption);
    QVERIFY2(checked.out.contains(builtLine), qPrintable(checked.out.left(3000)));

    // Checks the same tree again through the library, to compare the structured findings with the
    // lines the tool printed.
    const CourseCheck::Result result =
        CourseCheck::check(dest, CourseCheck::Layout::Installed, Settings::documentKey());
    bool found = false;
    QHash<QString, bool> weight;
    for (const CourseCheck::Problem &p : result.problems) {
        // Rebuilds the line as the tool prints it and remembers whether it is an error, so the
        // printed lines can be looked up by their text below.
        weight.insert(CourseCheck::escaped(p.path) + ": " + CourseCheck::escaped(p.text), p.error);
        // Compares the raw path, not the escaped one. Every finding that matches both path and
        // pattern must have the expected weight.
        if (p.path == builtPath && QRegularExpression(problem).match(p.text).hasMatch()) {
            found = true;
            QCOMPARE(p.error, error);
        }
    }
    QVERIFY(found);

    QStringList lines = checked.out.split('\n', Qt::SkipEmptyParts);
    // The last line holds the totals. Taking it off leaves one line for each finding, which the
    // next comparison relies on.
    QCOMPARE(lines.takeLast(),
             QString("%1 errors, %2 warnings").arg(result.errors()).arg(result.warnings()));
    QCOMPARE(lines.size(), result.problems.size());
    bool warningSeen = false;
    for (const QString &line : lines) {
        QVERIFY2(weight.contains(line), qPrintable(line));
        // Once a warning has been seen, a later error fails the test: error, error, warning
        // passes, while error, warning, error stops at the third line.
        QVERIFY2(!(warningSeen && weight.value(line)), qPrintable("error after a warning: " + line));
        warningSeen = warningSeen || !weight.value(line);
    }
}

void TestCourseCheck::buildGivesBackTheSource()
{
    const QString dest = m_dir.filePath("built/course");
    const Run built = tool({"build", m_plain, dest});
    QVERIFY2(built.code == 0, qPrintable(built.errors));

    // Built from the deciphered sample, it is the sample, byte for byte.
    const QMap<QString, QByteArray> sample = files(m_sample + "/course");
    const QMap<QString, QByteArray> rebuilt = files(dest);
    // Comparing the names first makes a missing or extra file show by its path; the comparison
    // after it covers the contents.
    QCOMPARE(rebuilt.keys(), sample.keys());
    QVERIFY(rebuilt == sample);
    // files() collects no folders, so this one needs a check of its own.
    QVERIFY(QFileInfo(dest + "/.temp").isDir());

    const Run checked = tool({"check", dest});
    QCOMPARE(checked.code, 0);
    QCOMPARE(checked.out, QString("0 errors, 0 warnings\n"));

    // The tool's own decipher gives back the author's file.
    const QString copy = m_dir.filePath("round/Why_Loops.txt.et");
    QVERIFY(QDir().mkpath(m_dir.filePath("round")));
    // The enciphered lesson is copied out first because decipher writes its result beside its
    // input, under the name without ".et".
    QVERIFY(QFile::copy(dest + '/' + kLesson + ".et", copy));
    QCOMPARE(tool({"decipher", copy}).code, 0);
    QCOMPARE(readAll(m_dir.filePath("round/Why_Loops.txt")), readAll(m_plain + '/' + kLesson));
}

void TestCourseCheck::buildKeepsAnExistingDest()
{
    QTemporaryDir work;
    const QString dest = work.filePath("course");
    QVERIFY(TestSupport::writeFile(dest + "/old.txt", "old"));

    // An existing destination has an exit code of its own, 3, apart from the 1 for a faulty
    // source, and the message must point to --force.
    const Run refused = tool({"build", m_plain, dest});
    QCOMPARE(refused.code, 3);
    QVERIFY2(refused.errors.contains("--force"), qPrintable(refused.errors));
    QCOMPARE(readAll(dest + "/old.txt"), QByteArray("old"));

    QCOMPARE(tool({"build", m_plain, dest, "--force"}).code, 0);
    // A forced build replaces the old tree and does not merge into it, so a file that is not in
    // the source disappears.
    QVERIFY(!QFileInfo::exists(dest + "/old.txt"));
    QVERIFY(QFileInfo(dest + '/' + kLesson + ".et").isFile());
    // Nothing of the old tree or of the writing is left beside it.
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"course"});
}

// Uses a copy of its own as source, because a build that wrote into the source would otherwise
// change the tree the other tests share.
void TestCourseCheck::buildRefusesDestInsideSource()
{
    QTemporaryDir work;
    const QString source = work.filePath("source");
    QVERIFY(copyTree(m_plain, source, false));
    const Run run = tool({"build", source, source + "/out"});
    QCOMPARE(run.code, 1);
    QVERIFY(!QFileInfo::exists(source + "/out"));
}

void TestCourseCheck::unreadableRoot()
{
    // A root that does not exist cannot be checked at all: code 2, a message on the error output
    // and nothing on the normal one. Findings, as in the second half, go to the normal output with
    // code 1.
    const Run missing = tool({"check", m_dir.filePath("nothing-here")});
    QCOMPARE(missing.code, 2);
    QVERIFY(missing.out.isEmpty());
    QVERIFY(!missing.errors.isEmpty());

    // A folder without any language tree is read, and that is an error.
    QVERIFY(QDir().mkpath(m_dir.filePath("empty-root/course")));
    const Run empty = tool({"check", m_dir.filePath("empty-root")});
    QCOMPARE(empty.code, 1);
    QCOMPARE(empty.out, QString("course: no language folder (en or zh)\n1 errors, 0 warnings\n"));
}

// How a file of the tree is made unsafe: "outside" links it to a secret
// beside the tree, "device" to /dev/zero, "inside" to a file of the tree.
void TestCourseCheck::onlyRegularFilesInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind"); // outside, device, fifo, large, inside
    QTest::addColumn<QString>("problem");
    QTest::newRow("notes linked out") << "en/python/Loops/Text/Why_Loops/notes.txt" << "outside"
                                      << "is a link out of the tree";
    QTest::newRow("lesson linked out") << kLesson << "outside" << "is a link out of the tree";
    QTest::newRow("catalogue linked to a device")
        << "en/python/catalog.txt" << "device" << "is a link out of the tree";
    QTest::newRow("FIFO") << "en/python/Loops/Text/Start_and_Stop/picture/pipe.png" << "fifo"
                          << "is not a regular file";
    QTest::newRow("file above the limit")
        << "en/python/Loops/Text/Start_and_Stop/picture/huge.png" << "large" << "is larger than 64 MiB";
    // The accepted case: an empty problem tells the test that build must succeed for this row.
    QTest::newRow("link inside the tree") << "en/python/Loops/Text/Why_Loops/same.txt" << "inside"
                                          << QString();
}

// Build refuses the tree naming the path, builds it with --force without
// reading what is unsafe, and check finds the same in an installed tree;
// nothing of the secret ever shows.
void TestCourseCheck::onlyRegularFilesInside()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir work;
    const QByteArray secret = "the-teacher's-secret-4711";
    QVERIFY(TestSupport::writeFile(work.filePath("secret"), secret));
    // Captures path by reference on purpose: path is changed further down, and the second call
    // then spoils the matching file in the installed tree.
    auto spoil = [&](const QString &root) {
        const QString file = root + '/' + path;
        // A link or FIFO cannot be created over an existing name. The result is ignored because
        // several rows name a file that is not there yet.
        QFile::remove(file);
        const QByteArray native = QFile::encodeName(file);
        if (kind == "outside")
            return QFile::link(work.filePath("secret"), file);
        // Reading /dev/zero never comes to an end, so a tool that followed this link would not get
        // past the file.
        if (kind == "device")
            return QFile::link("/dev/zero", file);
        if (kind == "inside")
            return QFile::link(root + "/en/python/catalog.txt", file);
        // Opening a FIFO for reading waits until someone opens it for writing. Nobody does here,
        // so a tool that opened it would hang.
        if (kind == "fifo")
            return ::mkfifo(native.constData(), 0644) == 0;
        // Sets the size to one byte above the limit without writing any data.
        QFile big(file);
        return big.open(QIODevice::WriteOnly) && big.resize(CourseCheck::kFileSizeLimit + 1);
    };

    const QString source = work.filePath("source");
    const QString dest = work.filePath("out/course");
    QVERIFY(copyTree(m_plain, source, false));
    QVERIFY(spoil(source));
    const QRegularExpression line("^" + QRegularExpression::escape(path) + ": " + problem,
                                  QRegularExpression::MultilineOption);
    const Run refused = tool({"build", source, dest});
    QVERIFY(!refused.errors.contains(secret));
    // The linked file has to arrive with the contents of its target. The return also keeps this
    // row from the installed part below, where the catalogue lies one level deeper than spoil()
    // expects.
    if (problem.isEmpty()) {
        QVERIFY2(refused.code == 0, qPrintable(refused.errors));
        QCOMPARE(readAll(dest + '/' + path), readAll(source + "/en/python/catalog.txt"));
        return;
    }
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.errors.contains(line), qPrintable(refused.errors.left(2000)));
    QVERIFY(!QFileInfo::exists(dest));

    const Run forced = tool({"build", source, dest, "--force"});
    QVERIFY2(forced.code == 0, qPrintable(forced.errors));
    // The refused file is left out of the forced build under both names it could have, plain and
    // with ".et".
    QVERIFY(!QFileInfo::exists(dest + '/' + path) && !QFileInfo::exists(dest + '/' + path + ".et"));
    QByteArray enciphered;
    // A linked lesson would be enciphered on its way into dest, where a search for the plain text
    // would miss it. So the enciphered form is searched for as well.
    CourseStore::xorBytes(secret, enciphered, Settings::documentKey());
    QDirIterator it(dest, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QVERIFY(QFileInfo(file).size() <= CourseCheck::kFileSizeLimit);
        const QByteArray bytes = readAll(file);
        QVERIFY2(!bytes.contains(secret) && !bytes.contains(enciphered), qPrintable(file));
    }

    // For the lesson the file to spoil is "Why_Loops.txt.et", since that is its name in an
    // installed tree; the catalogue, notes and lesson pictures keep theirs.
    const QString installedPath =
        path + (CourseBuild::isEnciphered(path) ? QStringLiteral(".et") : QString());
    const QString installed = work.filePath("installed");
    QVERIFY(copyTree(m_sample, installed, false));
    // The installed root has the tree below "course", so the prefix is needed both for spoil() and
    // for the path that check prints.
    path = "course/" + installedPath;
    QVERIFY(spoil(installed));
    const Run checked = tool({"check", installed});
    QCOMPARE(checked.code, 1);
    QVERIFY2(checked.out.contains(QRegularExpression("^" + QRegularExpression::escape(path) + ": "
                                                         + problem,
                                                     QRegularExpression::MultilineOption)),
             qPrintable(checked.out.left(2000)));
    QVERIFY(!checked.out.contains(secret));
}

// A file or folder only its owner could read stays so; the others keep
// their access.
void TestCourseCheck::buildKeepsPermissions()
{
    QTemporaryDir work;
    const QString source = work.filePath("source");
    const QString dest = work.filePath("out");
    QVERIFY(copyTree(m_plain, source, false));
    const QString privateNotes = "en/python/Loops/Text/Why_Loops/notes.txt";
    const QString privateFolder = "en/python/Loops/Text/Start_and_Stop/picture";
    QVERIFY(TestSupport::writeFile(source + '/' + privateNotes, "private"));
    // Modes are set explicitly, so the result does not depend on the umask under which the copy
    // was made. 0600, 0640, 0700 and 0750 all shut out other users, which a build that simply
    // created new files might not do.
    QVERIFY(::chmod(QFile::encodeName(source + '/' + privateNotes).constData(), 0600) == 0);
    QVERIFY(::chmod(QFile::encodeName(source + '/' + kLesson).constData(), 0640) == 0);
    QVERIFY(::chmod(QFile::encodeName(source + '/' + privateFolder).constData(), 0700) == 0);
    QVERIFY(::chmod(QFile::encodeName(source + "/en/python/catalog.txt").constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(source).constData(), 0750) == 0);
    const Run built = tool({"build", source, dest});
    QVERIFY2(built.code == 0, qPrintable(built.errors));

    auto mode = [](const QString &file) {
        struct stat st;
        // Keeps just the nine permission bits. A file that is missing gives -1, which equals none
        // of the expected modes.
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QCOMPARE(mode(dest + '/' + privateNotes), 0600);
    // The lesson is enciphered and renamed on the way, and still has to keep the mode of its
    // source file.
    QCOMPARE(mode(dest + '/' + kLesson + ".et"), 0640);
    QCOMPARE(mode(dest + '/' + privateFolder), 0700);
    QCOMPARE(mode(dest + "/en/python/catalog.txt"), 0644);
    QCOMPARE(mode(dest), 0750);
}

void TestCourseCheck::checkEscapesControlCharacters()
{
    QTemporaryDir work;
    const QString root = work.filePath("root");
    QVERIFY(copyTree(m_sample, root, false));
    // Printed raw, this folder name would break the line and make "en: forged" look like a finding
    // of its own. The expected output shows the line break and the tab as \n and \t within a
    // single line.
    const QString forged = "x\nen: forged\ty";
    QVERIFY(QDir().mkpath(root + "/course/en/python/" + forged));
    const Run checked = tool({"check", root});
    QCOMPARE(checked.code, 0);
    QCOMPARE(checked.out, QString("course/en/python/x\\nen: forged\\ty: no catalogue lists this "
                                  "folder\n0 errors, 1 warnings\n"));
}

// The rows are mere path strings and no such files are made, so the decision has to come from the
// path alone. "c/c.txt" is enciphered because the file bears the name of its class folder,
// "c/notes.txt" is not.
void TestCourseCheck::enciphered_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("enciphered");
    QTest::newRow("lesson") << "en/s/p/Text/c/c.txt" << true;
    QTest::newRow("other text") << "en/s/p/Text/c/notes.txt" << false;
    QTest::newRow("bubble introduction") << "en/s/p/Text/c/icon/c.png" << true;
    QTest::newRow("slide introduction") << "zh/s/p/PPT/c/icon/c.png" << true;
    QTest::newRow("other icon") << "en/s/p/PPT/c/icon/d.png" << false;
    QTest::newRow("slide") << "en/s/p/PPT/c/幻灯片1.JPG" << true;
    // A slide needs neither the prefix nor upper case: a number with a picture ending is enough.
    // The animation partner in the .gif row has a slide's name, yet stays plain.
    QTest::newRow("slide lower case") << "en/s/p/PPT/c/2.jpeg" << true;
    QTest::newRow("slide bmp") << "en/s/p/PPT/c/3.BMP" << true;
    QTest::newRow("partner") << "en/s/p/PPT/c/幻灯片1.gif" << false;
    QTest::newRow("lesson picture") << "en/s/p/Text/c/picture/a.png" << false;
    QTest::newRow("part icon") << "en/s/p/icon/icon.png" << false;
    QTest::newRow("catalogue") << "en/s/p/PPT/catalog.txt" << false;
    // The same kind of picture that would be left plain under picture/ is also left plain directly
    // in a Text class; slides are expected under PPT.
    QTest::newRow("picture in a bubble class") << "en/s/p/Text/c/a.png" << false;
}

void TestCourseCheck::enciphered()
{
    QFETCH(QString, path);
    QFETCH(bool, enciphered);
    QCOMPARE(CourseBuild::isEnciphered(path), enciphered);
}

VERODESK_TEST_MAIN(TestCourseCheck)
#include "tst_coursecheck.moc"
