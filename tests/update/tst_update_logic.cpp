/*
 * Runs the UpdateLogic functions against tables of inputs and real files. Qt Test calls a _data
 * slot first to fill its table, then runs the slot of the same name once for each row, and QFETCH
 * reads that row's columns by name and type. Tests that touch the disk build their own
 * QTemporaryDir, so rows cannot affect one another. The link tests also keep a file outside the
 * working folder and check at the end that it is unchanged.
 */
#include "TestSupport.h"
#include "UpdateServer.h"
#include "update/UpdateLogic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace UpdateLogic;

// Qt Test finds tests through the private slots section, so a function moved out of it no longer
// runs. A table slot must keep the name of its test plus _data. digest() has no table and runs
// once.
class TestUpdateLogic : public QObject
{
    Q_OBJECT
private slots:
    void versions_data();
    void versions();
    void fileNames_data();
    void fileNames();
    void programFileName_data();
    void programFileName();
    void digest();
    void versionInfo_data();
    void versionInfo();
    void unpackCheck_data();
    void unpackCheck();
    void pythonLiteralRoundTrips_data();
    void pythonLiteralRoundTrips();
    void sizeLimits_data();
    void sizeLimits();
    void createFreshNeverFollowsLinks_data();
    void createFreshNeverFollowsLinks();
    void moveUnpackedProgram_data();
    void moveUnpackedProgram();
};

namespace
{

// Gives a marker text when the file cannot be opened, so that a comparison tells a missing file
// from an empty one. Opening follows links, so callers check separately that the path is not a
// link.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Puts at path: nothing, a file, a link to a file or folder outside, a
// dangling link or a folder.
bool place(const QString &kind, const QString &path, const QString &outsideFile,
           const QString &outsideDir)
{
    // Succeeds without touching the disk, so callers can wrap every kind in the same QVERIFY.
    if (kind == QLatin1String("nothing"))
        return true;
    if (kind == QLatin1String("file"))
        return TestSupport::writeFile(path, "earlier");
    // QFile::link takes the target first and the name of the new link second.
    if (kind == QLatin1String("link to a file"))
        return QFile::link(outsideFile, path);
    if (kind == QLatin1String("link to a folder"))
        return QFile::link(outsideDir, path);
    // The target is never created. Code that wrote through this link would make
    // outsideDir/missing, which the folder listing at the end of the tests would show.
    if (kind == QLatin1String("dangling link"))
        return QFile::link(outsideDir + QStringLiteral("/missing"), path);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    // An unknown kind fails the caller's QVERIFY. A misspelt row therefore cannot pass as if
    // nothing had been placed.
    return false;
}

} // namespace

void TestUpdateLogic::versions_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.5") << "1.5" << true;
    QTest::newRow("1.4") << "1.4" << false;
    // Versions are ordered as text, not number by number: "1.10" and "1.4" first differ at the
    // third character, where '1' sorts before '4', so 1.10 counts as older.
    QTest::newRow("1.10 (text order)") << "1.10" << false;
    QTest::newRow("1.3") << "1.3" << false;
    QTest::newRow("2.0") << "2.0" << true;
    // A longer text that starts with the installed version sorts after it, so 1.4.1 is newer than
    // 1.4.
    QTest::newRow("1.4.1") << "1.4.1" << true;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateLogic::versions()
{
    QFETCH(QString, remote);
    QFETCH(bool, newer);
    // The installed version is the first argument and stays 1.4 for all rows; the offered one
    // comes second.
    QCOMPARE(isNewerVersion(QStringLiteral("1.4"), remote), newer);
}

void TestUpdateLogic::fileNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::addColumn<bool>("information");
    QTest::newRow("information") << "https://h/laptop/version_info.json"
                                 << "version_info.json" << true << true;
    QTest::newRow("package") << "https://h/pkg/Verodesk_1.5.zip"
                             << "Verodesk_1.5.zip" << true << false;
    // The name comes from the path alone. Taking the text after the last slash of the whole
    // address would give "b" here.
    QTest::newRow("query ignored") << "https://h/pkg/Verodesk_1.5.zip?x=/a/b"
                                   << "Verodesk_1.5.zip" << true << false;
    QTest::newRow("space decoded") << "https://h/pkg/Verodesk_new%20one.zip"
                                   << "Verodesk_new one.zip" << true << false;
    // A path ending in a slash has no last part, so a default name is used instead of an empty
    // one.
    QTest::newRow("folder address") << "https://h/pkg/"
                                    << "index.html" << true << false;
    // The address is split at its slashes before the percent codes are decoded, so %2F ends up as
    // a real slash inside the name. fileNameFromUrl passes it on as it is, and isSafeFileName is
    // what refuses it.
    QTest::newRow("encoded slashes") << "https://h/pkg/..%2F..%2FVerodesk_1.5.zip"
                                     << "../../Verodesk_1.5.zip" << false << false;
    // The two checks are independent: this name counts as an information file and is still not
    // safe. A caller needs both answers before using the name as a path.
    QTest::newRow("encoded slash in json") << "https://h/x/..%2Fversion_info.json"
                                           << "../version_info.json" << false << true;
    QTest::newRow("dot dot") << "https://h/pkg/%2E%2E"
                             << ".." << false << false;
    QTest::newRow("plain dot dot") << "https://h/pkg/.."
                                   << ".." << false << false;
    QTest::newRow("dot") << "https://h/pkg/%2E"
                         << "." << false << false;
    QTest::newRow("backslash") << "https://h/pkg/Verodesk_1.5%5C..%5Cx.zip"
                               << "Verodesk_1.5\\..\\x.zip" << false << false;
}

// The name is compared first, and a failed QCOMPARE leaves the function, so both checks below work
// on the expected name.
void TestUpdateLogic::fileNames()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QFETCH(bool, information);
    const QString got = fileNameFromUrl(QUrl(url));
    QCOMPARE(got, name);
    QCOMPARE(isSafeFileName(got), safe);
    QCOMPARE(isInformationFileName(got), information);
}

void TestUpdateLogic::programFileName_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<bool>("isPackage");
    QTest::addColumn<QString>("program");
    QTest::newRow("usual") << "Verodesk_1.5.zip" << true << "Verodesk";
    // The program name ends at the first underscore, so later ones belong to the version part.
    QTest::newRow("first underscore") << "Verodesk_1_5_beta.zip" << true << "Verodesk";
    QTest::newRow("no underscore") << "Verodesk.zip" << false << "";
    // Such a name still counts as a package although its program name is empty, so
    // isPackageFileName alone does not promise a usable program name.
    QTest::newRow("leading underscore") << "_1.5.zip" << true << "";
}

void TestUpdateLogic::programFileName()
{
    QFETCH(QString, package);
    QFETCH(bool, isPackage);
    QFETCH(QString, program);
    QCOMPARE(isPackageFileName(package), isPackage);
    QCOMPARE(programFileNameOf(package), program);
}

void TestUpdateLogic::digest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Verodesk_1.5.zip"));
    // The literal's own length, embedded bytes and all.
    static const char bytes[] = "PK\x03\x04 not really a zip, but bytes to hash";
    // sizeof also counts the zero byte that closes the literal, hence the minus one.
    const QByteArray content(bytes, int(sizeof bytes) - 1);
    QVERIFY(TestSupport::writeFile(path, content));
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());

    const QString actual = fileMd5Hex(path);
    QCOMPARE(actual, expected);
    QVERIFY(digestMatches(actual, expected));
    // toHex() gives lower-case digits and the comparison is case-sensitive, so the same digest in
    // capitals is refused.
    QVERIFY(!digestMatches(actual, expected.toUpper()));
    // A file that cannot be read has an empty digest. Two empty digests are equal as text but must
    // not match, or a missing download would pass when no digest was given.
    QVERIFY(!digestMatches(fileMd5Hex(dir.filePath(QStringLiteral("missing"))), QString()));
    QCOMPARE(fileMd5Hex(dir.filePath(QStringLiteral("missing"))), QString());
}

// The result travels as an int, which Qt Test can store and print without registering the enum as
// a metatype.
void TestUpdateLogic::versionInfo_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("size");
    QTest::newRow("complete")
        << QByteArray(R"({"laptop":{"software_version":"1.5","software_link":"https://h/V_1.zip",)"
                      R"("software_md5":"0123","software_size":"12.5MB"},"other":1})")
        << int(InfoResult::Ok) << "1.5"
        << "12.5";
    QTest::newRow("no laptop") << QByteArray(R"({"desktop":{"software_version":"1.5"}})")
                               << int(InfoResult::NoLaptop) << ""
                               << "";
    QTest::newRow("laptop not an object")
        << QByteArray(R"({"laptop":"1.5"})") << int(InfoResult::NoLaptop) << ""
        << "";
    // Valid JSON without a laptop object is NoLaptop, even when the top level is an array. NotJson
    // is kept for content that does not parse.
    QTest::newRow("array") << QByteArray("[1,2]") << int(InfoResult::NoLaptop) << ""
                           << "";
    QTest::newRow("bad json") << QByteArray(R"({"laptop":{"software_version":)")
                              << int(InfoResult::NotJson) << ""
                              << "";
    QTest::newRow("empty") << QByteArray() << int(InfoResult::NotJson) << ""
                           << "";
    QTest::newRow("html") << QByteArray("<html>not found</html>") << int(InfoResult::NotJson) << ""
                          << "";
}

// Version and size are compared in the failing rows too, so a failed parse must leave both fields
// empty.
void TestUpdateLogic::versionInfo()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(QString, version);
    QFETCH(QString, size);
    VersionInfo info;
    QCOMPARE(int(parseVersionInfo(content, &info)), result);
    QCOMPARE(info.version, version);
    QCOMPARE(info.sizeMB, size);
}

void TestUpdateLogic::unpackCheck_data()
{
    QTest::addColumn<bool>("normalExit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("entry");   // what is in the folder
    QTest::addColumn<QString>("program"); // program file name of the package
    QTest::addColumn<bool>("ok");
    QTest::newRow("unpacked") << true << 0 << "file"
                              << "Verodesk" << true;
    // unzip ends with 1 when it had warnings but finished the job, so 0 and 1 both pass and higher
    // codes such as 9 do not.
    QTest::newRow("warnings only") << true << 1 << "file"
                                   << "Verodesk" << true;
    QTest::newRow("unzip error") << true << 9 << "file"
                                 << "Verodesk" << false;
    // An exit code means nothing after a crash, so 0 must not count as success here.
    QTest::newRow("unzip crashed") << false << 0 << "file"
                                   << "Verodesk" << false;
    QTest::newRow("program missing") << true << 0 << "none"
                                     << "Verodesk" << false;
    QTest::newRow("program is a folder") << true << 0 << "folder"
                                         << "Verodesk" << false;
    // The link leads to a real file, so a check that followed links would wrongly accept it.
    QTest::newRow("program is a link") << true << 0 << "link"
                                       << "Verodesk" << false;
    // The file is there, but the package's program name is not the expected Verodesk, and that
    // alone must fail the check.
    QTest::newRow("other program") << true << 0 << "file"
                                   << "Other" << false;
}

void TestUpdateLogic::unpackCheck()
{
    QFETCH(bool, normalExit);
    QFETCH(int, exitCode);
    QFETCH(QString, entry);
    QFETCH(QString, program);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString path = dir.filePath(program);
    QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("target")), "x"));
    // The value "none" matches no branch and leaves the program missing.
    if (entry == QLatin1String("file"))
        QVERIFY(TestSupport::writeFile(path, "new program"));
    else if (entry == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (entry == QLatin1String("link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("target")), path));
    // The folder is passed with its closing slash. The last two arguments are the name taken from
    // the package and the name it has to equal.
    QCOMPARE(unpackSucceeded(normalExit, exitCode, dir.path() + QLatin1Char('/'), program,
                             QStringLiteral("Verodesk")),
             ok);
}

void TestUpdateLogic::pythonLiteralRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "/usr/share/laptop/.user/update/";
    QTest::newRow("quotes") << "it's \"quoted\"";
    // Put between single quotes without escaping, this text would close the literal and run touch
    // when Python evaluates the line.
    QTest::newRow("breakout") << "x' + __import__('os').system('touch PWNED') + '";
    QTest::newRow("backslash and newline") << "a\\b\nc\r\td";
    // The last character lies outside the 16-bit range, so QString holds it as two surrogates.
    // Escaping each half on its own would give Python a string that encode('utf-8') refuses.
    QTest::newRow("non-ascii") << QString::fromUtf8("课程 ✓ \xF0\x9F\x98\x80");
    QTest::newRow("empty") << "";
}

void TestUpdateLogic::pythonLiteralRoundTrips()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("echo.py"));
    // Python writes bytes to the buffer, so neither the locale's encoding nor line-end translation
    // can change the text on its way back.
    const QString program =
        QStringLiteral("import sys\nsys.stdout.buffer.write((%1).encode('utf-8'))\n")
            .arg(pythonStringLiteral(text));
    QVERIFY(TestSupport::writeFile(script, program.toUtf8()));
    QProcess python;
    // A touch run by mistake would leave PWNED in this folder, where the last check looks for it.
    python.setWorkingDirectory(dir.path());
    python.start(UpdateServer::realPython(), {script});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), text);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("PWNED"))));
}

void TestUpdateLogic::sizeLimits_data()
{
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<bool>("tooLarge");
    // An announced size of -1 stands for a reply without a length.
    QTest::newRow("nothing yet, no length") << qint64(-1) << qint64(0) << false;
    // The limit itself is allowed; only 101 of 100 bytes is too much.
    QTest::newRow("exactly the limit") << qint64(100) << qint64(100) << false;
    QTest::newRow("one byte past, no length") << qint64(-1) << qint64(101) << true;
    QTest::newRow("announced past the limit") << qint64(101) << qint64(0) << true;
    // A small announcement gives no cover: the received bytes are held against the limit on their
    // own, 101 against 100.
    QTest::newRow("received past a small announcement") << qint64(10) << qint64(101) << true;
}

void TestUpdateLogic::sizeLimits()
{
    QFETCH(qint64, announced);
    QFETCH(qint64, received);
    QFETCH(bool, tooLarge);
    // The limit is a parameter, so the rows can use 100 bytes. The real limits, 1048576 and
    // 536870912 bytes, are pinned below, and changing one means changing this test as well.
    QCOMPARE(exceedsLimit(announced, received, 100), tooLarge);
    QCOMPARE(kMaxInformationBytes, qint64(1024 * 1024));
    QCOMPARE(kMaxPackageBytes, qint64(512) * 1024 * 1024);
}

void TestUpdateLogic::createFreshNeverFollowsLinks_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("created");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("an earlier file") << "file" << true;
    QTest::newRow("link to a file outside") << "link to a file" << true;
    // The link itself is replaced, whatever it leads to. Only a real folder at the path makes
    // createFresh fail.
    QTest::newRow("link to a folder outside") << "link to a folder" << true;
    QTest::newRow("dangling link") << "dangling link" << true;
    QTest::newRow("a real folder") << "folder" << false;
}

void TestUpdateLogic::createFreshNeverFollowsLinks()
{
    QFETCH(QString, existing);
    QFETCH(bool, created);
    QTemporaryDir dir;
    const QString outsideDir = dir.filePath(QStringLiteral("outside"));
    const QString outsideFile = outsideDir + QStringLiteral("/victim");
    QVERIFY(TestSupport::writeFile(outsideFile, "victim"));
    const QString path = dir.filePath(QStringLiteral("update/restart.py"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(place(existing, path, outsideFile, outsideDir));

    QFile file;
    // On success the file must already be open for writing, as the test writes to it without
    // opening it.
    QCOMPARE(createFresh(&file, path), created);
    if (created) {
        QCOMPARE(file.write("new"), qint64(3));
        // Closing flushes QFile's buffer; without it the read below could miss the new bytes.
        file.close();
        const QFileInfo info(path);
        // isFile() follows links, so isSymLink() is needed to show that the path holds a file of
        // its own.
        QVERIFY(info.isFile() && !info.isSymLink());
        QCOMPARE(contentOf(path), QByteArray("new"));
    }
    // Checked for refused rows too: neither outcome may change the outside file or add an entry
    // beside it.
    QCOMPARE(contentOf(outsideFile), QByteArray("victim"));
    QCOMPARE(QDir(outsideDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("victim")});
}

void TestUpdateLogic::moveUnpackedProgram_data()
{
    QTest::addColumn<QString>("program");  // what the package left under the program's name
    QTest::addColumn<QString>("existing"); // what is at the target
    QTest::addColumn<bool>("moved");
    QTest::newRow("file, nothing at the target") << "file"
                                                 << "nothing" << true;
    QTest::newRow("file over an earlier program") << "file"
                                                  << "file" << true;
    QTest::newRow("file over a link to outside") << "file"
                                                 << "link to a file" << true;
    QTest::newRow("file over a link to a folder") << "file"
                                                  << "link to a folder" << true;
    // A file or link at the target gives way to the new program, but a folder there makes the move
    // fail.
    QTest::newRow("file, a folder at the target") << "file"
                                                  << "folder" << false;
    // Only a regular file may be moved, so a link is refused even when it leads to one.
    QTest::newRow("link to a file") << "link to a file"
                                    << "nothing" << false;
    QTest::newRow("link to a folder") << "link to a folder"
                                      << "nothing" << false;
    QTest::newRow("folder") << "folder"
                            << "nothing" << false;
    QTest::newRow("missing") << "nothing"
                             << "nothing" << false;
}

void TestUpdateLogic::moveUnpackedProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, existing);
    QFETCH(bool, moved);
    QTemporaryDir dir;
    const QString outsideDir = dir.filePath(QStringLiteral("outside"));
    const QString outsideFile = outsideDir + QStringLiteral("/victim");
    QVERIFY(TestSupport::writeFile(outsideFile, "victim"));
    const QString unpack = dir.filePath(QStringLiteral("update/.unpack"));
    const QString target = dir.filePath(QStringLiteral("update/Verodesk"));
    QVERIFY(QDir().mkpath(unpack));
    const QString source = unpack + QStringLiteral("/Verodesk");
    // The new program gets its own text, because place() writes "earlier" for a file. The content
    // found at the target then tells which of the two is there.
    if (program == QLatin1String("file"))
        QVERIFY(TestSupport::writeFile(source, "new program"));
    else
        QVERIFY(place(program, source, outsideFile, outsideDir));
    QVERIFY(place(existing, target, outsideFile, outsideDir));

    // The namespace has to be spelled out: inside this slot the plain name means the slot itself,
    // which takes no arguments.
    QCOMPARE(UpdateLogic::moveUnpackedProgram(unpack, QStringLiteral("Verodesk"), target), moved);
    if (moved) {
        const QFileInfo info(target);
        QVERIFY(info.isFile() && !info.isSymLink());
        QCOMPARE(contentOf(target), QByteArray("new program"));
        // The program must be gone from the unpack folder, so a copy that leaves the source behind
        // fails.
        QVERIFY(!QFileInfo(source).exists());
    } else if (existing == QLatin1String("nothing")) {
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too. A
        // refused move must leave nothing at an empty target.
        QVERIFY(!QFileInfo(target).exists() && !QFileInfo(target).isSymLink());
    }
    QCOMPARE(contentOf(outsideFile), QByteArray("victim"));
    QCOMPARE(QDir(outsideDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("victim")});
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc file has
// to be included after it.
VERODESK_TEST_MAIN(TestUpdateLogic)
#include "tst_update_logic.moc"
