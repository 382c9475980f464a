#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include <QThread>

// A quick learner: a part, then at once Enter on its class list. The lesson
// must open over the desktop, with the subject page hidden as usual.
class TestRoadQuickEnter : public QObject
{
    Q_OBJECT

private slots:
    void enterRightAfterThePart()
    {
        ProgramDriver driver;
        QVERIFY(Road::startLoggedIn(driver, {QStringLiteral("Ivy"), QStringLiteral("quick5"),
                                             QStringLiteral("Flash")}));
        QThread::msleep(1100); // past the tiles' click guard
        QVERIFY(Road::press(driver, Road::At::pythonTile));
        QVERIFY(!driver.waitForWindow(QStringLiteral("^Course$")).isEmpty());
        Road::waitForStillScreen();
        QVERIFY(Road::press(driver, Road::At::firstPart));
        QVERIFY(!Road::waitForWindowSized(driver, QStringLiteral("^Lesson$"), QSize(1920, 1080))
                     .isEmpty());
        QVERIFY(Road::press(driver, Road::At::enter));
        QVERIFY(!Road::waitForWindowSized(driver, QStringLiteral("^Your First Program$"),
                                          Road::At::slideWindow.size())
                     .isEmpty());
        QVERIFY2(driver.waitForWindowGone(QStringLiteral("^Course$"), 3000),
                 qPrintable(Road::describeWindows()));
    }
};

VERODESK_TEST_MAIN(TestRoadQuickEnter)
#include "tst_road_quick_enter.moc"
