/*
 * Drives the slide window, the full-screen view and the animation label inside the test process,
 * with simulated keys and clicks, and reads the result from child widgets found by object name.
 * The fixture writes a small enciphered course whose pictures carry their slide number as a
 * colour, so a test can tell from a pixel which slide is shown. The database and the
 * API_MyDataPool values are shared by the tests; progress is reset before each one. A test that
 * needs another starting slide must store it before it constructs the window, because the window
 * takes its position from there on construction.
 */
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/API_MyAPIs.h"
#include "app/Settings.h"
#include "course/CourseStore.h"
#include "slides/API_myGifLabel.h"
#include "slides/Learning_PowerPointMode.h"
#include "slides/frame_PPTfullscreen.h"

#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A looping two-frame animation of 1 x 1 pixel.
const QByteArray kTinyGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21ff0b4e45545343415045322e30030100000021f904000"
    "a0000002c000000000100010000020244010021f904000a0000002c00000000010001000002024401003b");

// Subject and part must match the folders spelled out in slideDir() and the catalogue files
// written in initTestCase().
const QString kSubject = QStringLiteral("python");
const QString kPart = QStringLiteral("Basics");

// The closing slash is part of the result, because callers append file names directly. "Ten" gives
// en/python/Basics/PPT/Ten/ below the course root.
QString slideDir(const QString &className)
{
    return Settings::courseRoot() + QStringLiteral("en/python/Basics/PPT/") + className
           + QLatin1Char('/');
}

// Slide n is a flat picture whose red channel is 10 * n.
void writeSlides(const QString &className, int count, const QList<int> &withPartner)
{
    const QString dir = slideDir(className);
    QDir().mkpath(dir);
    // Numbers start at 1, as in the file names. A colour channel ends at 255, so this scheme
    // carries at most 25 slides (10 * 25 = 250).
    for (int n = 1; n <= count; ++n) {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(QColor(10 * n, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // PNG is lossless, so the red value comes back exactly when shownSlideNumber() reads it.
        image.save(&buffer, "PNG");
        QByteArray enciphered;
        API_MyAPI::XorEncryAndDecry(png, enciphered, Settings::documentKey());
        const QString name = QStringLiteral("幻灯片%1").arg(n);
        QVERIFY(TestSupport::writeFile(dir + name + QStringLiteral(".PNG.et"), enciphered));
        // The animation belongs to a slide by its base name, 幻灯片2.gif beside 幻灯片2.PNG.et, and is
        // written as it is, not enciphered.
        if (withPartner.contains(n))
            QVERIFY(TestSupport::writeFile(dir + name + QStringLiteral(".gif"), kTinyGif));
    }
}

// Reverses the colour scheme of writeSlides(): a red value of 50 in the top left pixel means slide
// 5. Slides count from 1, so 0 is free to mean that no picture is shown.
int shownSlideNumber(PowerPointMode &window)
{
    auto *label = window.findChild<QLabel *>(QStringLiteral("label"));
    const QPixmap *pixmap = label ? label->pixmap() : nullptr;
    if (!pixmap || pixmap->isNull())
        return 0;
    return qRed(pixmap->toImage().pixel(0, 0)) / 10;
}

// The text counts from 1 while currentIndex() counts from 0: index 4 of 12 slides reads "5/12".
QString progressText(PowerPointMode &window)
{
    return window.findChild<QLabel *>(QStringLiteral("label_progress"))->text();
}

} // namespace

// Qt Test runs the private slots in the order of declaration: initTestCase() once at the start,
// init() before each test and again before each of its data rows. A slot ending in _data is no
// test but fills the rows for the test of the same name.
class TestSlides : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void opensOnStoredSlide();
    void keys_data();
    void keys();
    void endsChangeNothing();
    void stepBackToFirst_data();
    void stepBackToFirst();
    void closingStoresProgress();
    void backReportsTwiceAndGoes_data();
    void backReportsTwiceAndGoes();
    void animationFollowsSlide();
    void slidesInNumericOrder();
    void fullScreenReportsWhereItEnded_data();
    void fullScreenReportsWhereItEnded();
    void fullScreenEnlargedAnimation();
    void fullScreenTapControls();
    void emptyClass();
    void storedPageBeyondTheEnd();
    void fullScreenWithoutSlides();
    void namesLeavingTheirFolderShowNothing_data();
    void namesLeavingTheirFolderShowNothing();
    void gifLabelClosesOnClickAndEscape_data();
    void gifLabelClosesOnClickAndEscape();

private:
    void setPage(const QString &className, int page, int status = 0);
    // Gives bare file names without their folder, in slide order; slidesInNumericOrder() checks
    // that order.
    QStringList slides(const QString &className) const
    {
        return API_MyAPI::GetSlideList(slideDir(className));
    }

    // Opened once in initTestCase(); the tests prepare stored progress and read it back through
    // this object.
    API_MySQLite m_db;
};

void TestSlides::initTestCase()
{
    // The language must be "en", the folder name under which slideDir() puts the course.
    API_MyDataPool::language_G = QStringLiteral("en");
    API_MyDataPool::g_fontName = QStringLiteral("DejaVu Sans");
    // Twelve slides go past 9, so sorting names as text would show up. The animation sits on slide
    // 2, which is index 1.
    writeSlides(QStringLiteral("Twelve"), 12, {2});
    // Animations on slides 3 and 5, so indexes 2 and 4 have one while their neighbours have none.
    writeSlides(QStringLiteral("Ten"), 10, {3, 5});
    // The folder exists but holds no slides, which is a different case from a folder that is
    // missing.
    QDir().mkpath(slideDir(QStringLiteral("Empty")));
    QVERIFY(TestSupport::writeFile(Settings::courseRoot() + QStringLiteral("en/python/catalog.txt"),
                                   "Basics\n"));
    QVERIFY(TestSupport::writeFile(Settings::courseRoot()
                                       + QStringLiteral("en/python/Basics/PPT/catalog.txt"),
                                   "Twelve\nTen\nEmpty\n"));

    // The order counts: the tables come first, then the account, then the pupil's row in the slide
    // table, which setPage() updates from then on.
    QVERIFY(m_db.OpenDB());
    QVERIFY(m_db.CreatAccountTable());
    m_db.CreateSubjectTable();
    QCOMPARE(m_db.AddUserRecord(QStringLiteral("pupil"), QStringLiteral("pw"),
                                QStringLiteral("q"), QStringLiteral("a")),
             0);
    QCOMPARE(m_db.AddUserRecordToSubjectTable(QStringLiteral("pupil"), QStringLiteral("pythonPPT")),
             0);
    // Must be the name added above, since setPage() and the checks of stored progress look the
    // record up by it.
    API_MyDataPool::user_name_G = QStringLiteral("pupil");
}

// Puts the three classes back to the first slide and to unfinished. It runs before each data row
// too, so no row starts from progress that an earlier one stored.
void TestSlides::init()
{
    for (const char *name : {"Twelve", "Ten", "Empty"})
        setPage(QLatin1String(name), 0, 0);
}

// Stores a slide index counted from 0, and a status where 1 stands for a finished class. The page
// is not checked against the number of slides, which lets storedPageBeyondTheEnd() store 40 for a
// class of ten.
void TestSlides::setPage(const QString &className, int page, int status)
{
    const QString table = API_MySQLite::slideTable(QStringLiteral("python"));
    m_db.UpdateRecord(table, API_MyDataPool::user_name_G,
                      API_MySQLite::progressField(kPart, className, QStringLiteral("page")),
                      QString::number(page));
    m_db.UpdateRecord(table, API_MyDataPool::user_name_G,
                      API_MySQLite::progressField(kPart, className, QStringLiteral("status")),
                      QString::number(status));
}

// One stored value seen in both ways of counting: index 4 is 4 on the progress bar, but "5/12" in
// the label and slide 5 in the picture. The window is never shown, so the constructor alone must
// have loaded the slide.
void TestSlides::opensOnStoredSlide()
{
    setPage(QStringLiteral("Twelve"), 4);
    QStringList list = slides(QStringLiteral("Twelve"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Twelve"), list);
    QCOMPARE(window.currentIndex(), 4);
    QCOMPARE(progressText(window), QStringLiteral("5/12"));
    QCOMPARE(shownSlideNumber(window), 5);
    QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 4);
    QCOMPARE(window.windowTitle(), QStringLiteral("Twelve"));
}

// The rows start from index 4 of twelve slides, so one step gives 3 or 5 and the ends are 0 and
// 11. Shift alone jumps to an end; with Ctrl held as well the key goes back to a single step.
void TestSlides::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier) << 3;
    QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier) << 5;
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 0;
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 11;
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << 5;
    QTest::newRow("Shift+Ctrl+Right")
        << int(Qt::Key_Right) << int(Qt::ShiftModifier | Qt::ControlModifier) << 5;
    QTest::newRow("Shift+Ctrl+Left")
        << int(Qt::Key_Left) << int(Qt::ShiftModifier | Qt::ControlModifier) << 3;
    QTest::newRow("Up does nothing") << int(Qt::Key_Up) << int(Qt::NoModifier) << 4;
}

void TestSlides::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    setPage(QStringLiteral("Twelve"), 4);
    QStringList list = slides(QStringLiteral("Twelve"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Twelve"), list);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The key goes to a child and not to the window, so a row passes only if the window also acts
    // on keys that arrive there.
    QWidget *focus = window.findChild<QWidget *>(QStringLiteral("picture"));
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.currentIndex(), expected);
    QCOMPARE(shownSlideNumber(window), expected + 1);
}

// Paging must stop at both ends and not wrap round. Previous at index 0 stays at 0; after the jump
// to index 11, next stays at 11 and the label at "12/12".
void TestSlides::endsChangeNothing()
{
    QStringList list = slides(QStringLiteral("Twelve"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Twelve"), list);
    auto *previous = window.findChild<QPushButton *>(QStringLiteral("btn_last"));
    auto *next = window.findChild<QPushButton *>(QStringLiteral("btn_next"));
    auto *end = window.findChild<QPushButton *>(QStringLiteral("btn_end"));
    // A push button that has the focus uses the arrow keys to move the focus between buttons;
    // without focus it leaves them to the paging.
    QCOMPARE(previous->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(window.currentIndex(), 0);
    QCOMPARE(progressText(window), QStringLiteral("1/12"));
    QTest::mouseClick(end, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.currentIndex(), 11);
    QCOMPARE(progressText(window), QStringLiteral("12/12"));
}

void TestSlides::stepBackToFirst_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button") << false;
    QTest::newRow("Left key") << true;
}

// Index 0 is a full slide and must not be mistaken for "nothing to show": going from 1 to 0 has to
// change picture, label and bar together.
void TestSlides::stepBackToFirst()
{
    QFETCH(bool, byKey);
    setPage(QStringLiteral("Twelve"), 1);
    QStringList list = slides(QStringLiteral("Twelve"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Twelve"), list);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Confirms the start on slide 2; otherwise a window that had opened on the first slide would
    // pass the checks below without a step.
    QCOMPARE(progressText(window), QStringLiteral("2/12"));
    QCOMPARE(shownSlideNumber(window), 2);

    if (byKey)
        QTest::keyClick(window.findChild<QWidget *>(QStringLiteral("picture")), Qt::Key_Left);
    else
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btn_last")),
                          Qt::LeftButton);
    QCOMPARE(window.currentIndex(), 0);
    QCOMPARE(shownSlideNumber(window), 1);
    QCOMPARE(progressText(window), QStringLiteral("1/12"));
    QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 0);
}

// Three windows one after the other on the same stored progress, so the order of the blocks
// matters. The first finishes the class, the second finds it finished, the third leaves it one
// slide earlier. The signal's flag is true only where closing has just finished the class.
void TestSlides::closingStoresProgress()
{
    const QString cls = QStringLiteral("Twelve");
    const auto stored = [&](const char *suffix) {
        return m_db.InquireDB_CLASS(API_MyDataPool::user_name_G, QStringLiteral("pythonPPT"),
                                    kPart, cls, QLatin1String(suffix));
    };
    QStringList list = slides(cls);
    {
        // Index 11 is the last of twelve slides and status 0 means unfinished: the one combination
        // here in which closing reports true and changes the status to 1.
        setPage(cls, 11, 0);
        PowerPointMode window(kSubject, kPart, cls, list);
        QSignalSpy closed(&window, &PowerPointMode::signal_close);
        window.show();
        window.close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        QCOMPARE(stored("status"), 1);
        QVERIFY(window.isHidden());
    }
    {
        PowerPointMode window(kSubject, kPart, cls, list);
        QSignalSpy closed(&window, &PowerPointMode::signal_close);
        // This window was never shown, yet close() still delivers the close event, so the report
        // and the storing take place. It is on the last slide again, but the status was already 1,
        // hence false.
        window.close();
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        QCOMPARE(stored("page"), 11);
        QCOMPARE(stored("status"), 1);
    }
    {
        // Leaving early reports false, even for a finished class.
        PowerPointMode window(kSubject, kPart, cls, list);
        QSignalSpy closed(&window, &PowerPointMode::signal_close);
        QTest::keyClick(window.findChild<QWidget *>(QStringLiteral("picture")), Qt::Key_Left);
        window.close();
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        // The Left key moved from 11 to 10, and closing stores where the learner is now, not the
        // furthest slide reached.
        QCOMPARE(stored("page"), 10);
    }
}

void TestSlides::backReportsTwiceAndGoes_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("back button") << false;
    QTest::newRow("Escape") << true;
}

// Going back from an unfinished class on its last slide gives two reports in a fixed order: first
// false, then true, the latter being what a plain close reports in that position. A listener must
// be ready for both.
void TestSlides::backReportsTwiceAndGoes()
{
    QFETCH(bool, byEscape);
    setPage(QStringLiteral("Twelve"), 11, 0);
    QStringList list = slides(QStringLiteral("Twelve"));
    // Allocated with new because the window deletes itself after going back; on the stack it would
    // be destroyed twice. The QPointer turns null when that happens.
    QPointer<PowerPointMode> window =
        new PowerPointMode(kSubject, kPart, QStringLiteral("Twelve"), list);
    QSignalSpy closed(window.data(), &PowerPointMode::signal_close);
    window->show();
    if (byEscape)
        QTest::keyClick(window, Qt::Key_Escape);
    else
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btn_back")), Qt::LeftButton);
    QCOMPARE(closed.count(), 2);
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    QCOMPARE(closed.at(1).at(0).toBool(), true);
    // The deletion may wait for the event loop, which QTRY_VERIFY keeps running until the pointer
    // is null or the time is up.
    QTRY_VERIFY(window.isNull());
}

// Starts on slide 2, the only one of "Twelve" with an animation, and steps to slide 3, which has
// none. There the label and the play button must be hidden and the movie taken off the label, so
// that the old animation does not run on unseen.
void TestSlides::animationFollowsSlide()
{
    setPage(QStringLiteral("Twelve"), 1);
    QStringList list = slides(QStringLiteral("Twelve"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Twelve"), list);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *play = window.findChild<QPushButton *>(QStringLiteral("btn_playGif"));
    QLabel *animation = nullptr;
    // The animation's label is recognised by its movie and not by name, so this search works only
    // while a slide with an animation is shown.
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->movie())
            animation = label;
    }
    QVERIFY(animation);
    QCOMPARE(animation->movie()->state(), QMovie::Running);
    QCOMPARE(animation->movie()->scaledSize(), QSize(500, 351));
    QVERIFY(animation->isVisible());
    QVERIFY(play->isVisible());

    QTest::keyClick(window.findChild<QWidget *>(QStringLiteral("picture")), Qt::Key_Right);
    QVERIFY(!animation->isVisible());
    QVERIFY(!animation->movie());
    QVERIFY(!play->isVisible());
}

// Sorted as text, 幻灯片10 would come before 幻灯片2. In numeric order position 9 holds slide 10, and
// paging shows 1 to 12 without a gap. The last key press falls on the final slide and moves
// nothing.
void TestSlides::slidesInNumericOrder()
{
    QStringList list = slides(QStringLiteral("Twelve"));
    QCOMPARE(list.first(), QStringLiteral("幻灯片1.PNG.et"));
    QCOMPARE(list.at(9), QStringLiteral("幻灯片10.PNG.et"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Twelve"), list);
    QWidget *picture = window.findChild<QWidget *>(QStringLiteral("picture"));
    for (int n = 1; n <= 12; ++n) {
        QCOMPARE(shownSlideNumber(window), n);
        QTest::keyClick(picture, Qt::Key_Right);
    }
}

void TestSlides::fullScreenReportsWhereItEnded_data()
{
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("button") << false;
    QTest::newRow("Return") << true;
}

// The position is handed over both ways: the view opens on the window's index 2, two steps take it
// to 4, and after Escape the window comes back at "5/10" with slide 5 loaded.
void TestSlides::fullScreenReportsWhereItEnded()
{
    QFETCH(bool, byReturn);
    setPage(QStringLiteral("Ten"), 2);
    QStringList list = slides(QStringLiteral("Ten"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Ten"), list);
    window.show();
    // Return opens it as the button does.
    if (byReturn)
        QTest::keyClick(&window, Qt::Key_Return);
    else
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btn_PPTFUllscreen")),
                          Qt::LeftButton);
    QVERIFY(window.isHidden());
    Frame_PPTFullScreen *view = nullptr;
    // The slide window creates the view itself and the test has no pointer to it, so it is picked
    // by type from the application's top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<Frame_PPTFullScreen *>(w))
            view = candidate;
    }
    QVERIFY(view);
    QPointer<Frame_PPTFullScreen> guard(view);
    QCOMPARE(view->currentIndex(), 2);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Escape);
    // The window is looked at only after the view is gone, so the checks below see the state after
    // the handover.
    QTRY_VERIFY(guard.isNull());
    QVERIFY(window.isVisible());
    QCOMPARE(window.currentIndex(), 4);
    QCOMPARE(progressText(window), QStringLiteral("5/10"));
    QCOMPARE(shownSlideNumber(window), 5);
}

// Escape works in two stages: while the animation is enlarged it only brings back the normal size,
// and the next press closes the view. The signal then carries the index of the slide, 2.
void TestSlides::fullScreenEnlargedAnimation()
{
    // Slide 3 of "Ten" has an animation, slide 4 none.
    QPointer<Frame_PPTFullScreen> view = new Frame_PPTFullScreen(slideDir(QStringLiteral("Ten")), 2);
    QSignalSpy closed(view.data(), &Frame_PPTFullScreen::signal_close);
    view->show();
    auto *box = view->findChild<QLabel *>(QStringLiteral("label_gif"));
    auto *play = view->findChild<QPushButton *>(QStringLiteral("btn_playGif"));
    QVERIFY(box->isVisible());
    QCOMPARE(box->geometry(), QRect(1000, 200, 800, 563));
    // The box starts at 200 and is 563 high, so it ends at 763; the button follows 20 pixels
    // below.
    QCOMPARE(play->geometry().top(), 783);

    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(view->isEnlarged());
    // The box fills the whole screen while the movie grows only to 1350 x 950, so the two sizes
    // are checked apart.
    QCOMPARE(box->geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(box->movie()->scaledSize(), QSize(1350, 950));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(view->currentIndex(), 2);

    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->isEnlarged());
    QCOMPARE(box->movie()->scaledSize(), QSize(800, 563));
    QVERIFY(!view.isNull());

    // Off to slide 4 and back: the box and button must vanish there, and on return the animation
    // must run again, not merely be visible.
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(!box->isVisible());
    QVERIFY(!play->isVisible());
    QTest::keyClick(view, Qt::Key_Left);
    QVERIFY(box->isVisible());
    QCOMPARE(box->movie()->state(), QMovie::Running);

    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(view.isNull());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 2);
}

// The view must be usable by touch alone: paging and closing go through the three buttons, without
// a key.
void TestSlides::fullScreenTapControls()
{
    QPointer<Frame_PPTFullScreen> view = new Frame_PPTFullScreen(slideDir(QStringLiteral("Ten")), 0);
    QSignalSpy closed(view.data(), &Frame_PPTFullScreen::signal_close);
    // A fixed size makes the placement checks below independent of the size the view would
    // otherwise get.
    view->setGeometry(0, 0, 1920, 1080);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    auto control = [&view](const char *name) {
        return view->findChild<QPushButton *>(QLatin1String(name));
    };
    // Each one visible, a finger's size, on the screen and in front of the slide.
    for (const char *name : {"btn_close", "btn_last", "btn_next"}) {
        QPushButton *b = control(name);
        QVERIFY2(b && b->isVisible(), name);
        QVERIFY2(b->width() >= 32 && b->height() >= 32, name);
        QVERIFY2(view->rect().contains(b->geometry()), name);
        // childAt() returns the topmost visible child at a point, so this fails if the slide or
        // anything else covers the button and would catch the tap.
        QVERIFY2(view->childAt(b->geometry().center()) == b, name);
        QVERIFY2(!b->accessibleName().isEmpty(), name);
    }
    QVERIFY(!control("btn_last")->isEnabled()); // the first slide

    // Traced from index 0: next gives 1, next 2, last 1. The further step below reaches index 2,
    // slide 3, which has an animation.
    QTest::mouseClick(control("btn_next"), Qt::LeftButton);
    QTest::mouseClick(control("btn_next"), Qt::LeftButton);
    QTest::mouseClick(control("btn_last"), Qt::LeftButton);
    QCOMPARE(view->currentIndex(), 1);
    // In front of the animation box too, on a slide that has one.
    QTest::mouseClick(control("btn_next"), Qt::LeftButton);
    QCOMPARE(view->currentIndex(), 2);
    QVERIFY(view->findChild<QLabel *>(QStringLiteral("label_gif"))->isVisible());
    QCOMPARE(view->childAt(control("btn_next")->geometry().center()), control("btn_next"));

    QTest::mouseClick(control("btn_close"), Qt::LeftButton);
    QTRY_VERIFY(view.isNull());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 2);
}

// With no slides the last index would work out as -1, so Shift+Right is the key most likely to
// lead out of range; the index must stay 0. Closing must not take index 0 for the last slide
// either: it reports false and the class stays unfinished.
void TestSlides::emptyClass()
{
    QStringList list;
    PowerPointMode window(kSubject, kPart, QStringLiteral("Empty"), list);
    QCOMPARE(progressText(window), QStringLiteral("0/0"));
    QCOMPARE(shownSlideNumber(window), 0);
    QWidget *picture = window.findChild<QWidget *>(QStringLiteral("picture"));
    QTest::keyClick(picture, Qt::Key_Right);
    QTest::keyClick(picture, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(picture, Qt::Key_Left);
    QCOMPARE(window.currentIndex(), 0);
    QSignalSpy closed(&window, &PowerPointMode::signal_close);
    window.close();
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    QCOMPARE(m_db.InquireDB_CLASS(API_MyDataPool::user_name_G, QStringLiteral("pythonPPT"), kPart,
                                  QStringLiteral("Empty"), QStringLiteral("status")),
             0);
}

void TestSlides::namesLeavingTheirFolderShowNothing_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("slideNames");
    // Each would reach the slides of "Ten" through "..".
    const QStringList ten = API_MyAPI::GetSlideList(slideDir(QStringLiteral("Ten")));
    // From en/python/Basics/PPT/ the name "../PPT/Ten" leads out and back in to the folder of
    // "Ten"; the other two rows do the same one level up and one level down. The files they point
    // at do exist, so an empty window comes from refusing the name and not from a missing file.
    QTest::newRow("class") << kPart << "../PPT/Ten" << ten;
    QTest::newRow("part") << "../python/Basics" << "Ten" << ten;
    QTest::newRow("slide") << kPart << "Twelve" << QStringList{"../Ten/" + ten.first()};
}

void TestSlides::namesLeavingTheirFolderShowNothing()
{
    QFETCH(QString, part);
    QFETCH(QString, className);
    QFETCH(QStringList, slideNames);
    // With an empty list the window would read "0/0" anyway and the row would prove nothing.
    QVERIFY(!slideNames.isEmpty());
    // Windows of earlier tests may have left deciphered copies here; after the clearing, any file
    // found at the end comes from this window.
    CourseStore::removeTemporaryFiles(Settings::tempDir());
    PowerPointMode window(kSubject, part, className, slideNames);
    QCOMPARE(progressText(window), QStringLiteral("0/0"));
    QCOMPARE(shownSlideNumber(window), 0);
    // QDir::Hidden is needed because the temporary copies have names that start with a dot, which
    // a plain listing leaves out.
    QCOMPARE(QDir(Settings::tempDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// An index past the end, as when a class has become shorter since it was stored, is brought down
// to the last slide: 40 and 25 both become 9 for ten slides. Window and view are checked
// separately, since each is given its own index.
void TestSlides::storedPageBeyondTheEnd()
{
    setPage(QStringLiteral("Ten"), 40);
    QStringList list = slides(QStringLiteral("Ten"));
    PowerPointMode window(kSubject, kPart, QStringLiteral("Ten"), list);
    QCOMPARE(window.currentIndex(), 9);
    QCOMPARE(progressText(window), QStringLiteral("10/10"));

    QPointer<Frame_PPTFullScreen> view = new Frame_PPTFullScreen(slideDir(QStringLiteral("Ten")), 25);
    QCOMPARE(view->currentIndex(), 9);
    // This view is never closed, so it has to be deleted by hand.
    delete view;
}

// A folder without slides and one that does not exist must behave alike: Right does nothing,
// Escape still closes, and the index passed in, 3, is reported back unchanged, so the caller does
// not lose its place.
void TestSlides::fullScreenWithoutSlides()
{
    const QString vanished = slideDir(QStringLiteral("Gone"));
    for (const QString &dir : {slideDir(QStringLiteral("Empty")), vanished}) {
        QPointer<Frame_PPTFullScreen> view = new Frame_PPTFullScreen(dir, 3);
        QSignalSpy closed(view.data(), &Frame_PPTFullScreen::signal_close);
        view->show();
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(view.isNull());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), 3);
    }
}

void TestSlides::gifLabelClosesOnClickAndEscape_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("back button") << "back";
}

// A closed label deletes itself, so each way of closing needs a row with a fresh one, made with
// new.
void TestSlides::gifLabelClosesOnClickAndEscape()
{
    QFETCH(QString, how);
    // Takes the full path of the animation; slide 3 of "Ten" is one of the two that were given
    // one.
    QPointer<API_GifLabel> label = new API_GifLabel(slideDir(QStringLiteral("Ten"))
                                                    + QStringLiteral("幻灯片3.gif"));
    label->show();
    QCOMPARE(label->movie()->state(), QMovie::Running);
    // Another key and the right button are not ways out: the label must outlast both before the
    // row's own way is tried.
    QTest::keyClick(label, Qt::Key_A);
    QTest::mouseClick(label, Qt::RightButton);
    QVERIFY(!label.isNull());
    // A visible way back, a finger's size.
    auto *back = label->findChild<QPushButton *>(QStringLiteral("btn_back"));
    QVERIFY(back && back->isVisible());
    QVERIFY(back->width() >= 32 && back->height() >= 32);
    QVERIFY(!back->accessibleName().isEmpty());
    if (how == QLatin1String("click"))
        QTest::mouseClick(label, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(label, Qt::Key_Escape);
    else
        QTest::mouseClick(back, Qt::LeftButton);
    QTRY_VERIFY(label.isNull());
}

VERODESK_TEST_MAIN(TestSlides)
#include "tst_slides.moc"
