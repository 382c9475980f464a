#include "TestSupport.h"
#include "UpdateServer.h"
#include "update/UpdateLogic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace UpdateLogic;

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
};

void TestUpdateLogic::versions_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.5") << "1.5" << true;
    QTest::newRow("1.4") << "1.4" << false;
    QTest::newRow("1.10 (text order)") << "1.10" << false;
    QTest::newRow("1.3") << "1.3" << false;
    QTest::newRow("2.0") << "2.0" << true;
    QTest::newRow("1.4.1") << "1.4.1" << true;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateLogic::versions()
{
    QFETCH(QString, remote);
    QFETCH(bool, newer);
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
    QTest::newRow("query ignored") << "https://h/pkg/Verodesk_1.5.zip?x=/a/b"
                                   << "Verodesk_1.5.zip" << true << false;
    QTest::newRow("space decoded") << "https://h/pkg/Verodesk_new%20one.zip"
                                   << "Verodesk_new one.zip" << true << false;
    QTest::newRow("folder address") << "https://h/pkg/"
                                    << "index.html" << true << false;
    QTest::newRow("encoded slashes") << "https://h/pkg/..%2F..%2FVerodesk_1.5.zip"
                                     << "../../Verodesk_1.5.zip" << false << false;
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
    QTest::newRow("first underscore") << "Verodesk_1_5_beta.zip" << true << "Verodesk";
    QTest::newRow("no underscore") << "Verodesk.zip" << false << "";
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
    const QByteArray content("PK\x03\x04 not really a zip, but bytes to hash", 43);
    QVERIFY(TestSupport::writeFile(path, content));
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());

    const QString actual = fileMd5Hex(path);
    QCOMPARE(actual, expected);
    QVERIFY(digestMatches(actual, expected));
    QVERIFY(!digestMatches(actual, expected.toUpper()));
    QVERIFY(!digestMatches(fileMd5Hex(dir.filePath(QStringLiteral("missing"))), QString()));
    QCOMPARE(fileMd5Hex(dir.filePath(QStringLiteral("missing"))), QString());
}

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
    QTest::newRow("warnings only") << true << 1 << "file"
                                   << "Verodesk" << true;
    QTest::newRow("unzip error") << true << 9 << "file"
                                 << "Verodesk" << false;
    QTest::newRow("unzip crashed") << false << 0 << "file"
                                   << "Verodesk" << false;
    QTest::newRow("program missing") << true << 0 << "none"
                                     << "Verodesk" << false;
    QTest::newRow("program is a folder") << true << 0 << "folder"
                                         << "Verodesk" << false;
    QTest::newRow("program is a link") << true << 0 << "link"
                                       << "Verodesk" << false;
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
    if (entry == QLatin1String("file"))
        QVERIFY(TestSupport::writeFile(path, "new program"));
    else if (entry == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (entry == QLatin1String("link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("target")), path));
    QCOMPARE(unpackSucceeded(normalExit, exitCode, dir.path() + QLatin1Char('/'), program,
                             QStringLiteral("Verodesk")),
             ok);
}

void TestUpdateLogic::pythonLiteralRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "/usr/share/laptop/.user/update/";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("breakout") << "x' + __import__('os').system('touch PWNED') + '";
    QTest::newRow("backslash and newline") << "a\\b\nc\r\td";
    QTest::newRow("non-ascii") << QString::fromUtf8("课程 ✓ \xF0\x9F\x98\x80");
    QTest::newRow("empty") << "";
}

void TestUpdateLogic::pythonLiteralRoundTrips()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("echo.py"));
    const QString program =
        QStringLiteral("import sys\nsys.stdout.buffer.write((%1).encode('utf-8'))\n")
            .arg(pythonStringLiteral(text));
    QVERIFY(TestSupport::writeFile(script, program.toUtf8()));
    QProcess python;
    python.setWorkingDirectory(dir.path());
    python.start(UpdateServer::realPython(), {script});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), text);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("PWNED"))));
}

VERODESK_TEST_MAIN(TestUpdateLogic)
#include "tst_update_logic.moc"
