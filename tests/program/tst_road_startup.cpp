#include "ProgramDriver.h"
#include "TestSupport.h"

#include <QImage>
#include <QSet>

namespace {

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 37)
        for (int x = 0; x < image.width(); x += 41)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

// Start-up roads of the real program.
class TestRoadStartup : public QObject
{
    Q_OBJECT

private slots:
    void startUpShowsHomePage()
    {
        ProgramDriver driver;
        QProcess *program = driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        const QImage screen = driver.waitForStillScreen();
        QCOMPARE(screen.size(), QSize(1920, 1080));
        QVERIFY(colourCount(screen) > 20); // a painted page, not an empty screen
        QCOMPARE(program->state(), QProcess::Running);
    }

    void secondStartWarnsAndLeavesFirstRunning()
    {
        ProgramDriver driver;
        QProcess *first = driver.start();
        const QString home = driver.waitForHomePage();
        QVERIFY(!home.isEmpty());

        QProcess *second = driver.start();
        const QString box = driver.waitForWindow(QStringLiteral("^Waring$"));
        QVERIFY2(!box.isEmpty(), "no warning box from the second start");
        QCOMPARE(second->state(), QProcess::Running); // waits for the answer
        QVERIFY(driver.key(QStringLiteral("Return"), box));
        QVERIFY(ProgramDriver::waitForExit(second));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(driver.waitForHomePage(0), home);
    }

    void twoLanguagesEndStartUp()
    {
        ProgramDriver driver({QStringLiteral("en"), QStringLiteral("zh")});
        QProcess *program = driver.start();
        const QString box = driver.waitForWindow(QStringLiteral("^Error$"));
        QVERIFY2(!box.isEmpty(), "no error box");
        QVERIFY(!driver.isWindowVisible(QStringLiteral("^home$")));
        QVERIFY(driver.key(QStringLiteral("Return"), box));
        QVERIFY(ProgramDriver::waitForExit(program));
        QVERIFY(program->exitCode() != 0);
        QVERIFY(!driver.isWindowVisible(QStringLiteral("^home$")));
    }
};

VERODESK_TEST_MAIN(TestRoadStartup)
#include "tst_road_startup.moc"
