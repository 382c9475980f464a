/*
 * Drives the updata window through whole updates and judges it by the boxes shown, the requests
 * logged by a local server and the files left on disk. A case publishes its files, points
 * VERODESK_UPDATE_URL at them, queues the answers to the boxes it expects and opens the window. It
 * then waits until the window is gone or the python3 stub has left its record. Answers have to be
 * queued before openWindow(), because boxes can appear while it runs. init() clears the update
 * folder before each case, and cleanup() checks what must hold after it.
 */
#include "TestSupport.h"
#include "UpdateServer.h"
#include "app/API_MyDataPool.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "update/Frame_UpData.h"
#include "update/UpdateLogic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

namespace
{

const QString kJsonPath01 = QStringLiteral("error code: jsonPath_01\nplease contact the official!");
const QString kJson03 = QStringLiteral("error code: json_03\nplease contact the official!");
const QString kPath04 = QStringLiteral("error code: path_04\nplease contact the official!");
// This text has no space after the colon, unlike the others. Boxes are compared as whole strings,
// so these constants have to match the window's texts character for character.
const QString kMd505 = QStringLiteral("error code:md5_05\nplease contact the official!");
const QString kZip06 =
    QStringLiteral("error code: zip_06\nzip format error.\nplease contact the official!");
const QString kLatest = QStringLiteral("Currently the latest version！");
const QString kRestart = QStringLiteral("Restart the software to complete the update？");

// The package limit while hostile packages are tried (the real one is 512 MiB),
// and the white space the server sends after an "endless" file.
constexpr int kPackageLimit = 256 * 1024;
// 16 << 20 is 16777216 bytes, 64 times kPackageLimit. hostilePackages() computes a digest over
// this tail, so a different length in the server script would make that digest wrong.
constexpr int kEndlessTail = 16 << 20; // as update_server.py

QString offer(const QString &version)
{
    return QStringLiteral("The latest version is %1, is it updated now?").arg(version);
}

QString md5Of(const QByteArray &data)
{
    // toHex() writes lower case, the only form that the window accepts.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Every file below dir but outside skip, with a digest of its content.
QMap<QString, QByteArray> contentsBelow(const QString &dir, const QString &skip)
{
    QMap<QString, QByteArray> contents;
    // QDir::System also lists links that lead nowhere, and Hidden lists names starting with a dot.
    // Linked folders are not entered.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // skip is compared as a plain prefix, so it needs its closing slash; without it a
        // neighbour such as update-away would be left out as well.
        if (!path.startsWith(skip))
            contents.insert(path, QCryptographicHash::hash(TestSupport::readAll(path), QCryptographicHash::Md5));
    }
    return contents;
}

QStringList entriesOf(const QString &dir)
{
    QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // QDir's default order ignores case, while sort() puts capitals first. The expected lists rely
    // on this, with Verodesk before restart.py.
    names.sort();
    return names;
}

// Gives names only, which is enough to find added files; contentsBelow() also shows changed ones.
QSet<QString> filesBelow(const QString &dir)
{
    QSet<QString> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(it.next());
    return files;
}

} // namespace

// The update window against a local HTTPS server whose certificate the test
// trusts; python3 is a stub that records the script it would run.
class TestUpdateWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionDecides_data();
    void versionDecides();
    void packageNameWithoutUnderscore();
    void upperCaseDigestFails();
    void missingUpdateFolder();
    void noToRestartKeepsEverything();
    void unsafeNamesWriteNothing_data();
    void unsafeNamesWriteNothing();
    void untrustedCertificate();
    void redirects_data();
    void redirects();
    void transferWatchdog_data();
    void transferWatchdog();
    void unpackProblems_data();
    void unpackProblems();
    void badInformation_data();
    void badInformation();
    void wholeUpdate();
    void hostilePackages_data();
    void hostilePackages();

private:
    void publishInfo(const QString &caseDir, const QByteArray &json,
                     const QString &route = QStringLiteral("files"));
    QByteArray infoJson(const QString &version, const QString &link, const QString &md5) const;
    QString publishPackage(const QString &caseDir, const QString &name, const QByteArray &zip);
    QPointer<updata> openWindow();
    bool packageRequested(const QString &name) const;
    QStringList seenTexts() const;
    void planAnswers(const QStringList &expected, QMessageBox::StandardButton offerAnswer,
                     QMessageBox::StandardButton restartAnswer) const;
    void grab(const QString &name, QWidget *shown) const;

    // One server and one good package serve all cases, so each case publishes below a folder name
    // of its own.
    UpdateServer m_server;
    QTemporaryDir m_tmp;
    QWidget m_home;
    QString m_record;     // what the python3 stub was asked to run
    QString m_installed;  // the installed program (temporary install folder)
    QByteArray m_package; // a good package holding "Verodesk"
    QByteArray m_newProgram;
    // Becomes null once the window has been deleted, which most cases take as the sign that the
    // update has ended.
    QPointer<updata> m_window;
};

void TestUpdateWindow::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // start() looks up python3 while PATH is still unchanged, and realPython() keeps that result
    // for the rest of the run.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_server.trust();

    // The install folder of the restart script, and a stub python3 first on PATH.
    const QString install = m_tmp.filePath(QStringLiteral("install"));
    QVERIFY(QDir().mkpath(install));
    // Has to be set before the settings are asked for the install folder; the next line checks
    // that it took effect.
    qputenv("VERODESK_INSTALL_DIR", install.toUtf8());
    QCOMPARE(Settings::installDir(), install + QLatin1Char('/'));
    m_installed = install + QStringLiteral("/Verodesk");
    QVERIFY(TestSupport::writeFile(m_installed, "installed program 1.4"));

    const QString bin = m_tmp.filePath(QStringLiteral("bin"));
    m_record = m_tmp.filePath(QStringLiteral("python3-called"));
    // Written beside and renamed, so the record never exists half written.
    const QByteArray record = m_record.toUtf8();
    // The stub writes its arguments without a line break, so the record holds exactly the path of
    // the script it was given. It does not run the script, so no case replaces or restarts
    // anything.
    QVERIFY(TestSupport::writeFile(bin + QStringLiteral("/python3"),
                                   "#!/bin/sh\nprintf '%s' \"$*\" > '" + record + ".part' && mv '"
                                       + record + ".part' '" + record + "'\n"));
    QVERIFY(QFile::setPermissions(bin + QStringLiteral("/python3"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The real interpreter has to be found before the next line puts the stub first. Otherwise
    // makeZip() below would call the stub and get no archive.
    QVERIFY(!UpdateServer::realPython().isEmpty());
    qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));

    m_newProgram = "#!/bin/sh\necho new program 1.5\n";
    const QString zip = m_tmp.filePath(QStringLiteral("good.zip"));
    // README is there to show that only the program is taken: hostilePackages() expects no README
    // in the update folder afterwards.
    QVERIFY(UpdateServer::makeZip(
        zip, {{QStringLiteral("Verodesk"), m_newProgram}, {QStringLiteral("README"), "notes"}}));
    m_package = TestSupport::readAll(zip);

    // Every case starts from installed version 1.4, so an offered 1.5 is newer.
    API_MyDataPool::software_version = QStringLiteral("1.4");
    // Silence for 1.5 seconds counts as a stall, which keeps the stalling rows short. The "slow
    // but steady" row depends on this value too.
    updata::setStallTimeoutMsForTests(1500);
    m_home.resize(1920, 1080);
    m_home.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&m_home));
}

void TestUpdateWindow::init()
{
    QDir update(Settings::updateDir());
    QVERIFY(update.exists());
    for (const QString &name :
         update.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo entry(update.filePath(name));
        // isDir() is also true for a link to a folder. Such a link is removed as a single entry,
        // so that clearing up does not reach into the folder it leads to.
        if (entry.isDir() && !entry.isSymLink())
            QVERIFY(QDir(entry.filePath()).removeRecursively());
        else
            QVERIFY(update.remove(name));
    }
    // The record lies outside the update folder, so it has to go separately, or a later case would
    // take it for its own.
    QFile::remove(m_record);
    MessageBox::reset();
}

void TestUpdateWindow::cleanup()
{
    // Cases that reach the script leave the window open, while the others have seen it close by
    // themselves.
    if (m_window)
        m_window->close();
    QTRY_VERIFY(m_window.isNull());
    // The limits belong to the class and not to one window. Clearing them here also covers a case
    // that stopped at a failed check.
    updata::setSizeLimitsForTests(0, 0);
    // An answer left over means a box the test expected was never asked.
    QCOMPARE(MessageBox::plannedAnswers(), 0);
    MessageBox::reset();
    // No case may touch the installed program, because replacing it is the work of the script that
    // the stub only records.
    QCOMPARE(TestSupport::readAll(m_installed), QByteArray("installed program 1.4"));
}

QByteArray TestUpdateWindow::infoJson(const QString &version, const QString &link,
                                      const QString &md5) const
{
    // arg() with several texts fills all places in one pass, so %2F or %2E in a link is not taken
    // for a place marker. Nothing is escaped for JSON, so the texts must not hold quotes or
    // backslashes.
    return QStringLiteral("{\"laptop\":{\"software_version\":\"%1\",\"software_link\":\"%2\","
                          "\"software_md5\":\"%3\",\"software_size\":\"0.1MB\"}}")
        .arg(version, link, md5)
        .toUtf8();
}

void TestUpdateWindow::publishInfo(const QString &caseDir, const QByteArray &json,
                                   const QString &route)
{
    // The file always goes to the same place below root(). The route is only the first part of the
    // address and tells the server how to send it: stall/watchdog/version_info.json sends
    // root/watchdog/version_info.json.
    QVERIFY(TestSupport::writeFile(
        m_server.root() + QLatin1Char('/') + caseDir + QStringLiteral("/version_info.json"), json));
    qputenv("VERODESK_UPDATE_URL",
            m_server.url(route + QLatin1Char('/') + caseDir + QStringLiteral("/version_info.json"))
                .toUtf8());
}

QString TestUpdateWindow::publishPackage(const QString &caseDir, const QString &name,
                                         const QByteArray &zip)
{
    const QString rel = caseDir + QLatin1Char('/') + name;
    TestSupport::writeFile(m_server.root() + QLatin1Char('/') + rel, zip);
    // The returned address uses the "files" route; a case that needs another route builds its link
    // itself.
    return m_server.url(QStringLiteral("files/") + rel);
}

QPointer<updata> TestUpdateWindow::openWindow()
{
    // As the home page does it.
    auto *window = new updata(&m_home);
    // The window may already have closed itself in its constructor, and showing it then would
    // bring it back.
    if (!window->isClosed()) {
        window->move(0, 0);
        window->resize(1920, 1080);
        window->showFullScreen();
    }
    // Kept so that cleanup() can close the window when a case stops early. The test does not
    // delete it, since the window has to do that itself once closed.
    m_window = window;
    return m_window;
}

bool TestUpdateWindow::packageRequested(const QString &name) const
{
    // The log covers the whole run, so a name fetched by an earlier case is found too. A check
    // that a package was not requested needs a name that nobody has fetched before.
    for (const QString &line : m_server.requests())
        if (line.endsWith(QLatin1Char('/') + name))
            return true;
    return false;
}

QStringList TestUpdateWindow::seenTexts() const
{
    QStringList texts;
    for (const MessageBox::Shown &seen : MessageBox::shown())
        texts << seen.title + QStringLiteral(": ") + seen.text;
    return texts;
}

// One answer per box expected ("title: text"), in order: the update offer
// gets offerAnswer, the restart question restartAnswer, every other box Ok.
void TestUpdateWindow::planAnswers(const QStringList &expected,
                                   QMessageBox::StandardButton offerAnswer,
                                   QMessageBox::StandardButton restartAnswer) const
{
    for (const QString &box : expected) {
        // The restart question has the title "update" as well, so it is tested before the general
        // prefix. The message about the latest version is titled "Update" with a capital and falls
        // through to Ok.
        if (box == QStringLiteral("update: ") + kRestart)
            MessageBox::setNextAnswer(restartAnswer);
        else if (box.startsWith(QLatin1String("update: ")))
            MessageBox::setNextAnswer(offerAnswer);
        else
            MessageBox::setNextAnswer(QMessageBox::Ok);
    }
}

// Screenshots for looking at the window, only when a folder is given.
void TestUpdateWindow::grab(const QString &name, QWidget *shown) const
{
    const QString dir = qEnvironmentVariable("VERODESK_UPDATE_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    if (!QTest::qWaitForWindowExposed(shown))
        return;
    // An exposed window may not be painted completely yet, so it gets another 300 ms before the
    // whole screen is taken.
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
}

void TestUpdateWindow::versionDecides_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.5 is newer") << "1.5"
                                  << "update" << offer(QStringLiteral("1.5"));
    // The titles differ in their first letter: the offer says "update", the message about the
    // latest version "Update".
    QTest::newRow("1.4 is the same") << "1.4"
                                     << "Update" << kLatest;
    QTest::newRow("1.10 is older as text") << "1.10"
                                           << "Update" << kLatest;
}

void TestUpdateWindow::versionDecides()
{
    QFETCH(QString, remote);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const QString link = publishPackage(QStringLiteral("versions"),
                                        QStringLiteral("Verodesk_%1.zip").arg(remote), m_package);
    // The package and its digest are valid in every row, so the version alone decides which box
    // appears.
    publishInfo(QStringLiteral("versions"), infoJson(remote, link, md5Of(m_package)));
    const QStringList expected{title + QStringLiteral(": ") + text};
    planAnswers(expected, QMessageBox::No, QMessageBox::No);

    const QPointer<updata> window = openWindow();
    QVERIFY(window && window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
    QCOMPARE(MessageBox::shown().first().icon, QMessageBox::Information);
    // The information file stays in the update folder even when the offer is declined.
    QVERIFY(QFile::exists(Settings::updateDir() + QStringLiteral("version_info.json")));
    // The log still holds the requests of earlier cases, so this test has to run before those that
    // download Verodesk_1.5.zip.
    QVERIFY(!packageRequested(QStringLiteral("Verodesk_%1.zip").arg(remote)));
}

void TestUpdateWindow::packageNameWithoutUnderscore()
{
    const QString link = publishPackage(QStringLiteral("nounderscore"),
                                        QStringLiteral("Verodesk1.5.zip"), m_package);
    publishInfo(QStringLiteral("nounderscore"), infoJson("1.5", link, md5Of(m_package)));
    const QStringList expected{QStringLiteral("update: ") + offer("1.5"),
                               QStringLiteral("Error: ") + kZip06};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
    // The name is judged after the user has agreed but before anything is fetched, so the server
    // must not have seen a request for it.
    QVERIFY(!packageRequested(QStringLiteral("Verodesk1.5.zip")));
}

void TestUpdateWindow::upperCaseDigestFails()
{
    const QString link =
        publishPackage(QStringLiteral("upper"), QStringLiteral("Verodesk_1.5.zip"), m_package);
    // The digest is right apart from its capitals, so only an exact comparison can refuse the
    // package.
    publishInfo(QStringLiteral("upper"), infoJson("1.5", link, md5Of(m_package).toUpper()));
    const QStringList expected{QStringLiteral("update: ") + offer("1.5"),
                               QStringLiteral("Error: ") + kMd505};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
    // The package was fetched, so the error comes from the digest check and not from a failed
    // request. Nothing was unpacked after it.
    QVERIFY(packageRequested(QStringLiteral("Verodesk_1.5.zip")));
    QVERIFY(!QFile::exists(Settings::updateDir() + QStringLiteral("Verodesk")));
}

void TestUpdateWindow::missingUpdateFolder()
{
    // Nothing is expected to connect to this link; the window has to give up before it even asks
    // for the information.
    publishInfo(QStringLiteral("nofolder"), infoJson("1.5", "https://127.0.0.1:1/V_1.zip", ""));
    const QString update = Settings::updateDir();
    const QString moved = TestSupport::dataRoot() + QStringLiteral("update-away");
    QVERIFY(QDir().rename(update, moved));
    const int requestsBefore = m_server.requests().size();
    // The missing folder brings two boxes, one after the other, and both need an answer.
    const QStringList expected{QStringLiteral("Error: ") + kJsonPath01,
                               QStringLiteral("Error: ") + kPath04};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QPointer<updata> window = openWindow();
    // The state is stored first and checked only after the folder is back. A check that failed
    // before that would leave the folder away, and init() would then fail for every later case.
    const bool closedAtOnce = window && window->isClosed();
    const bool shown = window && window->isVisible();
    QVERIFY(QDir().rename(moved, update));

    QVERIFY(closedAtOnce);
    QVERIFY(!shown);
    QCOMPARE(seenTexts(), expected);
    QTRY_VERIFY(window.isNull());
    // No new request means that the window gave up before contacting the server.
    QCOMPARE(m_server.requests().size(), requestsBefore);
}

void TestUpdateWindow::noToRestartKeepsEverything()
{
    const QString link =
        publishPackage(QStringLiteral("no"), QStringLiteral("Verodesk_1.5.zip"), m_package);
    publishInfo(QStringLiteral("no"), infoJson("1.5", link, md5Of(m_package)));
    const QStringList expected{QStringLiteral("update: ") + offer("1.5"),
                               QStringLiteral("update: ") + kRestart};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::No);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
    // The package stays after No, but it is not unpacked and no script is written, so unpacking
    // comes after the restart question.
    QCOMPARE(TestSupport::readAll(Settings::updateDir() + QStringLiteral("Verodesk_1.5.zip")), m_package);
    QVERIFY(!QFile::exists(Settings::updateDir() + QStringLiteral("Verodesk")));
    QVERIFY(!QFile::exists(Settings::updateDir() + QStringLiteral("restart.py")));
    QVERIFY(!QFile::exists(m_record));
}

void TestUpdateWindow::unsafeNamesWriteNothing_data()
{
    QTest::addColumn<bool>("information"); // the unsafe name is the information address
    QTest::addColumn<QString>("address");
    QTest::newRow("information with %2F") << true << "files/unsafe/..%2F..%2Fversion_info.json";
    QTest::newRow("package with %2F") << false << "files/unsafe/..%2F..%2FVerodesk_1.5.zip";
    QTest::newRow("package named ..") << false << "files/unsafe/%2E%2E";
    QTest::newRow("package with backslashes") << false << "files/unsafe/Verodesk_1.5%5C..%5Cx.zip";
}

void TestUpdateWindow::unsafeNamesWriteNothing()
{
    QFETCH(bool, information);
    QFETCH(QString, address);
    publishInfo(QStringLiteral("unsafe"), infoJson("1.5", m_server.url(address), md5Of(m_package)));
    // In the information row the odd address replaces the one just published, so the window meets
    // it before its first request. In the other rows it is only the package link inside a good
    // information file.
    if (information)
        qputenv("VERODESK_UPDATE_URL", m_server.url(address).toUtf8());
    // This is the folder above the data root, so a file written through ../../ from the update
    // folder would be found.
    const QString everything = QDir(TestSupport::dataRoot() + QStringLiteral("..")).absolutePath();
    const QSet<QString> before = filesBelow(everything);
    const int requestsBefore = m_server.requests().size();
    // A bad information name ends the update at once with two errors. A bad package name shows
    // only after the offer has been accepted, and then gives one.
    const QStringList expected =
        information ? QStringList{QStringLiteral("Error: ") + kJsonPath01,
                                  QStringLiteral("Error: ") + kPath04}
                    : QStringList{QStringLiteral("update: ") + offer("1.5"),
                                  QStringLiteral("Error: ") + kJsonPath01};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
    if (information)
        QCOMPARE(m_server.requests().size(), requestsBefore);
    else
        QCOMPARE(m_server.requests().size(), requestsBefore + 1); // the information only
    const QSet<QString> added = filesBelow(everything) - before;
    const QSet<QString> allowed{Settings::updateDir() + QStringLiteral("version_info.json")};
    // Only the information file may be new. On failure the message lists the paths that should not
    // be there.
    QVERIFY2((added - allowed).isEmpty(),
             qPrintable(QStringList((added - allowed).values()).join(' ')));
}

void TestUpdateWindow::untrustedCertificate()
{
    // This server offers a valid information file, so its certificate is the only reason for the
    // window to fail.
    UpdateServer stranger; // its own certificate, never trusted
    QVERIFY2(stranger.start(), qPrintable(stranger.errorString()));
    QVERIFY(TestSupport::writeFile(
        stranger.root() + QStringLiteral("/version_info.json"),
        infoJson("1.5", stranger.url("files/Verodesk_1.5.zip"), md5Of(m_package))));
    qputenv("VERODESK_UPDATE_URL", stranger.url("files/version_info.json").toUtf8());
    const QStringList expected{QStringLiteral("Error: ") + kJson03};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
    // The TLS handshake fails before any HTTP request is sent, so the log stays empty.
    QVERIFY(stranger.requests().isEmpty());
}

void TestUpdateWindow::redirects_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("HTTPS to HTTPS is followed")
        << "redirect/https" << QStringList{QStringLiteral("update: ") + offer("1.5")};
    QTest::newRow("HTTPS to HTTP is refused")
        << "redirect/http" << QStringList{QStringLiteral("Error: ") + kJson03};
}

void TestUpdateWindow::redirects()
{
    QFETCH(QString, route);
    QFETCH(QStringList, expected);
    // The package behind this link is not published. Only the information file is redirected, and
    // the offer is answered with No.
    publishInfo(QStringLiteral("redirect"),
                infoJson("1.5", m_server.url("files/redirect/Verodesk_1.5.zip"), md5Of(m_package)),
                route);
    planAnswers(expected, QMessageBox::No, QMessageBox::No);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
    // Log lines start with the scheme and a space, so "http " does not match lines that begin with
    // "https ". No request of the run so far may have used plain HTTP.
    for (const QString &line : m_server.requests())
        QVERIFY2(!line.startsWith(QLatin1String("http ")), qPrintable(line));
}

void TestUpdateWindow::transferWatchdog_data()
{
    QTest::addColumn<QString>("infoRoute");
    QTest::addColumn<QString>("packageRoute");
    QTest::addColumn<QStringList>("expected");
    const QString question = QStringLiteral("update: ") + offer("1.5");
    // When the information stalls, the error comes before any offer, so this row has only one box.
    QTest::newRow("information stalls")
        << "stall"
        << "files" << QStringList{QStringLiteral("Error: ") + kJson03};
    // Here the information arrives normally, so the offer comes first, and the stall is then
    // reported as a digest error.
    QTest::newRow("package stalls")
        << "files"
        << "stall" << QStringList{question, QStringLiteral("Error: ") + kMd505};
    // Longer than the stall limit in all, but never silent for that long.
    QTest::newRow("slow but steady")
        << "slow"
        << "slow" << QStringList{question, QStringLiteral("update: ") + kRestart};
}

void TestUpdateWindow::transferWatchdog()
{
    QFETCH(QString, infoRoute);
    QFETCH(QString, packageRoute);
    QFETCH(QStringList, expected);
    // The stalling route sends the whole file but promises more: what arrives
    // would pass every check, so only the stall can fail it.
    publishPackage(QStringLiteral("watchdog"), QStringLiteral("Verodesk_1.5.zip"), m_package);
    // Built by hand, because the address from publishPackage() would use the "files" route.
    const QString link = m_server.url(packageRoute + QStringLiteral("/watchdog/Verodesk_1.5.zip"));
    publishInfo(QStringLiteral("watchdog"), infoJson("1.5", link, md5Of(m_package)), infoRoute);
    // The steady row gets as far as the restart question, and No closes the window there without
    // running the script.
    planAnswers(expected, QMessageBox::Yes, QMessageBox::No);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
    QCOMPARE(seenTexts(), expected);
    QVERIFY(!QFile::exists(m_record));
}

void TestUpdateWindow::unpackProblems_data()
{
    QTest::addColumn<QString>("kind");
    // The archive is sound but holds only a file called Something, so unpacking works and the
    // search for the program fails.
    QTest::newRow("archive without the program") << "other";
    QTest::newRow("not an archive") << "garbage";
    QTest::newRow("package of another program") << "othername";
}

void TestUpdateWindow::unpackProblems()
{
    QFETCH(QString, kind);
    QByteArray package;
    QString name = QStringLiteral("Verodesk_1.5.zip");
    if (kind == QLatin1String("garbage")) {
        package = "this is not a zip archive";
    } else if (kind == QLatin1String("other")) {
        const QString zip = m_tmp.filePath(QStringLiteral("other.zip"));
        QVERIFY(UpdateServer::makeZip(zip, {{QStringLiteral("Something"), m_newProgram}}));
        package = TestSupport::readAll(zip);
    } else {
        package = m_package;
        // The archive does hold Verodesk, but the package name now gives Other as the program, and
        // the two have to agree.
        name = QStringLiteral("Other_1.5.zip");
    }
    // A program left by an earlier update must not be taken for the new one.
    QVERIFY(TestSupport::writeFile(Settings::updateDir() + QStringLiteral("Verodesk"), "stale"));
    const QString link = publishPackage(QStringLiteral("unpack"), name, package);
    // The digest is computed from the bytes really sent, so it matches and the failure can only
    // come from unpacking.
    publishInfo(QStringLiteral("unpack"), infoJson("1.5", link, md5Of(package)));
    // The restart question comes before unpacking, so the user has already said Yes twice when the
    // error appears.
    const QStringList expected{QStringLiteral("update: ") + offer("1.5"),
                               QStringLiteral("update: ") + kRestart,
                               QStringLiteral("Error: ") + kZip06};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
    QCOMPARE(seenTexts(), expected);
    QVERIFY(!QFile::exists(m_record));
    QVERIFY(!QFile::exists(Settings::updateDir() + QStringLiteral("restart.py")));
}

void TestUpdateWindow::badInformation_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no laptop") << "files"
                               << QByteArray(R"({"desktop":{"software_version":"1.5"}})");
    QTest::newRow("not JSON") << "files" << QByteArray(R"({"laptop":{"software_version":"1.5")");
    QTest::newRow("empty reply") << "empty" << QByteArray("{}");
    QTest::newRow("not found") << "missing" << QByteArray("{}");
}

void TestUpdateWindow::badInformation()
{
    QFETCH(QString, route);
    QFETCH(QByteArray, content);
    publishInfo(QStringLiteral("bad"), content, route);
    // All these failures end in the same box and without an offer, whether the content or the
    // reply itself was bad.
    const QStringList expected{QStringLiteral("Error: ") + kJson03};
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QPointer<updata> window = openWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    QCOMPARE(seenTexts(), expected);
}

void TestUpdateWindow::wholeUpdate()
{
    const QString link =
        publishPackage(QStringLiteral("whole"), QStringLiteral("Verodesk_1.5.zip"), m_package);
    publishInfo(QStringLiteral("whole"), infoJson("1.5", link, md5Of(m_package)));
    // An older program lies in the way, and the check for m_newProgram below shows that it was
    // replaced.
    QVERIFY(TestSupport::writeFile(Settings::updateDir() + QStringLiteral("Verodesk"), "stale"));

    // Real boxes here: the probe looks at the window while each question is
    // open, then answers Yes.
    QStringList seen;
    bool sawDownloading = false;
    bool questionOverBlack = false;
    QTimer probe;
    // The timer keeps firing while a box is open, because a modal box runs its own event loop.
    // That lets the probe look at the window in the middle of the update.
    connect(&probe, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("looked").toBool() || !m_window)
            return;
        // Marked before anything else is done, because grab() runs the event loop and the timer
        // would otherwise handle the same box again from inside this call.
        box->setProperty("looked", true);
        seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        auto *label = m_window->findChild<QLabel *>(QStringLiteral("label"));
        auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        if (label && bar && box->text() == kRestart) {
            grab(QStringLiteral("update-downloading.png"), box);
            // A progress bar whose minimum and maximum are both 0 shows Qt's busy display, so this
            // also checks that no percentage is shown.
            sawDownloading =
                label->isVisible() && label->text() == QLatin1String("Downloading") &&
                label->styleSheet() == QLatin1String("color:rgba(255,255,255,100%)") &&
                bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0 &&
                bar->size() == QSize(300, 10) &&
                bar->styleSheet().startsWith(QLatin1String("QProgressBar{height:8px;"));
        } else if (label && bar) {
            grab(QStringLiteral("update-question.png"), box);
            // While the offer is open, neither the label nor the bar may be visible yet.
            questionOverBlack = !label->isVisible() && !bar->isVisible();
        }
        // The click is queued, so the box closes after this function has returned and not while it
        // still uses the box.
        QMetaObject::invokeMethod(box->button(QMessageBox::Yes), "click", Qt::QueuedConnection);
    });
    probe.start(10);

    const QPointer<updata> window = openWindow();
    QVERIFY(window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
    probe.stop();

    const QString updateDir = Settings::updateDir();
    const QString script = updateDir + QStringLiteral("restart.py");
    // The stub recorded its arguments, so python3 was called with the script's path and nothing
    // else.
    QCOMPARE(TestSupport::readAll(m_record), script.toUtf8());
    QCOMPARE(
        QString::fromUtf8(TestSupport::readAll(script)),
        UpdateLogic::restartScript(updateDir, Settings::installDir(), QStringLiteral("Verodesk")));
    QCOMPARE(TestSupport::readAll(updateDir + QStringLiteral("Verodesk")), m_newProgram);
    QCOMPARE(TestSupport::readAll(updateDir + QStringLiteral("Verodesk_1.5.zip")), m_package);
    QCOMPARE(seen, (QStringList{QStringLiteral("update: ") + offer("1.5"),
                                QStringLiteral("update: ") + kRestart}));
    QVERIFY(questionOverBlack);
    QVERIFY(sawDownloading);
    // The script ends the program; until then the window stays.
    QVERIFY(window && window->isVisible() && !window->isClosed());
}

void TestUpdateWindow::hostilePackages_data()
{
    QTest::addColumn<QString>("leftover"); // what an earlier package left in the update folder
    QTest::addColumn<QString>("contents"); // what the package holds
    QTest::addColumn<QString>("infoRoute");
    QTest::addColumn<QString>("packageRoute");
    QTest::addColumn<QStringList>("expected");
    const QString question = QStringLiteral("update: ") + offer("1.5");
    const QString restart = QStringLiteral("update: ") + kRestart;
    const QString md5Error = QStringLiteral("Error: ") + kMd505;

    // The program itself is sound here, so the update goes on, with a script
    // of its own.
    QTest::newRow("restart.py link in the package") << ""
                                                    << "restart.py link"
                                                    << "files"
                                                    << "files" << QStringList{question, restart};
    QTest::newRow("restart.py link left in the update folder")
        << "restart.py link"
        << "good"
        << "files"
        << "files" << QStringList{question, restart};

    // The leftover lib leads to the outside folder, and the package holds lib/evil.py. Unpacking
    // straight into the update folder would write the file outside. The package holds no program
    // either, so the row ends with the zip error.
    QTest::newRow("link folder left by an earlier package")
        << "folder link"
        << "entry through the folder link"
        << "files"
        << "files" << QStringList{question, restart, QStringLiteral("Error: ") + kZip06};
    QTest::newRow("endless information file")
        << ""
        << "good"
        << "endless"
        << "files" << QStringList{QStringLiteral("Error: ") + kJson03};
    QTest::newRow("endless package") << ""
                                     << "good"
                                     << "files"
                                     << "endless" << QStringList{question, md5Error};
    // kPackageLimit * 4 is 1048576 bytes. The package itself is far smaller, so only the announced
    // length can be the reason to refuse it.
    QTest::newRow("package announced past the limit")
        << ""
        << "good"
        << "files" << QStringLiteral("announce/%1").arg(kPackageLimit * 4)
        << QStringList{question, md5Error};
    QTest::newRow("package larger than announced")
        << ""
        << "good"
        << "files"
        << "announce/100" // the package is a few hundred bytes
        << QStringList{question, md5Error};
    // The offer still appears, because the link is looked at only when the package is to be
    // fetched. The refusal then shows as a digest error.
    QTest::newRow("plain-HTTP link") << ""
                                     << "good"
                                     << "files"
                                     << "plain" << QStringList{question, md5Error};
}

void TestUpdateWindow::hostilePackages()
{
    QFETCH(QString, leftover);
    QFETCH(QString, contents);
    QFETCH(QString, infoRoute);
    QFETCH(QString, packageRoute);
    QFETCH(QStringList, expected);
    const QString updateDir = Settings::updateDir();
    const QString outside = TestSupport::dataRoot() + QStringLiteral("outside/");
    const QString victim = outside + QStringLiteral("victim.py");
    QVERIFY(TestSupport::writeFile(victim, "print('victim')\n"));

    if (leftover == QLatin1String("restart.py link"))
        QVERIFY(QFile::link(victim, updateDir + QStringLiteral("restart.py")));
    else if (leftover == QLatin1String("folder link"))
        QVERIFY(QFile::link(outside, updateDir + QStringLiteral("lib")));
    // Taken before the update, so that the end of the test can tell older entries from those that
    // the update added.
    const QStringList leftovers = entriesOf(updateDir);

    QByteArray package = m_package;
    if (contents != QLatin1String("good")) {
        QMap<QString, QByteArray> entries;
        QMap<QString, QString> links;
        if (contents == QLatin1String("restart.py link")) {
            entries.insert(QStringLiteral("Verodesk"), m_newProgram);
            // The link holds the victim's full path, so writing restart.py through it would change
            // the victim wherever the archive is unpacked.
            links.insert(QStringLiteral("restart.py"), victim);
        } else {
            entries.insert(QStringLiteral("lib/evil.py"), "print('evil')\n");
        }
        const QString zip = m_tmp.filePath(QStringLiteral("hostile.zip"));
        QVERIFY(UpdateServer::makeZip(zip, entries, links));
        package = TestSupport::readAll(zip);
    }
    QString digest = md5Of(package);
    // The digest covers the package and the whole tail, so a client that read everything would
    // find it correct. Only the size limit can refuse this row.
    if (packageRoute == QLatin1String("endless")) // what a client without a limit would get
        digest = md5Of(package + QByteArray(kEndlessTail, ' '));

    const QString caseDir = QStringLiteral("hostile");
    // The returned address is not used, since the row decides over the route and the scheme.
    publishPackage(caseDir, QStringLiteral("Verodesk_1.5.zip"), package);
    const QString rel = caseDir + QStringLiteral("/Verodesk_1.5.zip");
    const QString link = packageRoute == QLatin1String("plain")
                             ? m_server.plainUrl(QStringLiteral("files/") + rel)
                             : m_server.url(packageRoute + QLatin1Char('/') + rel);
    const QByteArray json = infoJson("1.5", link, digest);
    // Valid JSON followed by endless white space: only a limit refuses it.
    publishInfo(caseDir, json, infoRoute);
    planAnswers(expected, QMessageBox::Yes, QMessageBox::Yes);

    const QString everything = QDir(TestSupport::dataRoot() + QStringLiteral("..")).absolutePath();
    // Taken after publishing and before the window opens, so every difference found later comes
    // from the update. The update folder has its own checks.
    const QMap<QString, QByteArray> before = contentsBelow(everything, updateDir);
    // With 256 KiB in place of 512 MiB, the 16 MiB tail is enough to pass the limit.
    updata::setSizeLimitsForTests(0, kPackageLimit);
    const QPointer<updata> window = openWindow();
    // Two boxes ending with the restart question mean that the script is called and the window
    // stays open. The row with three boxes also asks it but ends with an error, so there the
    // window closes.
    const bool scriptRuns = expected.size() == 2 && expected.last().endsWith(kRestart);
    if (scriptRuns)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);

    QCOMPARE(seenTexts(), expected);
    // Error boxes are expected to carry the information icon too, not a warning or critical one.
    for (const MessageBox::Shown &seen : MessageBox::shown())
        QCOMPARE(seen.icon, QMessageBox::Information);
    // Comparing digests as well as names shows files that were added, removed or changed outside
    // the update folder.
    QCOMPARE(contentsBelow(everything, updateDir), before);
    QCOMPARE(TestSupport::readAll(victim), QByteArray("print('victim')\n"));
    for (const QString &line : m_server.requests())
        QVERIFY2(!line.startsWith(QLatin1String("http ")), qPrintable(line));

    const QString script = updateDir + QStringLiteral("restart.py");
    if (scriptRuns) {
        QCOMPARE(TestSupport::readAll(m_record), script.toUtf8());
        // The script has to be a file of its own even when a link had its name. Reading through
        // the link would give the same text, so the comparison below could not tell.
        QVERIFY(!QFileInfo(script).isSymLink());
        QCOMPARE(QString::fromUtf8(TestSupport::readAll(script)),
                 UpdateLogic::restartScript(updateDir, Settings::installDir(),
                                            QStringLiteral("Verodesk")));
        QCOMPARE(TestSupport::readAll(updateDir + QStringLiteral("Verodesk")), m_newProgram);
        // The exact list shows that README, links from the package and any folder used for
        // unpacking are gone.
        QCOMPARE(entriesOf(updateDir),
                 (QStringList{QStringLiteral("Verodesk"), QStringLiteral("Verodesk_1.5.zip"),
                              QStringLiteral("restart.py"), QStringLiteral("version_info.json")}));
        return;
    }
    // Nothing installed, no script run, and nothing of the package left.
    QVERIFY(!QFile::exists(m_record));
    QVERIFY(!QFileInfo::exists(updateDir + QStringLiteral("Verodesk")));
    QStringList remaining = leftovers;
    // An information file that never ends is not kept, while in the other rows it was saved before
    // the package failed.
    if (infoRoute != QLatin1String("endless"))
        remaining << QStringLiteral("version_info.json");
    // The added name may stand in the wrong place, and entriesOf() returns a sorted list.
    remaining.sort();
    QCOMPARE(entriesOf(updateDir), remaining);
}

VERODESK_TEST_MAIN(TestUpdateWindow)
#include "tst_update_window.moc"
