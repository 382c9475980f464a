/*
 * Drives the tutorial window with simulated clicks and keys, and checks which pictures it shows
 * and when the account's first-login mark goes from 1 to 0. Before a test runs, init() rebuilds
 * the account and empties the picture folder; the test then adds its files and opens the window,
 * in that order. The picture on show is read back from a style sheet. A database trigger logs
 * updates of the mark, so a test can tell one write from two, or from none.
 */
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/API_MyDataPool.h"
#include "app/Settings.h"
#include "app/Window_NoviceTutorial.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kName = QStringLiteral("nina");

// Uses the shared connection, so it works only after initTestCase() has opened the database. A
// failed statement is logged with its text and returned as false, for the caller's QVERIFY.
bool exec(const QString &sql)
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

// Reads the mark back from the database: 1 for a fresh account, 0 once the tutorial has been
// clicked through or left early.
int firstLogin()
{
    API_MySQLite db;
    return db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(kName, QStringLiteral("user_first_login"));
}

// Returns -1 on a failed query, so that a failure cannot pass for the 0 writes one test expects.
int loggedWrites()
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM first_login_writes")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

class TestNoviceTutorial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void picturesInCaseFreeNameOrder_data();
    void picturesInCaseFreeNameOrder();
    void clickingThroughMarksTheAccountOnce();
    void rightClicksDoNotAdvance();
    void keysAdvance_data();
    void keysAdvance();
    void leavingEarly_data();
    void leavingEarly();
    void showsEveryPictureOfALargeFolder();
    void noPictureIsNotOffered();

private:
    void addFiles(const QStringList &names);
    // The picture is a border image in the central widget's style sheet, so tests compare style
    // text, not pixels.
    QString shown() const
    {
        return m_tutorial->findChild<QWidget *>(QStringLiteral("centralwidget"))->styleSheet();
    }
    // Must match the window's style sheet character for character, including the missing quotes
    // round the path.
    static QString styleFor(const QString &name)
    {
        return QStringLiteral("border-image:url(") + Settings::tutorialDir() + name
            + QStringLiteral(")");
    }
    void click(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(m_tutorial->centralWidget(), button);
    }
    void open()
    {
        m_tutorial = new NoviceTutorial(nullptr);
        m_tutorial->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(m_tutorial));
    }

    // The window deletes itself some time after closing. The QPointer then turns null, which tests
    // wait for and which makes the delete in cleanup() harmless.
    QPointer<NoviceTutorial> m_tutorial;
};

void TestNoviceTutorial::initTestCase()
{
    API_MyDataPool::language_G = QStringLiteral("en");
    API_MySQLite db;
    QVERIFY(db.OpenDB());
    QVERIFY(db.CreatAccountTable());
    // Counts the writes of the first-login mark.
    QVERIFY(exec(QStringLiteral("CREATE TABLE first_login_writes(value INTEGER)")));
    // SQLite fires this whenever an UPDATE sets the column, even to the value it already has, so a
    // repeated write of 0 is counted too.
    QVERIFY(exec(QStringLiteral(
        "CREATE TRIGGER log_first_login AFTER UPDATE OF user_first_login ON account "
        "BEGIN INSERT INTO first_login_writes VALUES(NEW.user_first_login); END")));
}

void TestNoviceTutorial::init()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM account")));
    QVERIFY(exec(QStringLiteral("DELETE FROM first_login_writes")));
    API_MySQLite db;
    QCOMPARE(db.AddUserRecord(kName, QStringLiteral("pw"), QStringLiteral("Who is your favorite star?"),
                              QStringLiteral("x")),
             0);
    QCOMPARE(firstLogin(), 1);
    API_MyDataPool::user_name_G = kName;
    // Removes subfolders such as "5.png/" as well, so nothing from the previous data row can show
    // up in the next one.
    QDir dir(Settings::tutorialDir());
    QVERIFY(dir.removeRecursively());
    QVERIFY(QDir().mkpath(Settings::tutorialDir()));
}

void TestNoviceTutorial::cleanup()
{
    delete m_tutorial;
}

// A name ending in a slash becomes a folder. The others become files holding a plain word, so the
// tests rest on file names, not on image data.
void TestNoviceTutorial::addFiles(const QStringList &names)
{
    for (const QString &name : names) {
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(Settings::tutorialDir() + name));
        else
            QVERIFY(TestSupport::writeFile(Settings::tutorialDir() + name, "picture"));
    }
}

void TestNoviceTutorial::picturesInCaseFreeNameOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("order");
    // The text file, the GIF and the folder named like a picture must be left out; "2.JPG" shows
    // that the extension's case does not matter.
    QTest::newRow("mixed extensions")
        << QStringList{"3.bmp", "notes.txt", "1.png", "2.JPG", "4.gif", "5.png/"}
        << QStringList{"1.png", "2.JPG", "3.bmp"};
    // A case-sensitive sort would give B, D, a, c instead.
    QTest::newRow("letter case ignored")
        << QStringList{"c.PNG", "B.jpeg", "a.Jpg", "D.Bmp"}
        << QStringList{"a.Jpg", "B.jpeg", "c.PNG", "D.Bmp"};
    // The last extension decides: "x.png.bak" is out, and "png" has no extension at all.
    QTest::newRow("name only, no extension") << QStringList{"png", "jpg.txt", "x.png.bak", "y.png"}
                                             << QStringList{"y.png"};
}

void TestNoviceTutorial::picturesInCaseFreeNameOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, order);
    addFiles(files);
    QCOMPARE(NoviceTutorial::pictureList(), order);
    QVERIFY(NoviceTutorial::hasPictures());

    open();
    QSignalSpy closed(m_tutorial.data(), &NoviceTutorial::signal_close);
    QStringList seen{shown()};
    // One click fewer than there are pictures: three pictures take two clicks, which leaves the
    // last one showing and the window open.
    for (int i = 1; i < order.size(); ++i) {
        click();
        seen << shown();
    }
    QStringList expected;
    for (const QString &name : order)
        expected << styleFor(name);
    QCOMPARE(seen, expected);
    QCOMPARE(closed.count(), 0);
}

void TestNoviceTutorial::clickingThroughMarksTheAccountOnce()
{
    addFiles({"1.png", "2.JPG", "3.bmp"});
    open();
    QSignalSpy closed(m_tutorial.data(), &NoviceTutorial::signal_close);
    click();
    click();
    QCOMPARE(firstLogin(), 1);
    QCOMPARE(closed.count(), 0);
    // The third click, on the last of three pictures, closes the window and clears the mark.
    click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_tutorial->isVisible());
    QCOMPARE(firstLogin(), 0);
    // A press that arrives before the window is gone changes nothing.
    click();
    QCOMPARE(closed.count(), 1);
    // Still one write, so neither the closing itself nor the extra click stored the mark again.
    QCOMPARE(loggedWrites(), 1);
    QTRY_VERIFY(!m_tutorial);
}

void TestNoviceTutorial::rightClicksDoNotAdvance()
{
    addFiles({"1.png", "2.png"});
    open();
    QSignalSpy closed(m_tutorial.data(), &NoviceTutorial::signal_close);
    // With two pictures, three counted clicks would have closed the window.
    for (int i = 0; i < 3; ++i)
        click(Qt::RightButton);
    click(Qt::MiddleButton);
    QCOMPARE(shown(), styleFor(QStringLiteral("1.png")));
    click();
    QCOMPARE(shown(), styleFor(QStringLiteral("2.png")));
    click(Qt::RightButton);
    QCOMPARE(closed.count(), 0);
    QCOMPARE(firstLogin(), 1);
}

void TestNoviceTutorial::keysAdvance_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Right") << int(Qt::Key_Right);
}

void TestNoviceTutorial::keysAdvance()
{
    QFETCH(int, key);
    addFiles({"1.png", "2.png"});
    open();
    QSignalSpy closed(m_tutorial.data(), &NoviceTutorial::signal_close);
    QTest::keyClick(m_tutorial, Qt::Key(key));
    QCOMPARE(shown(), styleFor(QStringLiteral("2.png")));
    // Tried on the second picture, where a step back would be visible.
    QTest::keyClick(m_tutorial, Qt::Key_Left); // no key goes back
    QCOMPARE(shown(), styleFor(QStringLiteral("2.png")));
    QTest::keyClick(m_tutorial, Qt::Key(key));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(firstLogin(), 0);
}

void TestNoviceTutorial::leavingEarly_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("skip button") << "skip";
    QTest::newRow("closed by the window manager") << "close";
}

void TestNoviceTutorial::leavingEarly()
{
    QFETCH(QString, how);
    addFiles({"1.png", "2.png", "3.png"});
    open();
    QSignalSpy closed(m_tutorial.data(), &NoviceTutorial::signal_close);
    auto *skip = m_tutorial->findChild<QPushButton *>(QStringLiteral("btn_skip"));
    QVERIFY(skip);
    // A tap reaches it, in front of the picture.
    QVERIFY(skip->isVisible());
    QVERIFY(skip->width() >= 32 && skip->height() >= 32);
    // childAt() returns the topmost child at that point, so a picture lying over the button would
    // fail here.
    QCOMPARE(m_tutorial->childAt(skip->geometry().center()), skip);
    QVERIFY(m_tutorial->rect().contains(skip->geometry()));
    QVERIFY(!skip->accessibleName().isEmpty());

    if (how == QLatin1String("escape"))
        QTest::keyClick(m_tutorial, Qt::Key_Escape);
    else if (how == QLatin1String("skip"))
        QTest::mouseClick(skip, Qt::LeftButton);
    else
        m_tutorial->close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_tutorial->isVisible());
    QCOMPARE(firstLogin(), 0); // not offered at the next login again
    QTRY_VERIFY(!m_tutorial);
}

void TestNoviceTutorial::showsEveryPictureOfALargeFolder()
{
    QStringList names;
    // Zero padding makes name order equal number order: without it "step10" would sort before
    // "step2".
    for (int i = 1; i <= 130; ++i)
        names << QStringLiteral("step%1.png").arg(i, 3, 10, QLatin1Char('0'));
    addFiles(names);
    open();
    QSignalSpy closed(m_tutorial.data(), &NoviceTutorial::signal_close);
    QStringList seen{shown()};
    for (int i = 1; i < names.size(); ++i) {
        click();
        seen << shown();
        // Pages count from 0, so click number i leads to page i.
        QCOMPARE(m_tutorial->page(), i);
    }
    QCOMPARE(seen.size(), 130);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(seen.at(i), styleFor(names.at(i)));
    QCOMPARE(closed.count(), 0);
    click();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(firstLogin(), 0);
}

void TestNoviceTutorial::noPictureIsNotOffered()
{
    addFiles({"readme.txt", "pictures.png/"});
    QVERIFY(!NoviceTutorial::hasPictures());
    open();
    QSignalSpy closed(m_tutorial.data(), &NoviceTutorial::signal_close);
    click();
    QCOMPARE(closed.count(), 1);
    // Closing a tutorial without pictures leaves the mark at 1, and the log shows it was not even
    // rewritten.
    QCOMPARE(firstLogin(), 1);
    QCOMPARE(loggedWrites(), 0);
}

VERODESK_TEST_MAIN(TestNoviceTutorial)
#include "tst_novicetutorial.moc"
