#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include "app/Settings.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

namespace {

const QString kName = QStringLiteral("Kai");
const QString kPassword = QStringLiteral("tab2go");

void pause(int ms) { QTest::qWait(ms); }

} // namespace

// The whole road of a child with the keyboard alone, on the 800 x 480 touch
// screen, under a real window manager: register, log in, skip the tutorial,
// a subject, a class, a lesson up to its quiz, the quiz, the window manager's
// close of the lesson, and back home. Only keys reach the program.
class TestRoadKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            QSKIP("openbox is not installed (scripts/install-deps.sh)");
        m_wm.start(QStringLiteral("openbox"), QStringList());
        QVERIFY(m_wm.waitForStarted());
        pause(800);
    }

    void cleanupTestCase()
    {
        if (m_wm.state() == QProcess::NotRunning)
            return;
        m_wm.terminate();
        if (!m_wm.waitForFinished(5000))
            m_wm.kill();
    }

    void wholeRoadByKeys()
    {
        ProgramDriver driver;
        QVERIFY(driver.makeSampleCourse());
        QVERIFY(driver.start());
        QVERIFY(!driver.waitForHomePage().isEmpty());
        Road::waitForStillScreen();
        // Opened once the program has made the file.
        std::unique_ptr<Road::Database> db;
        const auto query = [&](const QString &sql) {
            if (!db || !db->isOpen())
                db.reset(new Road::Database(Road::dataPath(driver, Settings::databasePath())));
            return db->isOpen() ? db->value(sql, {kName}).toString() : QString();
        };
        const auto account = [&](const char *column) {
            return query(QStringLiteral("SELECT %1 FROM account WHERE user_name = ?")
                             .arg(QLatin1String(column)));
        };
        const auto progress = [&](const char *field) {
            return query(QStringLiteral("SELECT \"_Hello_Python_%1\" FROM python WHERE user_name = ?")
                             .arg(QLatin1String(field)));
        };
        const auto keys = [&](const QString &k) {
            QVERIFY2(driver.key(k), qPrintable(k));
            pause(250);
        };
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QCOMPARE(screen, QSize(800, 480));

        // The first tile has the focus: Return opens the login panel, whose
        // name field has it. Shift+Tab reaches the Register tab.
        keys(QStringLiteral("Return"));
        pause(800);
        keys(QStringLiteral("shift+Tab"));
        keys(QStringLiteral("Return"));
        QVERIFY(driver.type(kName));
        keys(QStringLiteral("Tab"));
        QVERIFY(driver.type(kPassword));
        keys(QStringLiteral("Tab"));
        QVERIFY(driver.type(kPassword));
        keys(QStringLiteral("Tab"));
        keys(QStringLiteral("Down")); // the first question
        keys(QStringLiteral("Tab"));
        QVERIFY(driver.type(QStringLiteral("blue")));
        keys(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(account("user_first_login"), QStringLiteral("1"), 10000);

        // Back on the login page after the success page, in the name field.
        pause(2500);
        QVERIFY(driver.type(kName));
        keys(QStringLiteral("Tab"));
        QVERIFY(driver.type(kPassword));
        keys(QStringLiteral("Return"));

        // A first login offers the tutorial: Space goes on, Escape skips it.
        QVERIFY(!driver.waitForWindow(QStringLiteral("^MainWindow$")).isEmpty());
        pause(500);
        keys(QStringLiteral("space"));
        keys(QStringLiteral("Escape"));
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^MainWindow$")));
        QTRY_COMPARE_WITH_TIMEOUT(account("user_first_login"), QStringLiteral("0"), 5000);
        QVERIFY(!driver.waitForHomePage().isEmpty());

        // The tile again, then the first part's card.
        pause(1200);
        keys(QStringLiteral("Return"));
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Course$")).isEmpty());
        pause(1200);
        keys(QStringLiteral("Return"));
        QVERIFY(!Road::waitForWindowSized(driver, QStringLiteral("^Lesson$"), screen).isEmpty());
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^Course$")));

        // Left takes the list to bubble mode; Down to the second class.
        pause(500);
        keys(QStringLiteral("Left"));
        QTRY_COMPARE_WITH_TIMEOUT(progress("mode"), QStringLiteral("1"), 5000);
        keys(QStringLiteral("Down"));
        pause(1200);
        keys(QStringLiteral("Return"));
        QString lesson;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QString &id : Road::windows(QStringLiteral("^Lesson$")))
                    if (Road::windowGeometry(id).width() < screen.width())
                        lesson = id;
                return !lesson.isEmpty();
            },
            15000));

        // Space reveals an item at once, each one stored; then the quiz.
        pause(800);
        for (int index = 1; index <= 4; ++index) {
            keys(QStringLiteral("space"));
            QTRY_COMPARE_WITH_TIMEOUT(progress("Printing_Numbers_page"), QString::number(index),
                                      5000);
            pause(200);
        }
        keys(QStringLiteral("Right"));
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Q1$")).isEmpty());
        pause(800);
        // The first option has the focus: Right, Space, Return submit B.
        keys(QStringLiteral("Right"));
        keys(QStringLiteral("space"));
        keys(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(progress("Printing_Numbers_QA"), QStringLiteral("1"), 5000);
        pause(1200);
        keys(QStringLiteral("Return")); // "Continue"
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^Q1$")));
        pause(800);

        // The window manager closes the lesson: the question, then the list.
        keys(QStringLiteral("alt+F4"));
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Exit$")).isEmpty());
        keys(QStringLiteral("Return"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QString &id : Road::windows(QStringLiteral("^Lesson$")))
                    if (Road::windowGeometry(id).width() < screen.width())
                        return false;
                return true;
            },
            10000));
        QVERIFY(!Road::waitForWindowSized(driver, QStringLiteral("^Lesson$"), screen).isEmpty());
        QCOMPARE(driver.process()->state(), QProcess::Running);

        // Escape leaves the list and the subject page: home again.
        pause(1200);
        keys(QStringLiteral("Escape"));
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Course$")).isEmpty());
        pause(1200);
        keys(QStringLiteral("Escape"));
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^Course$")));
        QVERIFY(!driver.waitForHomePage().isEmpty());
        QCOMPARE(driver.process()->state(), QProcess::Running);
        QCOMPARE(Road::windowGeometry(driver.waitForHomePage()).size(), screen);
    }

private:
    QProcess m_wm;
};

VERODESK_TEST_MAIN(TestRoadKeyboard)
#include "tst_road_keyboard.moc"
