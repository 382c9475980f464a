/*
 * Checks the scaling from the 1920 x 1080 design to the test's screen, along with the helpers
 * around it: folder names, click guard and the wait that keeps events running. The expected
 * numbers are worked out for a factor of 2/3 with fractions cut off, not rounded, so they hold
 * only on a 1280 x 720 screen. The placement tests give design coordinates to an API_MyAPI and
 * compare the resulting geometry. The timing tests use the real clock and event loop, and so
 * depend on nothing else keeping the thread busy.
 */
#include "TestSupport.h"

#include "app/API_MyAPIs.h"
#include "app/API_myclicktime.h"
#include "course/CourseStore.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

// Runs on a 1280 x 720 screen.
class TestScaling : public QObject
{
    Q_OBJECT
private slots:
    void factors();
    void setSizePos_data();
    void setSizePos();
    void adaptionSize();
    void stringMaxWidth();
    void modeNames();
    void pictureButton();
    void childrenDirList();
    void labelText();
    void designFont_data();
    void designFont();
    void clickGuard();
    void waitKeepsEventsFlowing();
    void waitSleepsWhileIdle_data();
    void waitSleepsWhileIdle();
};

void TestScaling::factors()
{
    API_MyAPI api;
    QCOMPARE(api.dataPool.screenWidth(), 1280);
    // QCOMPARE wants both sides to have the same type, hence the cast. As a float 2/3 is stored
    // slightly too large, so a product such as 12 x fx does not fall just below 8 and get cut to
    // 7.
    QCOMPARE(api.fx, float(1280 / 1920.0));
    QCOMPARE(api.fy, float(720 / 1080.0));
    QCOMPARE(api.fxPos, api.fx);
}

void TestScaling::setSizePos_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    // The place and size the widget has before the call; a row that expects them back says that
    // the mode leaves that part alone.
    const QPoint start(5, 5);
    const QSize unset(10, 10);
    // 595, 110, 1295 and 940 times 2/3 are 396.67, 73.33, 863.33 and 626.67, each cut to a whole
    // number.
    QTest::newRow("all") << "all" << QPoint(396, 73) << QSize(863, 626);
    QTest::newRow("pos") << "pos" << QPoint(396, 73) << unset;
    QTest::newRow("size") << "size" << start << QSize(863, 626);
    // Modes are compared with regard to case, and an unknown one changes nothing.
    QTest::newRow("ALL is not a mode") << "ALL" << start << unset;
    QTest::newRow("empty") << "" << start << unset;
}

void TestScaling::setSizePos()
{
    QFETCH(QString, mode);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    API_MyAPI api;
    QWidget parent;
    // As a child the widget keeps the position it is given; a top-level window could be moved by a
    // window manager.
    QWidget widget(&parent);
    widget.move(5, 5);
    widget.setFixedSize(10, 10);
    api.setSizePos(&widget, mode, 595, 110, 1295, 940);
    QCOMPARE(widget.pos(), pos);
    // Minimum and maximum are both checked because the size has to be a fixed one.
    QCOMPARE(widget.minimumSize(), size);
    QCOMPARE(widget.maximumSize(), size);
}

void TestScaling::adaptionSize()
{
    API_MyAPI api;
    QCOMPARE(api.GetAdaptionSize(580, 0), QSize(386, 0));
    QCOMPARE(api.GetAdaptionSize(1920, 1080), QSize(1280, 720));
    // 1 x 2/3 is cut to 0, so very small design sizes vanish.
    QCOMPARE(api.GetAdaptionSize(1, 1), QSize(0, 0));
}

void TestScaling::stringMaxWidth()
{
    // GetStringMaxWidth() measures with this static font, so the test sets it and builds its own
    // metrics from the same one.
    API_MyDataPool::global_font_size_G = QFont(QStringLiteral("DejaVu Sans"), 12);
    API_MyAPI api;
    const QFontMetrics metrics(API_MyDataPool::global_font_size_G);
    const QString shortLine = QStringLiteral("print");
    const QString longerLine = QStringLiteral("print(\"hello\")");
    // The widest line counts, not the sum of them, and the newline at the end adds an empty line
    // without width.
    QCOMPARE(api.GetStringMaxWidth(shortLine + QLatin1Char('\n') + longerLine + QLatin1Char('\n')),
             metrics.boundingRect(longerLine).width());
    QCOMPARE(api.GetStringMaxWidth(QStringLiteral("\n\n")), 0);
    // 200 wide letters need far more room than this, so the result is held at 386, the width
    // GetAdaptionSize() gives for 580.
    QCOMPARE(api.GetStringMaxWidth(QString(200, QLatin1Char('W'))), 386);
}

void TestScaling::modeNames()
{
    QCOMPARE(API_MyAPI::GetLearningModeDirName(0), QStringLiteral("PPT"));
    QCOMPARE(API_MyAPI::GetLearningModeDirName(1), QStringLiteral("Text"));
    // Numbers on either side of the known modes give an empty name.
    QCOMPARE(API_MyAPI::GetLearningModeDirName(2), QString());
    QCOMPARE(API_MyAPI::GetLearningModeDirName(-1), QString());
    // The widget-free code names the same folders.
    QCOMPARE(CourseStore::slideModeDir(), API_MyAPI::GetLearningModeDirName(API_MyDataPool::PPT));
    QCOMPARE(CourseStore::textModeDir(), API_MyAPI::GetLearningModeDirName(API_MyDataPool::Text));
}

void TestScaling::pictureButton()
{
    const QString picture = TestSupport::dataRoot() + QStringLiteral("btn.png");
    QImage image(300, 90, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));

    API_MyAPI api;
    QWidget parent;
    QPushButton button(QStringLiteral("text"), &parent);
    api.btnStyleSheet(&button, 30, 60, picture, QStringLiteral("h.png"), QStringLiteral("p.png"));
    // The size comes from the picture: 300 x 90 times 2/3 is 200 x 60. The position 30, 60 becomes
    // 20, 40 in the same way.
    QCOMPARE(button.size(), QSize(200, 60));
    QCOMPARE(button.pos(), QPoint(20, 40));
    QVERIFY(button.text().isEmpty());
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    // These are plain text searches, so the spacing inside the style sheet counts: no space after
    // the colon here, one in the two states below.
    QVERIFY(button.styleSheet().contains(QStringLiteral("QPushButton{border-image:url(") + picture));
    QVERIFY(button.styleSheet().contains(QStringLiteral(":hover{border-image: url(h.png)")));
    QVERIFY(button.styleSheet().contains(QStringLiteral(":pressed{border-image: url(p.png);}")));

    QPushButton missing(&parent);
    api.btnStyleSheet(&missing, 0, 0, QStringLiteral("nowhere.png"), QString(), QString());
    // A picture that cannot be read has no size, and the button then gets none either.
    QCOMPARE(missing.size(), QSize(0, 0));

    QLabel label(&parent);
    api.lableStySheet(&label, 90, 30, picture);
    QCOMPARE(label.geometry(), QRect(60, 20, 200, 60));
}

void TestScaling::childrenDirList()
{
    const QString root = TestSupport::dataRoot() + QStringLiteral("dirs/");
    // Made out of order, so the expected list also shows that the result is sorted; the hidden
    // folder and the plain file must stay out of it.
    for (const char *name : {"beta", "Alpha", ".hidden", "gamma"})
        QDir().mkpath(root + QLatin1String(name));
    TestSupport::writeFile(root + QStringLiteral("file.txt"), "x");
    QCOMPARE(API_MyAPI::GetChildrenDirList(QDir(root)),
             QStringList({"Alpha", "beta", "gamma"}));
}

void TestScaling::labelText()
{
    API_MyAPI api;
    QLabel label;
    const QFont font(QStringLiteral("DejaVu Sans"), 20);
    api.setlabelText(&label, QColor(1, 2, 3), font, QStringLiteral("Please Login!"));
    const QFontMetrics metrics(label.font());
    QCOMPARE(label.size(), QSize(metrics.horizontalAdvance(QStringLiteral("Please Login!")),
                                 metrics.height()));
    QCOMPARE(label.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(1, 2, 3));
    QCOMPARE(label.alignment(), Qt::AlignCenter);
}

void TestScaling::designFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("scaledPoints");

    // fx = 1280 / 1920 on this screen.
    QTest::newRow("base font") << "Nunito" << 12 << 50 << 8;
    // 20 x 2/3 is 13.33, cut to 13; in the same way 25 gives 16 and 65 gives 43.
    QTest::newRow("lesson text, truncated") << "Piboto" << 20 << int(QFont::Normal) << 13;
    QTest::newRow("launcher tabs") << "Nunito" << 25 << 55 << 16;
    QTest::newRow("catalogue number, bold") << "Piboto" << 65 << 75 << 43;
    // 1 x 2/3 would be cut to 0, which is no valid point size, so the result stops at 1.
    QTest::newRow("never below one point") << "Nunito" << 1 << 50 << 1;
}

void TestScaling::designFont()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, weight);
    QFETCH(int, scaledPoints);

    const API_MyAPI api;
    const QFont font = api.designFont(family, points, weight);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), scaledPoints);
    // QFont gives -1 here when the size was set in points.
    QCOMPARE(font.pixelSize(), -1);
    QCOMPARE(font.weight(), weight);
    QVERIFY(!font.italic());
    // The same font the windows used to build by hand.
    if (scaledPoints > 1) {
        // The one-point row is left out, since the plain formula gives 0 points there and cannot
        // match.
        const QFont handBuilt(family, int(api.fx * float(points)), weight);
        QCOMPARE(font, handBuilt);
        QCOMPARE(QFontInfo(font).pixelSize(), QFontInfo(handBuilt).pixelSize());
    }
}

void TestScaling::clickGuard()
{
    clickTime guard;
    QVERIFY(guard.isClick());
    int accepted = 0;
    for (int i = 0; i < 2; ++i) {
        // With the accepted press at 0 ms, the two refused ones come at about 400 and 800 ms, and
        // the last press at about 1900 ms.
        QTest::qWait(400);
        accepted += guard.isClick();
    }
    QCOMPARE(accepted, 0); // each refused press restarts the wait
    QTest::qWait(1100);
    QVERIFY(guard.isClick());
}

void TestScaling::waitKeepsEventsFlowing()
{
    bool timerRan = false;
    bool postedRan = false;
    QTimer::singleShot(20, this, [&] { timerRan = true; });
    QMetaObject::invokeMethod(this, [&] { postedRan = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    // Nothing else in this test runs the event loop, so the timer and the posted call can only
    // have run inside this wait.
    API_MyAPI::msleep(120);
    QVERIFY(clock.elapsed() >= 120);
    QVERIFY(timerRan);
    QVERIFY(postedRan);
}

void TestScaling::waitSleepsWhileIdle_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("short") << 30;
    QTest::newRow("longer than one slice") << 450;
}

// A wait with nothing to do wakes the event loop a few times, not in a spin.
void TestScaling::waitSleepsWhileIdle()
{
    QFETCH(int, ms);
    // Events left from earlier are handled first, so that they do not count as wakes of the wait.
    QCoreApplication::processEvents();
    int wakes = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection counting =
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [&] { ++wakes; });
    QElapsedTimer clock;
    clock.start();
    API_MyAPI::msleep(ms);
    // The lambda writes to a local variable, so it is disconnected before the function can return.
    disconnect(counting);
    QVERIFY(clock.elapsed() >= ms);
    // The limit grows with the number of 200 ms slices: 30 ms allows 2 x 1 + 4 = 6 wakes and 450
    // ms allows 2 x 3 + 4 = 10. A spinning wait would go far beyond that.
    QVERIFY2(wakes <= 2 * (ms / 200 + 1) + 4, qPrintable(QString::number(wakes)));
}

VERODESK_TEST_MAIN(TestScaling)
#include "tst_scaling.moc"
