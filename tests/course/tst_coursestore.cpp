/*
 * Checks how course files are listed, ordered, read and deciphered, through API_MyAPI and the
 * static helpers of CourseStore. Sources are built in a new temporary folder for each run of a
 * test, enciphered with the same XOR call that the code under test uses, while deciphered copies
 * land in the one folder named by Settings::tempDir(). That folder is shared by every test and
 * every API_MyAPI object, so it is emptied before each run. Many tests depend on the temporary
 * name being built from the file name alone, so that sources in different folders compete for one
 * copy.
 */
#include "app/API_MyAPIs.h"
#include "app/Settings.h"
#include "course/CourseStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// XOR with a fixed key is its own inverse, so this one call makes .et content from plain bytes and
// would also turn it back. decipherRoundTrip uses it in both directions.
QByteArray enciphered(const QByteArray &plain)
{
    // Starts empty: XorEncryAndDecry sizes the output itself, which xorRoundTrip checks.
    QByteArray out;
    API_MyAPI::XorEncryAndDecry(plain, out, Settings::documentKey());
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data feeds rows to the
// slot of the same name, and init runs before each test and before each of its rows, so rows can't
// see each other's files.
class TestCourseStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void catalog_data();
    void catalog();
    void catalogMissing();
    void childFolders_data();
    void childFolders();
    void plainEntryName_data();
    void plainEntryName();


    void xorRoundTrip();
    void temporaryName_data();
    void temporaryName();

    void decipherEmptyFile();
    void decipherRoundTrip();
    void decipherEmptyPath();
    void memoSparesSecondDecipher();
    void failureIsTriedAgain();
    void missingTempDirFails();
    void sharedTemporaryNameKeepsEachSource();
    void sharedTemporaryNameAcrossInstances();
    void deletedTemporaryIsWrittenAgain();
    void linkAtTemporaryNameIsReplaced_data();
    void linkAtTemporaryNameIsReplaced();

    void readFileContent_data();
    void readFileContent();

    void slideListNumericOrder();
    void slideListMixedSuffixes();
    void slideListOrder_data();
    void slideListOrder();
    void resortFiles_data();
    void resortFiles();
    void partner_data();
    void partner();

private:
    // Writes plain in enciphered form under m_dir and returns the full path. It returns an empty
    // string if writing fails, which DocDecrypt answers with a message instead of a path, so the
    // calling test then fails on its first comparison.
    QString source(const QString &relative, const QByteArray &plain);

    // Owns the folder of the current run. Replacing the object deletes the earlier folder with all
    // its content.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestCourseStore::init()
{
    // The old QTemporaryDir is destroyed here and takes its files along, so paths kept from an
    // earlier run are no longer valid.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // This folder lies outside m_dir and outlives each run. A leftover copy could make a test pass
    // without anything being deciphered.
    QDir temp(Settings::tempDir());
    // Hidden is needed because the copies are called ".temp_" plus a name, and a leading dot hides
    // a file on Unix.
    for (const QString &name : temp.entryList(QDir::Files | QDir::Hidden))
        QVERIFY(temp.remove(name));
}

QString TestCourseStore::source(const QString &relative, const QByteArray &plain)
{
    const QString path = m_dir->filePath(relative);
    if (!TestSupport::writeFile(path, enciphered(plain)))
        return QString();
    return path;
}

// Rows pair the raw bytes of a catalogue with the entries expected from it. Line ends may be CR,
// LF or CRLF, empty lines vanish, and spaces belong to the entry.
void TestCourseStore::catalog_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("crlf, blank lines, no final line end")
        << QByteArray("Lesson_one\r\n\r\nLesson two\r\n\n\r\nLast")
        << QStringList{"Lesson_one", "Lesson two", "Last"};
    QTest::newRow("cr only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("leading blank lines") << QByteArray("\n\n\r\na\n") << QStringList{"a"};
    QTest::newRow("spaces-only line is an entry")
        << QByteArray("a\n   \nb\n") << QStringList{"a", "   ", "b"};
    QTest::newRow("spaces around are kept") << QByteArray(" a \n") << QStringList{" a "};
    // The length is given because a QByteArray made from a plain literal would stop at the NUL. Of
    // the 14 bytes, reading ends at the eighth, so "two" still counts although no line end follows
    // it, and "three" is lost.
    QTest::newRow("nul ends reading")
        << QByteArray("one\ntwo\0three\n", 14) << QStringList{"one", "two"};
    // With the NUL in front nothing is read, so the list is empty although text follows.
    QTest::newRow("nul first") << QByteArray("\0one\n", 5) << QStringList{};
    QTest::newRow("utf-8") << QByteArray("第一课\nLoops_and_lists\n")
                           << QStringList{QStringLiteral("第一课"), "Loops_and_lists"};
    QTest::newRow("invalid utf-8 is replaced, not dropped")
        << QByteArray("ok\n\xff" "X\n")
        << QStringList{"ok", QString(QChar(QChar::ReplacementCharacter)) + QLatin1Char('X')};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    // An entry is used as a folder name, so "." and "..", and lines with a slash or backslash, are
    // left out. Dots alone do no harm: ".x" and "ok.." stay. Of nine lines three remain.
    QTest::newRow("lines that could leave their folder are not listed")
        << QByteArray("a\n..\n.\n../../elsewhere/Evil\nb/c\nd\\e\n/abs\n.x\nok..\n")
        << QStringList{"a", ".x", "ok.."};
}

void TestCourseStore::catalog()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QVERIFY(TestSupport::writeFile(m_dir->filePath("part/catalog.txt"), bytes));
    API_MyAPI api;
    QCOMPARE(api.GetCatalog(m_dir->filePath("part"), "catalog"), entries);
}

// A folder that does not exist gives an empty list, the same result as an empty catalogue.
// sampleCatalogues in the tool's tests relies on this for parts without a Text catalogue.
void TestCourseStore::catalogMissing()
{
    API_MyAPI api;
    QVERIFY(api.GetCatalog(m_dir->filePath("nowhere"), "catalog").isEmpty());
}

// Covers both overloads. The one taking a path sorts by name ignoring case; the one taking a QDir
// keeps the sorting set on that object.
void TestCourseStore::childFolders_data()
{
    QTest::addColumn<int>("sort"); // -1: the folder given by its path
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("path: by name ignoring case") << -1 << QStringList{"Alpha", "beta", "Gamma"};
    // Reversed together with IgnoreCase turns Alpha, beta, Gamma around. An overload that set its
    // own order would give the same list as the first row.
    QTest::newRow("folder object: its own order")
        << int(QDir::Name | QDir::IgnoreCase | QDir::Reversed)
        << QStringList{"Gamma", "beta", "Alpha"};
    // Without IgnoreCase capitals sort before small letters, so Gamma comes before beta.
    // QDir::Name has the value 0, which is why the path case is marked by -1 and not by 0.
    QTest::newRow("folder object: case first") << int(QDir::Name)
                                                << QStringList{"Alpha", "Gamma", "beta"};
}

void TestCourseStore::childFolders()
{
    QFETCH(int, sort);
    QFETCH(QStringList, folders);
    const QString root = m_dir->filePath("tree");
    // The folders are created out of order so that the result can't be right by accident. The
    // hidden folder, the file and the link to a file are there to be left out.
    for (const char *name : {"beta", "Gamma", ".hidden", "Alpha"})
        QVERIFY(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(name)));
    QVERIFY(TestSupport::writeFile(root + QStringLiteral("/file.txt"), "x"));
    QVERIFY(QFile::link(root + QStringLiteral("/file.txt"), root + QStringLiteral("/link")));
    if (sort < 0) {
        QCOMPARE(CourseStore::childFolders(root), folders);
    } else {
        QDir dir(root);
        dir.setSorting(QDir::SortFlags(sort));
        QCOMPARE(CourseStore::childFolders(dir), folders);
    }
}

// isPlainEntryName is the rule behind the catalogue row about lines that could leave their folder.
// It refuses an empty name, "." and "..", and names holding a slash, a backslash or a NUL; three
// dots are an ordinary name.
void TestCourseStore::plainEntryName_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("plain");
    QTest::newRow("name") << "Lesson_one" << true;
    QTest::newRow("spaces") << "  " << true;
    QTest::newRow("dots inside") << "1.2-Loops(intro)" << true;
    QTest::newRow("leading dot") << ".hidden" << true;
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("climbing path") << "../../elsewhere/Evil" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("trailing slash") << "a/" << false;
    QTest::newRow("leading slash") << "/etc" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    // fromLatin1 gets the length 3, otherwise the string would end before the NUL and be just "a",
    // which is plain.
    QTest::newRow("nul") << QString::fromLatin1("a\0b", 3) << false;
}

void TestCourseStore::plainEntryName()
{
    QFETCH(QString, line);
    QFETCH(bool, plain);
    QCOMPARE(CourseStore::isPlainEntryName(line), plain);
}

// All 256 byte values go through the cipher, so NUL and bytes above 0x7f are covered too. With the
// key 0x0f only the low four bits flip: 0x30 becomes 0x3f and 0xff becomes 0xf0. Applying the key
// again must restore the input.
void TestCourseStore::xorRoundTrip()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QByteArray input = all;
    QByteArray out("x"); // grows as needed
    API_MyAPI::XorEncryAndDecry(input, out, char(0x0f));
    QCOMPARE(input, all);
    QCOMPARE(out.size(), 256);
    QCOMPARE(out.at(0x30), char(0x3f));
    QCOMPARE(out.at(0xff), char(0xf0));
    QByteArray back;
    API_MyAPI::XorEncryAndDecry(out, back, char(0x0f));
    QCOMPARE(back, all);
}

// The temporary name is ".temp_" plus the file name with every ".et" taken out, wherever it
// stands. "a.eta.et" loses two of them and leaves "aa". The match is case-sensitive, so "a.ET"
// keeps its ending.
void TestCourseStore::temporaryName_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("every .et removed") << "/c/a.eta.et" << ".temp_aa";
    QTest::newRow("lesson") << "/c/Text/L/L.txt.et" << ".temp_L.txt";
    QTest::newRow("directory does not count") << "/c/PPT/lesson-b/3.JPG.et" << ".temp_3.JPG";
    QTest::newRow("case-sensitive") << "/c/a.ET" << ".temp_a.ET";
    QTest::newRow("unicode") << QStringLiteral("/c/幻灯片12.JPG.et")
                             << QStringLiteral(".temp_幻灯片12.JPG");
}

void TestCourseStore::temporaryName()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QCOMPARE(CourseStore::temporaryName(source), name);
}

// An empty source is a success: an empty file is written and its path returned, where a failure
// would give an empty string.
void TestCourseStore::decipherEmptyFile()
{
    const QString src = source("empty.txt.et", QByteArray());
    API_MyAPI api;
    const QString temp = api.DocDecrypt(src);
    // The expected path is joined without a separator, so Settings::tempDir() has to end with a
    // slash.
    QCOMPARE(temp, Settings::tempDir() + ".temp_empty.txt");
    QVERIFY(QFileInfo(temp).isFile());
    QCOMPARE(QFileInfo(temp).size(), 0);
}

void TestCourseStore::decipherRoundTrip()
{
    // The 17 bytes end in a NUL and 0xff, so handling the content as text or as a C string would
    // lose or change them. The explicit length keeps the NUL in the literal.
    const QByteArray plain("<*h1\r\nHello\r\n*>\x00\xff", 17);
    const QString src = source("Text/L/L.txt.et", plain);
    API_MyAPI api;
    const QString temp = api.DocDecrypt(src);
    QCOMPARE(TestSupport::readAll(temp), plain);
    // Deciphering the deciphered bytes again gives back the .et bytes.
    QCOMPARE(enciphered(TestSupport::readAll(temp)), TestSupport::readAll(src));
    QCOMPARE(api.tempDocDecryptStrList, QStringList{src});
}

// An empty path gets a fixed message instead of the empty string returned for a source that can't
// be read. The second call shows that the first one left nothing behind that changes the answer.
void TestCourseStore::decipherEmptyPath()
{
    API_MyAPI api;
    QCOMPARE(api.DocDecrypt(QString()), QStringLiteral("文件不存在"));
    QCOMPARE(api.DocDecrypt(QString()), QStringLiteral("文件不存在"));
}

// DocDecrypt remembers sources it has deciphered in tempDocDecryptStrList. While a source is
// listed and its copy is still in place, the copy is reused without reading the source, so a
// changed source goes unnoticed until the list is cleared.
void TestCourseStore::memoSparesSecondDecipher()
{
    const QString src = source("a/3.JPG.et", "first");
    API_MyAPI api;
    const QString temp = api.DocDecrypt(src);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("first"));
    // Changing the source shows whether it is read again: it is not.
    QVERIFY(TestSupport::writeFile(src, enciphered("second")));
    QCOMPARE(api.DocDecrypt(src), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("first"));
    QCOMPARE(api.tempDocDecryptStrList, QStringList{src});

    // Clearing only forgets. The copy stays on disk, and the next call reads the source again and
    // overwrites it, now with "second".
    api.clearTempDocDecryptStrList();
    QVERIFY(api.tempDocDecryptStrList.isEmpty());
    QVERIFY(QFileInfo::exists(temp)); // files stay
    QCOMPARE(api.DocDecrypt(src), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("second"));
}

// Only a success is remembered. The first call finds no source, leaves no copy and no list entry,
// so the same object succeeds as soon as the source appears.
void TestCourseStore::failureIsTriedAgain()
{
    const QString src = m_dir->filePath("late/intro.png.et");
    API_MyAPI api;
    QCOMPARE(api.DocDecrypt(src), QString());
    QVERIFY(!QFileInfo::exists(Settings::tempDir() + ".temp_intro.png"));
    QVERIFY(api.tempDocDecryptStrList.isEmpty());
    QVERIFY(TestSupport::writeFile(src, enciphered("picture")));
    const QString temp = api.DocDecrypt(src);
    QCOMPARE(temp, Settings::tempDir() + ".temp_intro.png");
    QCOMPARE(TestSupport::readAll(temp), QByteArray("picture"));
}

void TestCourseStore::missingTempDirFails()
{
    const QString src = source("x.txt.et", "text");
    // Moves the shared folder away instead of deleting it, so that it can be put back for the
    // tests that follow.
    QVERIFY(QDir().rename(Settings::tempDir(), m_dir->filePath("moved-temp")));
    API_MyAPI api;
    // Both results are stored and compared only after the folder is back. QCOMPARE and QVERIFY
    // leave the function on failure, and the folder would then be deleted together with m_dir.
    const QString result = api.DocDecrypt(src);
    const bool created = QFileInfo::exists(Settings::tempDir());
    QVERIFY(QDir().rename(m_dir->filePath("moved-temp"), Settings::tempDir()));
    QCOMPARE(result, QString());
    QVERIFY(!created); // never made by the program
    // The failed attempt was not remembered, so the same object now deciphers the source.
    QCOMPARE(api.DocDecrypt(src), Settings::tempDir() + ".temp_x.txt");
}

void TestCourseStore::sharedTemporaryNameKeepsEachSource()
{
    // The Text and PPT introduction pictures of a class share one name.
    const QString text = source("Text/A/icon/A.png.et", "text picture");
    // Both sources map to ".temp_A.png", so each call for one overwrites the copy of the other.
    const QString slides = source("PPT/A/icon/A.png.et", "slide picture");
    API_MyAPI api;
    const QString temp = api.DocDecrypt(text);
    QCOMPARE(api.DocDecrypt(slides), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("slide picture"));
    // The text picture is already in the list, but the copy on disk now holds the slide picture.
    // Being listed is therefore not enough: the copy must also come from the source asked for.
    QCOMPARE(api.DocDecrypt(text), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("text picture"));
    QCOMPARE(api.DocDecrypt(slides), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("slide picture"));
    // Switching back and forth adds no duplicates; each source is listed once, in the order first
    // seen. The extra parentheses keep the macro from taking the comma inside the braces as an
    // argument separator.
    QCOMPARE(api.tempDocDecryptStrList, (QStringList{text, slides}));
}

// Each object has its own list, yet both write ".temp_1.JPG". When first asks for a again, its own
// list says the work is done although second has replaced the file since, so knowledge of who
// wrote the copy can't be kept per object.
void TestCourseStore::sharedTemporaryNameAcrossInstances()
{
    // The same slide name in two classes, shown by two windows.
    const QString a = source("PPT/a/1.JPG.et", "slide of a");
    const QString b = source("PPT/b/1.JPG.et", "slide of b");
    API_MyAPI first;
    API_MyAPI second;
    const QString temp = first.DocDecrypt(a);
    QCOMPARE(second.DocDecrypt(b), temp);
    QCOMPARE(first.DocDecrypt(a), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("slide of a"));
    QCOMPARE(second.DocDecrypt(b), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("slide of b"));
}

// A remembered source is no proof that its copy still exists. The copy is removed behind the
// object's back, and the next call must write it again instead of returning a path to nothing.
void TestCourseStore::deletedTemporaryIsWrittenAgain()
{
    const QString src = source("PPT/c/2.JPG.et", "slide");
    API_MyAPI api;
    const QString temp = api.DocDecrypt(src);
    QVERIFY(QFile::remove(temp)); // the class list's cleanup
    QCOMPARE(api.DocDecrypt(src), temp);
    QCOMPARE(TestSupport::readAll(temp), QByteArray("slide"));
}

void TestCourseStore::linkAtTemporaryNameIsReplaced_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("link to nothing yet") << false;
}

// A link already sits at the temporary name. Opening that name for writing would follow the link
// and overwrite its target, or create the target if it does not exist yet. Both rows therefore
// check the target as well as the copy.
void TestCourseStore::linkAtTemporaryNameIsReplaced()
{
    QFETCH(bool, targetExists);
    const QString src = source("Text/L/L.txt.et", "lesson text");
    const QString victim = m_dir->filePath("elsewhere/victim");
    // The folder exists in both rows, so a write through the dangling link could really create the
    // target and be noticed.
    QVERIFY(QDir().mkpath(m_dir->filePath("elsewhere")));
    if (targetExists)
        QVERIFY(TestSupport::writeFile(victim, "keep me"));
    const QString temp = Settings::tempDir() + ".temp_L.txt";
    QVERIFY(QFile::link(victim, temp));

    API_MyAPI api;
    QCOMPARE(api.DocDecrypt(src), temp);
    // The link was replaced by a file of our own; its target is untouched.
    QVERIFY(!QFileInfo(temp).isSymLink());
    QCOMPARE(TestSupport::readAll(temp), QByteArray("lesson text"));
    if (targetExists)
        QCOMPARE(TestSupport::readAll(victim), QByteArray("keep me"));
    else
        QVERIFY(!QFileInfo::exists(victim));
    // Nothing is left under the name the copy was written to first.
    QCOMPARE(QDir(Settings::tempDir()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{".temp_L.txt"});
}

// All four rows must decode to the same kind of QString, whatever the encoding: the byte order
// mark is not part of the text, and the CRLF line ends are kept.
void TestCourseStore::readFileContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString sample = QStringLiteral("<*text\r\n你好 Hello\r\n*>");
    QTest::newRow("utf-8 (locale)") << sample.toUtf8() << sample;
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbf") + sample.toUtf8() << sample;
    QByteArray utf16("\xff\xfe");
    for (const QChar c : sample) {
        // Low byte first, as the mark FF FE announces. U+4F60, the first Chinese character of the
        // sample, becomes 60 4F.
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("utf-16le bom") << utf16 << sample;
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestCourseStore::readFileContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = m_dir->filePath("doc.txt");
    QVERIFY(TestSupport::writeFile(path, bytes));
    QCOMPARE(API_MyAPI::ReadFileContent(path), text);
    // A missing file gives the same empty string as an empty one, so callers can't tell the two
    // apart from the result.
    QCOMPARE(API_MyAPI::ReadFileContent(m_dir->filePath("missing.txt")), QString());
}

// Twelve slides are enough for plain name order to fail, since it would put 10, 11 and 12 before
// 2. The first one has a small-letter suffix, which must not move it.
void TestCourseStore::slideListNumericOrder()
{
    QDir dir(m_dir->path());
    QVERIFY(dir.mkpath("slides/7.PNG.et")); // a folder is no slide
    QStringList expected;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QString::number(i) + (i == 1 ? ".jpg.et" : ".JPG.et");
        QVERIFY(TestSupport::writeFile(m_dir->filePath("slides/" + name), "x"));
        expected.append(name);
    }
    // None of these is a slide: a bare picture or GIF lacks the .et ending, and an enciphered GIF
    // or a text file is not an accepted type.
    for (const char *other : {"3.gif", "4.JPG", "notes.txt", "5.GIF.et"})
        QVERIFY(TestSupport::writeFile(m_dir->filePath(QStringLiteral("slides/") + other), "x"));
    QCOMPARE(API_MyAPI::GetSlideList(m_dir->filePath("slides")), expected);
}

// Name order alone would be a, b, c, d, e. "b.JPEG.et" has nine characters and the others eight,
// so it moves behind the shorter names, which keep their order among themselves.
void TestCourseStore::slideListMixedSuffixes()
{
    for (const char *name : {"e.bmp.et", "c.PNG.et", "b.JPEG.et", "a.PNG.et", "d.JPG.et"})
        QVERIFY(TestSupport::writeFile(m_dir->filePath(QStringLiteral("s/") + name), "x"));
    QCOMPARE(API_MyAPI::GetSlideList(m_dir->filePath("s")),
             (QStringList{"a.PNG.et", "c.PNG.et", "d.JPG.et", "e.bmp.et", "b.JPEG.et"}));
    QVERIFY(API_MyAPI::GetSlideList(m_dir->filePath("none")).isEmpty());
}

// The expected order is by name ignoring case, followed by the regrouping by length that
// resortFiles tests alone. For 10, 2, 1 the first step gives 1, 10, 2 and the second 1, 2, 10.
void TestCourseStore::slideListOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("letter case ignored")
        << QStringList{"c.PNG.et", "B.PNG.et", "a.PNG.et"}
        << QStringList{"a.PNG.et", "B.PNG.et", "c.PNG.et"};
    QTest::newRow("suffix case ignored") << QStringList{"b.png.et", "A.PNG.et"}
                                         << QStringList{"A.PNG.et", "b.png.et"};
    QTest::newRow("numbers") << QStringList{"10.JPG.et", "2.JPG.et", "1.JPG.et"}
                             << QStringList{"1.JPG.et", "2.JPG.et", "10.JPG.et"};
    // Without a shorter partner after it, "10" keeps its place before "2".
    QTest::newRow("ten before two alone") << QStringList{"2.JPG.et", "10.JPG.et"}
                                          << QStringList{"10.JPG.et", "2.JPG.et"};
    QTest::newRow("case and numbers")
        << QStringList{"s10.PNG.et", "S2.PNG.et", "s1.png.et"}
        << QStringList{"s1.png.et", "S2.PNG.et", "s10.PNG.et"};
}

void TestCourseStore::slideListOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, order);
    const QString dir = m_dir->filePath(QStringLiteral("order"));
    for (const QString &name : qAsConst(files))
        QVERIFY(TestSupport::writeFile(dir + QLatin1Char('/') + name, "x"));
    QCOMPARE(API_MyAPI::GetSlideList(dir), order);
    // The same order for names that come from elsewhere than a folder.
    QStringList sorted = files;
    // The list goes in unsorted, so sortSlides must do both steps itself and agree with the
    // listing of a folder.
    CourseStore::sortSlides(sorted);
    QCOMPARE(sorted, order);
}

// In each row the names are already in name order, and ResortFiles regroups them in place. In
// "three lengths" the names of three characters come first, then those of four, then "100.J".
void TestCourseStore::resortFiles_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers")
        << QStringList{"1.JPG.et", "10.JPG.et", "11.JPG.et", "2.JPG.et", "3.JPG.et"}
        << QStringList{"1.JPG.et", "2.JPG.et", "3.JPG.et", "10.JPG.et", "11.JPG.et"};
    QTest::newRow("suffixes") << QStringList{"a.PNG.et", "b.JPEG.et", "c.PNG.et", "d.JPG.et"}
                              << QStringList{"a.PNG.et", "c.PNG.et", "d.JPG.et", "b.JPEG.et"};
    QTest::newRow("first without partner keeps order")
        << QStringList{"x.png.et", "yy.png.et", "zz1.png.et", "zz2.png.et"}
        << QStringList{"x.png.et", "yy.png.et", "zz1.png.et", "zz2.png.et"};
    QTest::newRow("three lengths")
        << QStringList{"1.J", "10.J", "100.J", "11.J", "2.J", "3.J"}
        << QStringList{"1.J", "2.J", "3.J", "10.J", "11.J", "100.J"};
    QTest::newRow("one") << QStringList{"1.JPG.et"} << QStringList{"1.JPG.et"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestCourseStore::resortFiles()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    API_MyAPI::ResortFiles(names);
    QCOMPARE(names, sorted);
}

// Only the text of the path is changed; no file needs to exist. The accepted endings are matched
// exactly, so "Png" and small "jpeg" give an empty string although "JPEG" and "png" are accepted.
void TestCourseStore::partner_data()
{
    QTest::addColumn<QString>("slide");
    QTest::addColumn<QString>("partner");
    QTest::newRow("JPEG") << QStringLiteral("/p/幻灯片3.JPEG.et") << QStringLiteral("/p/幻灯片3.gif");
    QTest::newRow("JPG") << "/p/12.JPG.et" << "/p/12.gif";
    QTest::newRow("jpg") << "/p/a.jpg.et" << "/p/a.gif";
    QTest::newRow("PNG") << "a.PNG.et" << "a.gif";
    QTest::newRow("png") << "a.png.et" << "a.gif";
    QTest::newRow("BMP") << "a.BMP.et" << "a.gif";
    QTest::newRow("bmp") << "a.bmp.et" << "a.gif";
    QTest::newRow("mixed case has none") << "x.Png.et" << QString();
    QTest::newRow("not enciphered has none") << "x.JPG" << QString();
    QTest::newRow("jpeg lower has none") << "x.jpeg.et" << QString();
}

void TestCourseStore::partner()
{
    QFETCH(QString, slide);
    QFETCH(QString, partner);
    QCOMPARE(API_MyAPI::GetAnimationPartnerPath(slide), partner);
}

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included here, after the class.
VERODESK_TEST_MAIN(TestCourseStore)
#include "tst_coursestore.moc"
