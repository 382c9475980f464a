/*
 * Checks that stored enciphered course files still decipher to the plain bytes kept beside them,
 * once in process through DocDecrypt and once through the separate course tool. A second test
 * deciphers the lesson document, splits it into items and checks which bubble kinds they cover.
 * Both tests find their fixtures through the VERODESK_SOURCE_DIR environment variable, so it has
 * to be set before they run.
 */
#include "app/API_MyAPIs.h"
#include "bubble/LessonMarkup.h"

#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Enciphered once by the course tool, with their plain bytes beside them.
// Course trees in the field were written the same way: these files must
// decipher to the same bytes for as long as those trees are in use.
QString goldenDir()
{
    return qEnvironmentVariable("VERODESK_SOURCE_DIR") + QStringLiteral("/tests/fixtures/course/");
}

} // namespace

class TestGoldenCourse : public QObject
{
    Q_OBJECT

private slots:
    void decipher_data();
    void decipher();
    void lessonHoldsEveryItemKind();
};

void TestGoldenCourse::decipher_data()
{
    QTest::addColumn<QString>("plainName");
    QTest::addColumn<bool>("picture");
    QTest::newRow("lesson document") << QStringLiteral("lesson.txt") << false;
    QTest::newRow("slide") << QStringLiteral("1.PNG") << true;
    QTest::newRow("introduction picture") << QStringLiteral("Intro.png") << true;
}

void TestGoldenCourse::decipher()
{
    QFETCH(QString, plainName);
    QFETCH(bool, picture);
    const QByteArray plain = TestSupport::readAll(goldenDir() + plainName);
    const QByteArray enciphered = TestSupport::readAll(goldenDir() + plainName + QStringLiteral(".et"));
    QVERIFY(!plain.isEmpty());
    // A fixture is exactly as long as its plain file. The inequality after this keeps a copy that
    // was never enciphered from passing.
    QCOMPARE(enciphered.size(), plain.size());
    QVERIFY(enciphered != plain);
    if (picture)
        QVERIFY(!QImage::fromData(plain).isNull());

    API_MyAPI api;
    const QString temporary = api.DocDecrypt(goldenDir() + plainName + QStringLiteral(".et"));
    QVERIFY(!temporary.isEmpty());
    QCOMPARE(TestSupport::readAll(temporary), plain);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The tool writes its result beside its input under the name without .et, so 1.PNG.et becomes
    // 1.PNG. In the fixture folder that would write over the plain file the result is compared
    // with, hence the copy.
    const QString copy = work.filePath(plainName + QStringLiteral(".et"));
    QVERIFY(QFile::copy(goldenDir() + plainName + QStringLiteral(".et"), copy));
    const TestSupport::ProgramRun tool = TestSupport::runProgram(
        QStringLiteral(VERODESK_COURSE_TOOL), {QStringLiteral("decipher"), copy}, 60000);
    QCOMPARE(tool.code, 0);
    QCOMPARE(TestSupport::readAll(work.filePath(plainName)), plain);
}

void TestGoldenCourse::lessonHoldsEveryItemKind()
{
    API_MyAPI api;
    const QString temporary = api.DocDecrypt(goldenDir() + QStringLiteral("lesson.txt.et"));
    const QStringList items = LessonMarkup::splitItems(API_MyAPI::ReadFileContent(temporary));
    QSet<int> kinds;
    for (const QString &item : items)
        kinds.insert(int(LessonMarkup::kindOf(item)));
    QSet<int> all;
    for (BubbleKind kind : {BubbleKind::Text, BubbleKind::Quiz, BubbleKind::Picture,
                            BubbleKind::Gif, BubbleKind::Video, BubbleKind::Heading1,
                            BubbleKind::Heading2, BubbleKind::Code})
        all.insert(int(kind));
    // Together with the equal sets this means one item for each of the eight kinds: a repeated
    // kind makes the item count too high.
    QCOMPARE(items.size(), all.size());
    QCOMPARE(kinds, all);
}

VERODESK_TEST_MAIN(TestGoldenCourse)
#include "tst_goldencourse.moc"
