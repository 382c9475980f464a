/*
 * Runs the course tool as a separate process and checks what it writes with the program's own
 * readers. initTestCase writes one sample course into a temporary folder, which the sample tests
 * then walk from subject to part to class; the cipher tests keep to a second folder. Catalogues
 * and deciphering go through API_MyAPI and lessons through LessonMarkup, so the sample passes if
 * the program itself can read it. Several tests also demand that the sample contains special
 * cases, such as a part with slides but no lessons.
 */
#include "app/API_MyAPIs.h"
#include "app/Settings.h"
#include "bubble/LessonMarkup.h"
#include "course/CourseStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

using Run = TestSupport::ProgramRun;
using TestSupport::readAll;

// The exit codes expected below are 0 for success, 1 for a file that is missing, 2 for wrong
// arguments and 3 for a target that exists and was not forced.
Run tool(const QStringList &arguments)
{
    return TestSupport::runProgram(QStringLiteral(VERODESK_COURSE_TOOL), arguments);
}

// DocDecrypt returns the path of the deciphered copy, which is loaded from there. If that fails
// the image is null and its size is 0 x 0, so callers test isNull() or the size.
QImage decipheredImage(API_MyAPI &api, const QString &source)
{
    return QImage(api.DocDecrypt(source));
}

} // namespace

class TestCourseTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void encipherDecipherRoundTrip();
    void refusesToOverwrite_data();
    void refusesToOverwrite();
    void wrongUse_data();
    void wrongUse();

    void sampleFolders();
    void sampleCatalogues();
    void sampleSlides();
    void sampleLessons();
    void sampleRefusesToOverwrite();

private:
    // Has no trailing slash; callers add their own.
    QString courseDir() const { return m_sample.filePath("course/en"); }

    // Shared by all sample tests, so a test that changes a file here must put it back.
    QTemporaryDir m_sample;
    QTemporaryDir m_work;
};

// Qt Test runs no test function when this one fails, so the others may take the sample for
// granted.
void TestCourseTool::initTestCase()
{
    QVERIFY(m_sample.isValid() && m_work.isValid());
    const Run run = tool({"sample", m_sample.path(), "--force"});
    QVERIFY2(run.code == 0, qPrintable(run.errors));
}

void TestCourseTool::encipherDecipherRoundTrip()
{
    // Since 7 is odd, the first 256 values of i * 7 modulo 256 cover each byte value once, zero
    // and line ends included; i = 37 gives 259, stored as 3. Text handling anywhere on the way
    // would show.
    QByteArray plain;
    for (int i = 0; i < 300; ++i)
        plain.append(char(i * 7));
    const QString file = m_work.filePath("round/notes.txt");
    QVERIFY(TestSupport::writeFile(file, plain));

    QCOMPARE(tool({"encipher", file}).code, 0);
    const QByteArray et = readAll(file + ".et");
    // The cipher adds no header or padding: byte i of the result is byte i of the source XORed
    // with the one-byte key.
    QCOMPARE(et.size(), plain.size());
    for (int i = 0; i < plain.size(); ++i)
        QCOMPARE(char(et.at(i) ^ Settings::documentKey()), plain.at(i));

    // Deciphered elsewhere, the program's own deciphering agrees.
    QVERIFY(QDir().mkpath(m_work.filePath("other")));
    // The plain notes.txt still lies beside the first .et file, where deciphering would be refused
    // with code 3. In a folder of its own the result can also only come from the .et file.
    const QString copy = m_work.filePath("other/notes.txt.et");
    QVERIFY(QFile::copy(file + ".et", copy));
    QCOMPARE(tool({"decipher", copy}).code, 0);
    QCOMPARE(readAll(m_work.filePath("other/notes.txt")), plain);
    API_MyAPI api;
    QCOMPARE(readAll(api.DocDecrypt(copy)), plain);
}

// The target name is the source name with ".et" added or taken off.
void TestCourseTool::refusesToOverwrite_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("encipher") << "encipher" << "a.txt" << "a.txt.et";
    QTest::newRow("decipher") << "decipher" << "b.png.et" << "b.png";
}

void TestCourseTool::refusesToOverwrite()
{
    QFETCH(QString, command);
    QFETCH(QString, source);
    QFETCH(QString, target);
    // One folder per command, so the two rows do not meet each other's files.
    const QString dir = m_work.filePath("overwrite-" + command + "/");
    QVERIFY(TestSupport::writeFile(dir + source, "new content"));
    QVERIFY(TestSupport::writeFile(dir + target, "keep me"));

    const Run refused = tool({command, dir + source});
    QCOMPARE(refused.code, 3);
    QVERIFY2(refused.errors.contains("--force"), qPrintable(refused.errors));
    // A refusal must leave the existing target byte for byte as it was, not emptied or half
    // written.
    QCOMPARE(readAll(dir + target), QByteArray("keep me"));

    QCOMPARE(tool({command, dir + source, "--force"}).code, 0);
    QByteArray expected;
    // XOR with the same key undoes itself, so this one call gives the expected bytes for
    // enciphering and deciphering alike.
    API_MyAPI::XorEncryAndDecry("new content", expected, Settings::documentKey());
    QCOMPARE(readAll(dir + target), expected);

    // What only its owner could read stays so.
    QVERIFY(QFile::setPermissions(dir + source, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The target already exists from the forced run above, so overwriting must also carry over the
    // source's narrower permissions.
    QCOMPARE(tool({command, dir + source, "--force"}).code, 0);
    // Masks out all but the read bits of group and others; an empty result means neither may read
    // the target.
    QCOMPARE(QFileInfo(dir + target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

void TestCourseTool::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::newRow("nothing") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"shred", "x"} << 2;
    // plain.txt does not exist either, yet the code is 2 and not 1: the name is judged before the
    // file is looked for.
    QTest::newRow("decipher without .et") << QStringList{"decipher", "plain.txt"} << 2;
    QTest::newRow("missing file") << QStringList{"encipher", "/nonexistent/x.txt"} << 1;
    QTest::newRow("missing .et file") << QStringList{"decipher", "/nonexistent/x.txt.et"} << 1;
}

void TestCourseTool::wrongUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    const Run run = tool(arguments);
    QCOMPARE(run.code, code);
    QVERIFY(!run.errors.isEmpty());
}

void TestCourseTool::sampleFolders()
{
    for (const char *dir : {"sqlite", "update", "course/.temp"}) {
        // Checked before emptiness, because a folder that does not exist has no entries either.
        QVERIFY2(QFileInfo(m_sample.filePath(dir)).isDir(), dir);
        QVERIFY2(QDir(m_sample.filePath(dir)).isEmpty(QDir::AllEntries | QDir::Hidden
                                                        | QDir::NoDotAndDotDot),
                 dir);
    }
    for (const char *page : {"1.png", "2.png", "3.png"}) {
        const QImage picture(m_sample.filePath(QStringLiteral("novice_tutorial/") + page));
        // A missing or unreadable picture is null and fails here by its size.
        QCOMPARE(picture.size(), QSize(1920, 1080));
    }
}

void TestCourseTool::sampleCatalogues()
{
    API_MyAPI api;
    // A set, so the order in which the folders are listed does not matter.
    QSet<QString> subjects;
    for (const QString &s : QDir(courseDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        subjects.insert(s);
    QCOMPARE(subjects, (QSet<QString>{"python", "quorvale"}));

    // These gather over all subjects and are checked after the walk: no single part has to show a
    // special case, but the sample as a whole must.
    int largestPart = 0;
    bool underscore = false;
    bool oneTreeOnly = false;
    bool slideOnlyPart = false;
    for (const QString &subject : subjects) {
        const QString subjectDir = courseDir() + '/' + subject;
        const QStringList parts = api.GetCatalog(subjectDir, "catalog");
        QVERIFY2(parts.size() >= 4, qPrintable(subject));
        for (const QString &part : parts) {
            const QString partDir = subjectDir + '/' + part;
            QCOMPARE(QImage(partDir + "/icon/icon.png").size(), QSize(480, 780));
            QCOMPARE(QImage(partDir + "/icon/icon_hover.png").size(), QSize(480, 780));
            const QStringList text = api.GetCatalog(partDir + "/Text", "Text");
            const QStringList slides = api.GetCatalog(partDir + "/PPT", "PPT");
            QVERIFY2(!slides.isEmpty(), qPrintable(partDir));
            slideOnlyPart |= !QFileInfo::exists(partDir + "/Text/catalog.txt");
            // Takes the longer of the two lists: 3 lessons and 10 slide classes count as 10.
            largestPart = qMax(largestPart, int(qMax(text.size(), slides.size())));
            for (const QString &c : text) {
                const QString dir = partDir + "/Text/" + c;
                // The class name is both folder and file name: class X has Text/X/X.txt.et and
                // Text/X/icon/X.png.et.
                QVERIFY2(QFileInfo(dir + '/' + c + ".txt.et").isFile(), qPrintable(dir));
                QVERIFY2(!decipheredImage(api, dir + "/icon/" + c + ".png.et").isNull(),
                         qPrintable(dir));
                underscore |= c.contains('_');
                // Set by a class with a lesson but no slides; the slide loop below sets it for the
                // reverse case, and either is enough.
                oneTreeOnly |= !slides.contains(c);
            }
            for (const QString &c : slides) {
                const QString dir = partDir + "/PPT/" + c;
                QVERIFY2(!decipheredImage(api, dir + "/icon/" + c + ".png.et").isNull(),
                         qPrintable(dir));
                oneTreeOnly |= !text.contains(c);
            }
        }
    }
    QVERIFY(largestPart >= 10);
    QVERIFY(underscore);
    QVERIFY(oneTreeOnly);
    QVERIFY(slideOnlyPart);
}

void TestCourseTool::sampleSlides()
{
    API_MyAPI api;
    int longest = 0;
    int partners = 0;
    QDirIterator it(courseDir(), {"catalog.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString catalogue = it.next();
        // Subjects and Text folders have a catalog.txt too; only those directly in a PPT folder
        // list slide classes.
        if (!catalogue.endsWith("/PPT/catalog.txt"))
            continue;
        const QString pptDir = QFileInfo(catalogue).absolutePath();
        for (const QString &c : api.GetCatalog(pptDir, "PPT")) {
            const QString dir = pptDir + '/' + c + '/';
            // The check below includes the dot after the number, so a name beginning with 10
            // cannot pass for slide 1.
            const QStringList slides = API_MyAPI::GetSlideList(dir);
            QVERIFY2(!slides.isEmpty(), qPrintable(dir));
            longest = qMax(longest, int(slides.size()));
            // Numbered 1..n in showing order.
            for (int i = 0; i < slides.size(); ++i)
                QVERIFY2(slides.at(i).startsWith(QStringLiteral("幻灯片") + QString::number(i + 1)
                                                 + '.'),
                         qPrintable(dir + slides.at(i)));
            for (const QString &slide : slides) {
                QCOMPARE(decipheredImage(api, dir + slide).size(), QSize(1280, 720));
                // An animation is optional for a slide, but one that exists must be a GIF with
                // more than one frame.
                const QString partner = API_MyAPI::GetAnimationPartnerPath(dir + slide);
                if (QFileInfo::exists(partner)) {
                    ++partners;
                    QImageReader reader(partner);
                    QCOMPARE(reader.format(), QByteArray("gif"));
                    QVERIFY(reader.imageCount() > 1);
                }
            }
        }
    }
    // Beyond ten slides, sorting by name (1, 10, 2) differs from sorting by number, so a deck this
    // long is needed for the order check to tell them apart.
    QVERIFY(longest > 10);
    // Without at least one partner, the GIF checks above would have passed by not running.
    QVERIFY(partners > 0);
}

void TestCourseTool::sampleLessons()
{
    API_MyAPI api;
    QSet<int> kinds;
    int quizzesWithAnimation = 0;
    bool spaceMarker = false;
    QDirIterator it(courseDir(), {"*.txt.et"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString folder = QFileInfo(source).absolutePath();
        // The reverse of sampleCatalogues: for Text/X/X.txt.et, X must be listed in the catalogue
        // of Text, so no lesson lies there unlisted.
        QVERIFY2(api.GetCatalog(QFileInfo(folder).absolutePath(), "Text")
                     .contains(QFileInfo(folder).fileName()),
                 qPrintable(source));
        const QString document = API_MyAPI::ReadFileContent(api.DocDecrypt(source));
        // Looked for in the whole document, before it is split into items.
        spaceMarker |= document.contains("***");
        const QStringList items = LessonMarkup::splitItems(document);
        QVERIFY2(items.size() >= 3, qPrintable(source));
        // Starts again for each lesson: ids must be above 0 and rise strictly, so 1, 2, 5 passes
        // and 2, 2 fails.
        int lastQuiz = 0;
        for (const QString &item : items) {
            // convertItem rewrites its argument, so it gets a copy; the untouched item serves the
            // messages and the check of the quiz's own text.
            QString converted = item;
            const BubbleKind kind = LessonMarkup::convertItem(converted, "Nunito");
            const QString where = source + ": " + item.left(40);
            QVERIFY2(kind != BubbleKind::None, qPrintable(where));
            kinds.insert(int(kind));
            // After conversion, a picture or GIF item holds a file name, looked up in the lesson's
            // picture or gif folder.
            if (kind == BubbleKind::Picture)
                QVERIFY2(!QImage(folder + "/picture/" + converted).isNull(), qPrintable(where));
            if (kind == BubbleKind::Gif) {
                QImageReader reader(folder + "/gif/" + converted);
                QVERIFY2(reader.canRead() && reader.imageCount() > 1, qPrintable(where));
            }
            if (kind != BubbleKind::Quiz)
                continue;
            QVERIFY2(item.contains(QStringLiteral("．")), qPrintable(where));
            const LessonMarkup::QuizContent quiz = LessonMarkup::parseQuiz(converted, "Nunito");
            QVERIFY2(quiz.questionId > lastQuiz, qPrintable(where));
            lastQuiz = quiz.questionId;
            QVERIFY2(quiz.optionCount >= 2, qPrintable(where));
            // The labels depend on the number of options, so an answer beyond the last option
            // fails.
            QVERIFY2(LessonMarkup::optionLabels(quiz.optionCount).contains(quiz.answer),
                     qPrintable(where));
            QVERIFY2(!quiz.description.isEmpty() && !quiz.analysis.isEmpty(), qPrintable(where));
            // One option line per option.
            QCOMPARE(quiz.description.count(".&nbsp;"), int(quiz.optionCount));
            const QStringList animations = LessonMarkup::gifNames(quiz.description);
            for (const QString &name : animations) {
                // Animations within a quiz are looked up in picture, unlike GIF items, which come
                // from gif.
                QImageReader reader(folder + "/picture/" + name);
                QVERIFY2(reader.canRead() && reader.imageCount() > 1, qPrintable(where));
            }
            // Counts quizzes, not animations: a quiz with two of them adds one.
            quizzesWithAnimation += animations.isEmpty() ? 0 : 1;
        }
    }
    QSet<int> all;
    for (BubbleKind k : {BubbleKind::Text, BubbleKind::Quiz, BubbleKind::Picture, BubbleKind::Gif,
                         BubbleKind::Video, BubbleKind::Heading1, BubbleKind::Heading2,
                         BubbleKind::Code})
        all.insert(int(k));
    // Equality works both ways: each of the eight kinds occurs somewhere in the sample, and no
    // other kind does.
    QCOMPARE(kinds, all);
    QVERIFY(quizzesWithAnimation > 0);
    QVERIFY(spaceMarker);
}

// Uses a changed catalogue as the sign: if the tool wrote any of the sample's own text over it,
// "changed" would be gone.
void TestCourseTool::sampleRefusesToOverwrite()
{
    const QString catalogue = courseDir() + "/python/catalog.txt";
    const QByteArray before = readAll(catalogue);
    QVERIFY(TestSupport::writeFile(catalogue, "changed\n"));
    QCOMPARE(tool({"sample", m_sample.path()}).code, 3);
    QCOMPARE(readAll(catalogue), QByteArray("changed\n"));
    // Restores the catalogue, since the sample folder is shared by the other tests.
    QVERIFY(TestSupport::writeFile(catalogue, before));
}

VERODESK_TEST_MAIN(TestCourseTool)
#include "tst_coursetool.moc"
