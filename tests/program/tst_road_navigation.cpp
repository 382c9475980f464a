#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include "app/Settings.h"

#include <QImage>

namespace {

int whitePixels(const QImage &screen, const QRect &area)
{
    return Road::countPixels(screen, area, [](QRgb p) { return Road::isWhite(p); });
}

} // namespace

// From the home page down to a class list of the sample course and back.
class TestRoadNavigation : public QObject
{
    Q_OBJECT

private slots:
    void downToClassListAndBack()
    {
        ProgramDriver driver;
        QVERIFY(Road::startLoggedIn(driver, {QStringLiteral("Noah"), QStringLiteral("river22"),
                                             QStringLiteral("Lina")}));
        QVERIFY(Road::tempFiles(driver).isEmpty());

        // A new learner sees the part in slide mode: its two slide classes.
        QVERIFY(!Road::openFirstPythonPart(driver).isEmpty());
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^Course$"))); // hidden behind it
        QImage screen = Road::waitForStillScreen();
        QVERIFY(whitePixels(screen, Road::At::entrySlot(0)) > 300);
        QVERIFY(whitePixels(screen, Road::At::entrySlot(1)) > 300);
        QCOMPARE(whitePixels(screen, Road::At::entrySlot(2)), 0);
        QCOMPARE(Road::tempFiles(driver), QStringList{QStringLiteral(".temp_Your_First_Program.png")});
        QVERIFY(Road::showsIntroduction(driver, screen, QStringLiteral("Your_First_Program")));

        // The second entry shows its own introduction.
        QVERIFY(Road::press(driver, Road::At::entrySlot(1).center()));
        QVERIFY(Road::waitForScreen(driver, [&](const QImage &s) {
            return Road::showsIntroduction(driver, s, QStringLiteral("Meet_the_Shell"));
        }));
        QVERIFY(!Road::showsIntroduction(driver, Road::grabScreen(), QStringLiteral("Your_First_Program")));
        QCOMPARE(Road::tempFiles(driver).size(), 2);

        // Back to the subject page: the deciphered copies are gone.
        QTest::qWait(1100); // past the class list's click guard
        QVERIFY(Road::press(driver, Road::At::classListBack));
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Course$")).isEmpty());
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^Lesson$")));
        QVERIFY2(Road::tempFiles(driver).isEmpty(), qPrintable(Road::tempFiles(driver).join(' ')));

        // Back to the home page.
        QTest::qWait(1100); // past the subject page's click guard
        QVERIFY(Road::press(driver, Road::At::subjectBack));
        QVERIFY(!driver.waitForHomePage().isEmpty());
        QVERIFY(driver.waitForWindowGone(QStringLiteral("^Course$")));
        QVERIFY(Road::tempFiles(driver).isEmpty());
        QCOMPARE(driver.process()->state(), QProcess::Running);

        // The page works again: the tile opens a fresh subject page.
        QTest::qWait(1100);
        QVERIFY(Road::press(driver, Road::At::pythonTile));
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Course$")).isEmpty());
    }
};

VERODESK_TEST_MAIN(TestRoadNavigation)
#include "tst_road_navigation.moc"
