// verodesk-course install and --rollback: the swap of a data root's course
// tree, refused for broken packs and while a home screen holds the data
// root, and killed at random moments. VERODESK_KILL_SEED replays a run.
#include "../accounts/DatabaseFixture.h"

#include "accounts/API_MySQLite.h"
#include "app/DataRootLock.h"
#include "app/Settings.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Run = TestSupport::ProgramRun;
using Tree = QMap<QString, QByteArray>; // relative path -> digest ("/" for a folder)

// Starts the tool as a separate process, so the tests judge it by its exit code and error text,
// and a lock held in the test process is foreign to it.
Run tool(const QStringList &arguments)
{
    return TestSupport::runProgram(QStringLiteral(VERODESK_COURSE_TOOL), arguments);
}

// Two maps are equal when the same relative paths hold the same bytes; times and permissions are
// not recorded. A folder is stored as "/", which no 20-byte digest can equal, so the loss of an
// empty folder shows too. A root that does not exist gives an empty map.
Tree tree(const QString &root)
{
    Tree map;
    // Hidden and system entries count as well, so a stray dot file makes two trees differ.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cuts off the root and the slash after it: with root "/r/course", "/r/course/en/x"
        // becomes "en/x". The root must therefore be passed without a trailing slash.
        map.insert(path.mid(root.size() + 1),
                   it.fileInfo().isDir()
                       ? QByteArray("/")
                       : QCryptographicHash::hash(TestSupport::readAll(path),
                                                  QCryptographicHash::Sha1));
    }
    return map;
}

// Names of the data root's entries, hidden ones included.
QStringList entries(const QString &root)
{
    // The fixed name order lets two listings be compared directly as lists.
    return QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Ends in a slash, so class and file names are appended directly.
const QString kPart = QStringLiteral("en/python/Loops/PPT/");

} // namespace

// initTestCase builds the two packs once; init puts the old tree back before each test function
// and data row, so no test depends on what another installed. m_old and m_new must stay as built,
// because m_oldTree and m_newTree describe them; brokenPacks therefore damages a copy.
class TestCourseInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void installKeepsProgressAndRollsBack();
    void installFromTar_data();
    void installFromTar();
    void refusedWhileAHomeScreenRuns();
    void refusedWhileAnotherUsersHomeScreenRuns();
    void brokenPacks_data();
    void brokenPacks();
    void killedAtRandomMoments();

private:
    // Relies on dataRoot() ending in a slash; the result has none at its end, as tree() requires.
    QString live() const { return TestSupport::dataRoot() + "course"; }
    // Install parks the replaced tree here, and --rollback exchanges it with the live one.
    QString previous() const { return TestSupport::dataRoot() + "course.previous"; }

    QTemporaryDir m_dir;
    QString m_old;   // the sample's course folder
    QString m_new;   // the same with one more slide class
    Tree m_oldTree;
    Tree m_newTree;
};

// The new pack is the old one plus a copy of The_for_Loop named Loops_Again, which keeps it valid
// while making it differ by a known addition.
void TestCourseInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString sample = m_dir.filePath("sample");
    const Run made = tool({"sample", sample});
    QVERIFY2(made.code == 0, qPrintable(made.errors));
    m_old = sample + "/course";
    m_new = m_dir.filePath("new/course");
    QVERIFY(TestSupport::copyTree(m_old, m_new));
    QVERIFY(TestSupport::copyTree(m_new + '/' + kPart + "The_for_Loop", m_new + '/' + kPart + "Loops_Again"));
    // An icon file bears the name of its class, so the copied class needs its icon renamed.
    QVERIFY(QDir().rename(m_new + '/' + kPart + "Loops_Again/icon/The_for_Loop.png.et",
                          m_new + '/' + kPart + "Loops_Again/icon/Loops_Again.png.et"));
    QFile catalogue(m_new + '/' + kPart + "catalog.txt");
    QVERIFY(catalogue.open(QIODevice::Append));
    catalogue.write("Loops_Again\n");
    // Closing writes out the buffered line before the tool, another process, reads the catalogue.
    catalogue.close();
    // Shows the pack is accepted as it stands, so a refusal in brokenPacks comes from the damage
    // done there.
    QCOMPARE(tool({"check", m_new}).code, 0);
    m_oldTree = tree(m_old);
    m_newTree = tree(m_new);
    // If the trees were equal, no later comparison could tell a swap from an install that did
    // nothing.
    QVERIFY(m_newTree.size() > m_oldTree.size());
}

// The data root holds the sample's course and a database with one learner.
void TestCourseInstall::init()
{
    DatabaseFixture::reset();
    // Both trees go before the copy, so nothing left by the previous test mixes with this one's
    // start.
    QDir(live()).removeRecursively();
    QDir(previous()).removeRecursively();
    QVERIFY(TestSupport::copyTree(m_old, live()));
    // Start-up creates the progress columns for the classes it finds, so the course must be in
    // place before it, and it must run before the updates below.
    DatabaseFixture::start();
    DatabaseFixture::registerLearner("kim");
    QVERIFY(API_MySQLite().UpdateRecord("python", "kim", "Loops_The_for_Loop_status", "1"));
    QVERIFY(API_MySQLite().UpdateRecord("pythonPPT", "kim", "Loops_The_for_Loop_page", "4"));
}

void TestCourseInstall::installKeepsProgressAndRollsBack()
{
    // Compared byte for byte after the install: the swap may not touch the database, not even to
    // add columns.
    const QByteArray database = DatabaseFixture::fileBytes(Settings::databasePath());
    const Run installed = tool({"install", m_new, TestSupport::dataRoot()});
    QVERIFY2(installed.code == 0, qPrintable(installed.errors));
    QCOMPARE(tree(live()), m_newTree);
    QCOMPARE(tree(previous()), m_oldTree);
    QCOMPARE(DatabaseFixture::fileBytes(Settings::databasePath()), database);
    // Joining the names lets one search cover them all; a leftover working folder of the install
    // would show by this prefix.
    QVERIFY(!entries(TestSupport::dataRoot()).join(' ').contains(".course.install-"));

    // The start-up gives the new class its columns; earlier progress stays.
    const QString column = API_MySQLite::progressColumn("Loops", "Loops_Again", "page");
    // An invalid value means the column does not exist yet, so it is the start-up that follows,
    // not the install, that adds it with "0".
    QVERIFY(!DatabaseFixture::rawValue("pythonPPT", column, "kim").isValid());
    DatabaseFixture::start();
    QCOMPARE(DatabaseFixture::rawValue("pythonPPT", column, "kim").toString(), QString("0"));
    QCOMPARE(API_MySQLite().InquireDB_CLASS("kim", "pythonPPT", "Loops", "The_for_Loop", "page"), 4);

    // Rollback is an exchange, not a deletion: the old tree goes live and the new one takes its
    // place as the previous tree.
    const Run back = tool({"install", "--rollback", TestSupport::dataRoot()});
    QVERIFY2(back.code == 0, qPrintable(back.errors));
    QCOMPARE(tree(live()), m_oldTree);
    QCOMPARE(tree(previous()), m_newTree);

    // A second install drops the tree before the previous one.
    QCOMPARE(tool({"install", m_new, TestSupport::dataRoot()}).code, 0);
    QCOMPARE(tree(live()), m_newTree);
    QCOMPARE(tree(previous()), m_oldTree);
}

void TestCourseInstall::installFromTar_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("top"); // what the archive holds at its top
    QTest::newRow("gnu, course folder") << "gnu" << "course";
    QTest::newRow("pax, course folder") << "posix" << "course";
    QTest::newRow("ustar, its contents") << "ustar" << ".";
}

void TestCourseInstall::installFromTar()
{
    QFETCH(QString, format);
    QFETCH(QString, top);
    const QString archive = m_dir.filePath("pack.tar");
    QFile::remove(archive);
    // For "course" tar starts in the parent of m_new and packs the folder by name; for "." it
    // starts inside m_new, so "en" and its siblings stand at the top. Install must arrive at the
    // same tree from both.
    const QString from = top == "." ? m_new : QFileInfo(m_new).absolutePath();
    QCOMPARE(QProcess::execute("tar", {"--format=" + format, "-cf", archive, "-C", from, top}), 0);
    const Run installed = tool({"install", archive, TestSupport::dataRoot()});
    QVERIFY2(installed.code == 0, qPrintable(installed.errors));
    QCOMPARE(tree(live()), m_newTree);
    QCOMPARE(tree(previous()), m_oldTree);
}

void TestCourseInstall::refusedWhileAHomeScreenRuns()
{
    DataRootLock homeScreen;
    QVERIFY(homeScreen.holdWhileRunning(TestSupport::dataRoot()));
    // Listed once the lock is held, so anything taking the lock might add is in both listings.
    const QStringList before = entries(TestSupport::dataRoot());
    for (const QStringList &arguments :
         {QStringList{"install", m_new, TestSupport::dataRoot()},
          QStringList{"install", "--rollback", TestSupport::dataRoot()}}) {
        // Rollback needs a previous tree; with one in place, the lock is what stands in its way.
        if (arguments.contains("--rollback"))
            QVERIFY(TestSupport::copyTree(m_new, previous()));
        const Run refused = tool(arguments);
        // Code 4 is kept apart from 1, which brokenPacks expects for a pack that is refused.
        QCOMPARE(refused.code, 4);
        QVERIFY2(refused.errors.contains("a home screen is running"), qPrintable(refused.errors));
        QCOMPARE(tree(live()), m_oldTree);
    }
    // The tree planted for the rollback round has to go before the listings are compared.
    QDir(previous()).removeRecursively();
    QCOMPARE(entries(TestSupport::dataRoot()), before);

    // The same install passes once the lock is gone, so the refusals above were due to it.
    homeScreen.unlock();
    QCOMPARE(tool({"install", m_new, TestSupport::dataRoot()}).code, 0);
    QCOMPARE(tree(live()), m_newTree);
}

// The home screen of a user who may not write into the data root holds it
// all the same (util-linux flock takes the same lock as the program).
void TestCourseInstall::refusedWhileAnotherUsersHomeScreenRuns()
{
    // Changing to another user id takes root, so an ordinary run skips this test.
    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()
        || QStandardPaths::findExecutable("flock").isEmpty())
        QSKIP("needs root, setpriv and flock to act as another user");
    QTemporaryDir shared(QDir::tempPath() + "/install-other-user-XXXXXX");
    // QTemporaryDir makes its folder accessible to its owner alone; without this the other user
    // could not reach root.
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0755) == 0);
    const QString root = shared.path() + "/root";
    QVERIFY(TestSupport::copyTree(m_old, root + "/course"));
    // Others may open and read the folder but not write into it, which is the case under test.
    QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);

    QProcess other;
    // flock takes the shared lock and runs sh while holding it. "held" is printed after the lock
    // is taken, and cat then keeps it until its input closes. With --nonblock, flock fails at once
    // instead of waiting.
    other.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "flock",
                            "--shared", "--nonblock", root, "sh", "-c", "echo held; exec cat"});
    QVERIFY(other.waitForStarted(10000));
    // Waiting for the output, not just for the start, keeps the install from running before the
    // lock is held.
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readAllStandardOutput(), QByteArray("held\n"));

    const Run refused = tool({"install", m_new, root});
    QCOMPARE(refused.code, 4);
    QCOMPARE(tree(root + "/course"), m_oldTree);

    // End of input ends cat and with it flock, which frees the lock; the wait makes sure of that
    // before the next install.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(10000));
    const Run installed = tool({"install", m_new, root});
    QVERIFY2(installed.code == 0, qPrintable(installed.errors));
    QCOMPARE(tree(root + "/course"), m_newTree);
}

// All five rows expect exit code 1, so it is the message that shows the pack was refused for the
// intended reason.
void TestCourseInstall::brokenPacks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("lesson missing") << "missing" << 1 << "has errors, nothing installed";
    QTest::newRow("link out of the pack") << "link" << 1 << "is a link out of the tree";
    QTest::newRow("tar leaving its folder") << "dotdot" << 1 << "leaves the archive's folder";
    QTest::newRow("tar with a link") << "tarlink" << 1 << "not a regular file or folder";
    QTest::newRow("not a tar") << "garbage" << 1 << "is not a tar archive";
}

// A pack that is refused changes nothing in the data root, nor outside it.
void TestCourseInstall::brokenPacks()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString pack = work.filePath("course");
    QVERIFY(TestSupport::copyTree(m_new, pack));
    const QString lesson = "en/python/Loops/Text/Why_Loops/Why_Loops.txt.et";
    QString argument = pack;
    if (kind == "missing") {
        QVERIFY(QFile::remove(pack + '/' + lesson));
    } else if (kind == "link") {
        QVERIFY(TestSupport::writeFile(work.filePath("secret"), "secret"));
        QVERIFY(QFile::remove(pack + '/' + lesson));
        QVERIFY(QFile::link(work.filePath("secret"), pack + '/' + lesson));
    } else if (kind == "dotdot" || kind == "tarlink") {
        argument = work.filePath("pack.tar");
        const QString odd = pack + "/en/odd";
        if (kind == "tarlink")
            QVERIFY(QFile::link("/etc/passwd", odd));
        QStringList tarArguments{"-cf", argument, "-C", work.path(), "course"};
        if (kind == "dotdot") {
            QVERIFY(TestSupport::writeFile(work.filePath("escape.txt"), "out"));
            // The transform renames escape.txt inside the archive, and -P stops tar from stripping
            // the ".." parts. Unpacked in /r/tmp, course/../../escape.txt would land at
            // /r/escape.txt, one level above that folder.
            tarArguments = QStringList{"-cf", argument, "-C", work.path(), "-P",
                                       "--transform=s|^escape.txt|course/../../escape.txt|",
                                       "course", "escape.txt"};
        }
        QCOMPARE(QProcess::execute("tar", tarArguments), 0);
    } else {
        argument = work.filePath("pack.tar");
        // 2048 bytes fill four 512-byte tar blocks, so the length would suit an archive, but no
        // block holds a valid header.
        QVERIFY(TestSupport::writeFile(argument, QByteArray(2048, 'z')));
    }
    const QStringList before = entries(TestSupport::dataRoot());
    // dataRoot() ends in a slash, so absolutePath() yields the data root itself: "/a/root/" gives
    // "/a/root", and "/.." then lists "/a", where a file escaping the data root would appear.
    const QStringList outside = entries(QFileInfo(TestSupport::dataRoot()).absolutePath() + "/..");
    const Run refused = tool({"install", argument, TestSupport::dataRoot()});
    QCOMPARE(refused.code, code);
    QVERIFY2(refused.errors.contains(message), qPrintable(refused.errors.right(1500)));
    QVERIFY(!refused.errors.contains("secret\n"));
    QCOMPARE(tree(live()), m_oldTree);
    QCOMPARE(entries(TestSupport::dataRoot()), before);
    QCOMPARE(entries(QFileInfo(TestSupport::dataRoot()).absolutePath() + "/.."), outside);
}

// Killed anywhere, install leaves the old or the new tree whole in place;
// the next install clears what a killed one left.
void TestCourseInstall::killedAtRandomMoments()
{
    QRandomGenerator random;
    TestSupport::seedReplayably(random);
    QElapsedTimer timer;
    timer.start();
    // One undisturbed install, process start included, sets the time scale for the kills; the
    // rollback after it makes the old tree live again.
    QCOMPARE(tool({"install", m_new, TestSupport::dataRoot()}).code, 0);
    const qint64 fullUs = timer.nsecsElapsed() / 1000;
    QCOMPARE(tool({"install", "--rollback", TestSupport::dataRoot()}).code, 0);

    int old = 0;
    int fresh = 0;
    int killed = 0;
    for (int round = 0; round < 30; ++round) {
        const Tree before = tree(live());
        // Each round installs the tree that is not live, so the result tells whether the swap took
        // place.
        const bool wantNew = before == m_oldTree;
        const Tree &after = wantNew ? m_newTree : m_oldTree;
        QProcess process;
        process.start(QStringLiteral(VERODESK_COURSE_TOOL),
                      {"install", wantNew ? m_new : m_old, TestSupport::dataRoot()});
        QVERIFY(process.waitForStarted(10000));
        // Every other kill falls late, where the tree is synced and swapped.
        const double from = round % 2 ? 0.7 : 0.0;
        // Even rounds wait between 0 and 1.2 times the full run, odd ones between 0.7 and 1.2.
        // With a full run of 100000 us that is 0 to 120000 or 70000 to 120000, so some kills may
        // come after the install is done.
        const qint64 delayUs =
            qint64(double(fullUs) * (from + random.bounded(1.2 - from)));
        QElapsedTimer wait;
        wait.start();
        while (wait.nsecsElapsed() / 1000 < delayUs && process.state() == QProcess::Running)
            QThread::usleep(100);
        killed += process.state() == QProcess::Running ? 1 : 0;
        // On Unix this is SIGKILL, which the tool cannot catch, so it gets no chance to tidy up.
        process.kill();
        // The process must be gone before the tree is read, or it could still be changing it.
        process.waitForFinished(30000);

        const Tree now = tree(live());
        // A missing tree reads as an empty map and a half-copied one as a partial map; both match
        // neither side and fail.
        QVERIFY2(now == before || now == after,
                 qPrintable(QStringLiteral("round %1, killed after %2 us").arg(round).arg(delayUs)));
        (now == before ? old : fresh) += 1;
    }
    qInfo("%d of 30 installs killed while running; old tree kept %d times, new tree in place %d "
          "times", killed, old, fresh);
    const Tree last = tree(live());
    // Left to finish, this install must succeed in spite of whatever the last kill left behind,
    // and leave no working folder.
    QCOMPARE(tool({"install", last == m_oldTree ? m_new : m_old, TestSupport::dataRoot()}).code, 0);
    QVERIFY(!entries(TestSupport::dataRoot()).join(' ').contains(".course.install-"));
}

VERODESK_TEST_MAIN(TestCourseInstall)
#include "tst_courseinstall.moc"
