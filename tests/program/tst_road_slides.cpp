#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include "app/Settings.h"

#include <QImage>

namespace {

const QString kTitle = QStringLiteral("^Your First Program$");
// Your_First_Program has 15 slides; the bar runs from index 0 to 14.
constexpr int kLastIndex = 14;
// The progress bar's rows, below the slide picture.
constexpr QRect kBarRows{550, 845, 1330, 30};

bool atSlide(const QImage &screen, int index)
{
    return qAbs(Road::progressShare(screen, kBarRows) - double(index) / kLastIndex) < 0.01;
}

} // namespace

// A slide-mode class paged in the window and in the full-screen view, left
// and opened again on the same slide.
class TestRoadSlides : public QObject
{
    Q_OBJECT

private slots:
    void pageLeaveAndComeBack()
    {
        const Road::Learner leo{QStringLiteral("Leo"), QStringLiteral("slides9"),
                                QStringLiteral("Nemo")};
        ProgramDriver driver;
        QVERIFY(Road::startLoggedIn(driver, leo));
        Road::Database db(Road::dataPath(driver, Settings::databasePath()));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const auto progress = [&](const char *field) {
            return db.value(QStringLiteral("SELECT \"_Hello_Python_Your_First_Program_%1\" "
                                           "FROM pythonPPT WHERE user_name = ?")
                                .arg(QLatin1String(field)),
                            {leo.name})
                .toString();
        };

        // A new learner gets the part in slide mode, first class selected.
        QVERIFY(!Road::openFirstPythonPart(driver).isEmpty());
        Road::waitForStillScreen();
        QVERIFY(Road::press(driver, Road::At::enter));
        QString lesson = Road::waitForWindowSized(driver, kTitle, Road::At::slideWindow.size());
        QVERIFY(!lesson.isEmpty());
        QCOMPARE(Road::windowGeometry(lesson), Road::At::slideWindow);
        driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
        QImage screen;
        QVERIFY(Road::waitForScreen(driver, [](const QImage &s) { return atSlide(s, 0); }, 10000,
                                    &screen));
        screen = Road::waitForStillScreen();
        const QImage firstSlide = screen.copy(Road::At::slidePicture);
        const QImage firstLabel = screen.copy(Road::At::slideProgressLabel);

        // Two slides on with the arrow key.
        for (int index = 1; index <= 2; ++index) {
            QVERIFY(driver.key(QStringLiteral("Right"), lesson));
            QVERIFY2(Road::waitForScreen(driver, [&](const QImage &s) { return atSlide(s, index); },
                                         10000, &screen),
                     qPrintable(QString::number(Road::progressShare(screen, kBarRows))));
        }
        screen = Road::waitForStillScreen();
        QVERIFY(screen.copy(Road::At::slidePicture) != firstSlide);

        // The full-screen view opens on that slide, whole-screen, and pages on.
        QVERIFY(Road::press(driver, Road::At::slideFullScreen));
        const QString view = Road::waitForWindowSized(
            driver, QStringLiteral("^Verodesk$"), QSize(1920, 1080), 15000, QStringLiteral("--class"));
        QVERIFY2(!view.isEmpty(), qPrintable(Road::describeWindows()));
        QVERIFY(driver.waitForWindowGone(kTitle));
        const QImage viewedThird = Road::waitForStillScreen();
        const QImage third(Road::dataPath(driver, Settings::tempDir())
                           + QStringLiteral(".temp_幻灯片3.JPG"));
        QVERIFY(!third.isNull());
        QCOMPARE(Road::findPicture(viewedThird,
                                   third.scaled(viewedThird.size(), Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation),
                                   viewedThird.rect()),
                 QPoint(0, 0));
        QVERIFY(driver.key(QStringLiteral("Right"), view));
        QVERIFY(Road::waitForScreen(driver, [&](const QImage &s) { return s != viewedThird; }));
        const QImage viewedFourth = Road::waitForStillScreen();
        QVERIFY(viewedFourth != viewedThird);
        QVERIFY(driver.key(QStringLiteral("Escape"), view));

        // Closed, the lesson window continues on the fourth slide.
        lesson = Road::waitForWindowSized(driver, kTitle, Road::At::slideWindow.size());
        QVERIFY(!lesson.isEmpty());
        driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
        QVERIFY2(Road::waitForScreen(driver, [](const QImage &s) { return atSlide(s, 3); }, 10000,
                                     &screen),
                 qPrintable(QString::number(Road::progressShare(screen, kBarRows))));
        screen = Road::waitForStillScreen();
        const QImage leftSlide = screen.copy(Road::At::slidePicture);
        const QImage leftLabel = screen.copy(Road::At::slideProgressLabel);
        QVERIFY(leftLabel != firstLabel);

        // Back to the class list: the slide index is stored, the class is
        // not finished.
        QVERIFY(Road::press(driver, Road::At::slideBack));
        QVERIFY(!Road::waitForWindowSized(driver, QStringLiteral("^Lesson$"), QSize(1920, 1080))
                     .isEmpty());
        QVERIFY(driver.waitForWindowGone(kTitle));
        QTRY_COMPARE_WITH_TIMEOUT(progress("page"), QStringLiteral("3"), 5000);
        QCOMPARE(progress("status"), QStringLiteral("0"));

        // Opened again, the class shows the same slide and label.
        QTest::qWait(1100); // past the class list's click guard
        QVERIFY(Road::press(driver, Road::At::enter));
        QVERIFY(!Road::waitForWindowSized(driver, kTitle, Road::At::slideWindow.size()).isEmpty());
        driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
        QVERIFY(Road::waitForScreen(driver, [](const QImage &s) { return atSlide(s, 3); }));
        screen = Road::waitForStillScreen();
        QVERIFY(screen.copy(Road::At::slidePicture) == leftSlide);
        QVERIFY(screen.copy(Road::At::slideProgressLabel) == leftLabel);
    }
};

VERODESK_TEST_MAIN(TestRoadSlides)
#include "tst_road_slides.moc"
