#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include "app/Settings.h"

#include <QImage>

namespace {

const QString kTitle = QStringLiteral("^Lesson$");
const QSize kLessonSize = Road::At::bubbleWindow.size();
// The stream and the progress bar, without the Next button and its hover.
constexpr QRect kStream{1170, 50, 750, 925};
constexpr QRgb kSubmitBlue = qRgb(19, 186, 255);

// Printing_Numbers: heading, text, code, picture, text, quiz 1 (answer B).
constexpr int kItems = 6;

bool shareIs(const QImage &screen, int shown)
{
    return qAbs(Road::progressShare(screen, Road::At::bubbleWindow) - double(shown) / kItems)
           < 0.02;
}

} // namespace

// A bubble-mode class up to its quiz and back again.
class TestRoadBubble : public QObject
{
    Q_OBJECT

private slots:
    void revealAnswerAndComeBack()
    {
        const Road::Learner ada{QStringLiteral("Ada"), QStringLiteral("loops4ever"),
                                QStringLiteral("Grace")};
        ProgramDriver driver;
        QVERIFY(Road::startLoggedIn(driver, ada));
        Road::Database db(Road::dataPath(driver, Settings::databasePath()));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const auto progress = [&](const char *field) {
            return db.value(QStringLiteral("SELECT \"_Hello_Python_%1\" FROM python WHERE user_name = ?")
                                .arg(QLatin1String(field)),
                            {ada.name})
                .toString();
        };

        // The part opens in slide mode; the left half of the switch takes
        // it to bubble mode and stores that.
        QVERIFY(!Road::openFirstPythonPart(driver).isEmpty());
        Road::waitForStillScreen();
        QCOMPARE(progress("mode"), QStringLiteral("0"));
        QVERIFY(Road::press(driver, Road::At::bubbleHalf));
        QTRY_COMPARE_WITH_TIMEOUT(progress("mode"), QStringLiteral("1"), 5000);

        // The second bubble class.
        QVERIFY(Road::press(driver, Road::At::entrySlot(1).center()));
        QVERIFY(Road::waitForScreen(driver, [&](const QImage &s) {
            return Road::showsIntroduction(driver, s, QStringLiteral("Printing_Numbers"));
        }));
        QTest::qWait(1100); // past the class list's click guard
        QVERIFY(Road::press(driver, Road::At::enter));
        QVERIFY(!Road::waitForWindowSized(driver, kTitle, kLessonSize).isEmpty());
        driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
        QImage screen;
        QVERIFY2(Road::waitForScreen(driver, [](const QImage &s) { return shareIs(s, 1); }, 10000,
                                     &screen),
                 qPrintable(QString::number(Road::progressShare(screen, Road::At::bubbleWindow))));

        // Each Next shows one more item and stores the reached index. The
        // button stays disabled through the handler's own short wait after it
        // has shown and stored the step: a press in that wait is lost.
        const auto pressNext = [&] {
            QTest::qWait(300);
            return Road::press(driver, Road::At::bubbleNext);
        };
        for (int index = 1; index < kItems - 1; ++index) {
            QVERIFY(pressNext());
            driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
            QVERIFY2(Road::waitForScreen(
                         driver, [&](const QImage &s) { return shareIs(s, index + 1); }, 10000,
                         &screen),
                     qPrintable(QString::number(index) + QLatin1Char(' ')
                                + QString::number(Road::progressShare(screen, Road::At::bubbleWindow))));
            QTRY_COMPARE_WITH_TIMEOUT(progress("Printing_Numbers_page"), QString::number(index), 5000);
        }

        // The quiz opens its window in place of the lesson.
        QVERIFY(pressNext());
        const QString quiz = driver.waitForWindow(QStringLiteral("^Q1$"));
        QVERIFY(!quiz.isEmpty());
        QVERIFY(driver.waitForWindowGone(kTitle));
        QTRY_COMPARE_WITH_TIMEOUT(progress("Printing_Numbers_page"), QStringLiteral("5"), 5000);
        QCOMPARE(progress("Printing_Numbers_QA"), QStringLiteral("0"));

        const QRect quizArea = Road::windowGeometry(quiz);
        screen = Road::waitForStillScreen();
        const QRect submit = Road::colourBox(screen, quizArea, kSubmitBlue);
        QVERIFY2(submit.width() > 40, "no submit button");
        // The option row lies above the submit button, in the answer panel.
        const QVector<QRect> options = Road::greyClusters(
            screen, QRect(quizArea.left() + 20, submit.top() - 70, quizArea.width() - 40, 50));
        QCOMPARE(options.size(), 3); // A, B, C
        QVERIFY(Road::press(driver, QPoint(options.at(1).left() + 10, options.at(1).center().y())));
        QVERIFY(Road::press(driver, submit.center()));
        // Submitted: the button reads "Continue" and is half as wide again.
        QVERIFY(Road::waitForScreen(driver, [&](const QImage &s) {
            return Road::colourBox(s, quizArea, kSubmitBlue).width() > submit.width() * 5 / 4;
        }));
        QTRY_COMPARE_WITH_TIMEOUT(progress("Printing_Numbers_QA"), QStringLiteral("1"), 5000);
        screen = Road::grabScreen();
        const QRect next = Road::colourBox(screen, quizArea, kSubmitBlue);
        QVERIFY(Road::press(driver, next.center()));
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^Q1$")));

        // Back in the lesson: the quiz bubble ends the stream, the bar is full.
        QVERIFY(!Road::waitForWindowSized(driver, kTitle, kLessonSize).isEmpty());
        driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
        QVERIFY(Road::waitForScreen(driver, [](const QImage &s) { return shareIs(s, kItems); }));
        const QImage left = Road::waitForStillScreen().copy(kStream);

        // Back to the class list: the place, the quiz and the end are stored.
        QVERIFY(Road::press(driver, Road::At::bubbleBack));
        QVERIFY(!Road::waitForWindowSized(driver, kTitle, QSize(1920, 1080)).isEmpty());
        QCOMPARE(progress("Printing_Numbers_page"), QStringLiteral("5"));
        QCOMPARE(progress("Printing_Numbers_QA"), QStringLiteral("1"));
        QCOMPARE(progress("Printing_Numbers_status"), QStringLiteral("1"));
        QCOMPARE(progress("Your_First_Program_page"), QStringLiteral("0"));

        // The class opens again on the same stream.
        QTest::qWait(1100);
        QVERIFY(Road::press(driver, Road::At::enter));
        QVERIFY(!Road::waitForWindowSized(driver, kTitle, kLessonSize).isEmpty());
        driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
        QVERIFY(Road::waitForScreen(driver, [](const QImage &s) { return shareIs(s, kItems); }));
        QVERIFY(Road::waitForScreen(
            driver, [&](const QImage &s) { return s.copy(kStream) == left; }, 10000, &screen));
    }
};

VERODESK_TEST_MAIN(TestRoadBubble)
#include "tst_road_bubble.moc"
