/*
 * Opens the program's windows on a screen narrower than the design width and checks that their
 * visible controls lie on the screen, are not cut off by a parent and are large enough to tap.
 * initTestCase() builds one course, its lessons and slides, a learner and a local update server,
 * which the tests share. A test stores the progress it needs, opens a window and expects
 * placementProblems() to return an empty list. Message boxes block the click that opens them, so
 * BoxChecker inspects and answers them from a timer.
 */
#include "LessonFixture.h"
#include "TestSupport.h"
#include "UpdateServer.h"

#include "accounts/API_MySQLite.h"
#include "accounts/User_LoginNew.h"
#include "accounts/User_ResetPasswd.h"
#include "app/API_MyAPIs.h"
#include "app/FullScreen.h"
#include "app/MessageBox.h"
#include "app/BundledFonts.h"
#include "app/Settings.h"
#include "app/Window_Home.h"
#include "app/Window_NoviceTutorial.h"
#include "bubble/Frame_Bubble.h"
#include "bubble/Learning_BubbleMode.h"
#include "bubble/Learning_QAWindow.h"
#include "bubble/Tool_PicBrowser.h"
#include "course/Frame_Catalog.h"
#include "course/Window_ClassList.h"
#include "course/Window_SubjectSelect.h"
#include "slides/Learning_PowerPointMode.h"
#include "slides/frame_PPTfullscreen.h"
#include "update/Frame_UpData.h"

#include <QAbstractButton>
#include <QGraphicsView>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>

// Every window a learner meets, opened with real content on a screen smaller
// than the design screen (the test runs at 1280 x 720 and 1366 x 768).
namespace {

// Part of the course folder's path and also the name of the table that holds progress in bubble
// mode.
const QString kSubject = QStringLiteral("python");
const QString kPart = QStringLiteral("Basics");
// Underscores stand for spaces: the page shows this name with spaces, but its button keeps the raw
// name as object name.
const QString kLongPart = QStringLiteral("A_Part_Whose_Caption_Is_Far_Too_Long_For_Its_Picture_Button");
const QString kShortClass = QStringLiteral("Hello");
// Expected to need two lines in the class list.
const QString kLongClass = QStringLiteral("An_Informal_Introduction_to_Python");
// Expected to be shortened with "…" in the class list, with the full title in the tooltip.
const QString kVeryLongClass =
    QStringLiteral("A_Class_Title_So_Long_That_Even_Two_Lines_Cannot_Hold_All_Of_Its_Many_Words");
const QString kCodeLine50 = QStringLiteral("print('0123456789012345678901234567890123456789')");
// Has to be too wide for a code bubble, as bubbleStream() expects a horizontal scroll range for
// it.
const QString kCodeLineLong = QStringLiteral("total = sum(value * weight for value, weight in "
                                             "zip(measured_values, the_weights_of_every_value))");

// A looping two-frame animation of 1 x 1 pixel.
const QByteArray kTinyGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21ff0b4e45545343415045322e30030100000021f904000"
    "a0000002c000000000100010000020244010021f904000a0000002c00000000010001000002024401003b");

// The whole screen, including any area that panels reserve, because full-screen windows cover that
// too.
QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Where a widget's corner is on the screen. A Wayland client does not know
// where its windows are: there every window counts as at the screen's corner.
QPoint screenPos(const QWidget *w)
{
    // Gives the offset inside the window: a button 10,20 from its window's corner counts as at
    // 10,20 on the screen. Widgets of one window can still be compared with each other.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return w->mapTo(w->window(), QPoint(0, 0));
    return w->mapToGlobal(QPoint(0, 0));
}

QRect globalRect(const QWidget *w)
{
    return QRect(screenPos(w), w->size());
}

// The part of a label that shows something: its text lines where they are
// drawn, or the whole label for a picture.
QRect inkRect(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    // A label that wraps by itself breaks lines at places its text does not show, so its whole
    // rectangle is used.
    if (!label || label->text().isEmpty() || label->wordWrap())
        return globalRect(w);
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // The last line adds no spacing below it: two lines take one height plus one line spacing.
    const QSize ink(width, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
    const QRect local = QStyle::alignedRect(label->layoutDirection(), label->alignment(), ink,
                                            label->contentsRect());
    return local.translated(screenPos(label));
}

// Problems of one window: outside the screen, or a visible button, label,
// bar or text box not whole inside the screen and the parents that clip it.
// Widgets scrolled or slid wholly out of their parents' view are not seen and
// are skipped.
QStringList placementProblems(QWidget *window)
{
    QStringList problems;
    const QRect screen = screenRect();
    // On Wayland the compositor places the windows and draws or asks for
    // their decorations: a client knows neither, so only its own size counts.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && (window->width() > screen.width() || window->height() > screen.height()))
        problems << QStringLiteral("window %1 of %2x%3").arg(window->objectName())
                        .arg(window->width()).arg(window->height());
    // Without a window manager a full-screen window keeps its own size; what
    // it shows must still be on the screen. A window manager that frames a
    // window (weston's, for XWayland) puts the frame where it likes: then
    // the window's own area counts.
    const QRect shown = window->frameGeometry() == window->geometry() ? window->frameGeometry()
                                                                      : window->geometry();
    // An empty result means no problem. A full-screen window is let off only this check; its
    // children are still measured below.
    if (!wayland && !window->isFullScreen() && !screen.contains(shown))
        problems << QStringLiteral("window %1 at %2,%3 %4x%5")
                        .arg(window->objectName())
                        .arg(shown.x())
                        .arg(shown.y())
                        .arg(shown.width())
                        .arg(shown.height());
    // Searches at any depth, so controls nested in frames and scroll areas are included.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Children that are windows of their own, such as menus, have their own place on the
        // screen and are not clipped by this window.
        if (!w->isVisibleTo(window) || w->size().isEmpty() || w->isWindow())
            continue;
        // The casts accept derived classes too: push and radio buttons count as buttons, and a
        // QTextBrowser as a QTextEdit.
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLabel *>(w)
            && !qobject_cast<QProgressBar *>(w) && !qobject_cast<QTextEdit *>(w))
            continue;
        // Narrows the visible area from the screen down through the parents, up to and including
        // the window. What is left is the part of the screen where this widget can appear.
        QRect clip = screen;
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            clip &= globalRect(p);
            if (p == window)
                break;
        }
        // Uses the drawn text rather than the label's box, so a label that is larger than its
        // parent but whose words fit is not reported.
        const QRect ink = inkRect(w);
        if ((ink & clip).isEmpty())
            continue;
        // A finger needs 32 pixels each way.
        if (qobject_cast<QAbstractButton *>(w) && (w->width() < 32 || w->height() < 32))
            problems << QStringLiteral("%1 %2 '%3': %4x%5, too small to tap")
                            .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                 qobject_cast<QAbstractButton *>(w)->text())
                            .arg(w->width()).arg(w->height());
        // Across, whole inside what clips it; up and down, a list may have
        // scrolled it partly out of view, but never off the screen.
        const bool across = ink.left() >= clip.left() && ink.right() <= clip.right();
        // (Where the screen's edges are is unknown to a Wayland client.)
        const bool upDown = wayland || (ink.top() >= screen.top() && ink.bottom() <= screen.bottom());
        // QRect::right() is the last column inside. On a screen 1280 wide the limit is 1279, so a
        // label starting at 1200 and 100 wide ends at 1299 and is reported.
        if (!across || !upDown)
            problems << QStringLiteral("%1 %2 '%3': %4,%5 %6x%7 outside %8,%9 %10x%11")
                            .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                 qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text()
                                                           : QString())
                            .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                            .arg(clip.x()).arg(clip.y()).arg(clip.width()).arg(clip.height());
    }
    return problems;
}

// A title shown whole (on one or more lines), or shortened with "…" and
// whole in the tooltip.
QString titleProblem(const QLabel *label, const QString &title, const QString &toolTip)
{
    // Line breaks put in by the layout are turned back into spaces, so a title wrapped over two
    // lines equals the plain one.
    const QString shown = label->text().split(QLatin1Char('\n')).join(QLatin1Char(' '));
    if (shown == title)
        return QString();
    // Shortening is accepted only when the tooltip holds the exact full title; otherwise the
    // learner could not read it anywhere.
    if (shown.contains(QChar(0x2026)) && toolTip == title)
        return QString();
    return QStringLiteral("'%1' shown as '%2', tooltip '%3'").arg(title, label->text(), toolTip);
}

// Encodes a one-coloured picture in memory, so the test needs no image files of its own and can
// pick sizes that overflow the small screen.
QByteArray pngOf(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The slide pictures are stored enciphered with the document key, so they go through this before
// being written. The GIF of slide 1 is written as it is.
QByteArray enciphered(const QByteArray &plain)
{
    QByteArray out;
    API_MyAPI::XorEncryAndDecry(plain, out, Settings::documentKey());
    return out;
}

// Spells out language, subject and part, so it must agree with language_G, kSubject and kPart. The
// slash at the end is needed because callers append file names directly.
QString slideFolder()
{
    return Settings::courseRoot() + QStringLiteral("en/python/Basics/PPT/") + kShortClass
           + QLatin1Char('/');
}

void showAndWait(QWidget *window, bool fullScreen = false)
{
    fullScreen ? window->showFullScreen() : window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Lets pending layout events run, since the callers measure positions straight after this.
    QCoreApplication::processEvents();
}

// Saves what the screen shows when VERODESK_SCREENSHOTS names a folder.
void screenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("VERODESK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Gives the windows time to paint before the screen is grabbed.
    QTest::qWait(300);
    const QSize size = screenRect().size();
    // Window 0 stands for the whole screen, so menus and boxes on top are in the picture too. The
    // size goes into the name, such as home_page_1280x720.png, so runs at different sizes do not
    // overwrite each other.
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral("%1/%2_%3x%4.png").arg(folder, name).arg(size.width()).arg(size.height()));
}

// Checks every message box as it is shown, and every other window shown with
// it, then presses the planned answer (else the default button).
class BoxChecker : public QObject
{
public:
    explicit BoxChecker(QObject *parent = nullptr) : QObject(parent)
    {
        // An open message box runs its own event loop, in which this timer still fires. That is
        // how a box gets answered while the click that opened it has not yet returned.
        connect(&m_timer, &QTimer::timeout, this, &BoxChecker::poll);
        m_timer.start(20);
    }

    // Call this before the click that opens the box, because that click may not return until the
    // box is answered. Answers are used up in order, one per box.
    void answerNext(QMessageBox::StandardButton button) { m_plan.append(button); }
    QStringList titles() const { return m_titles; }
    QStringList problems() const { return m_problems; }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The timer may fire again before the queued click has closed the box. The property keeps
        // the same box from being recorded twice and from taking a second answer off the plan.
        if (!box || !box->isVisible() || box->property("checked").toBool())
            return;
        box->setProperty("checked", true);
        m_titles << box->windowTitle();
        // Includes the box itself and the windows behind it, so a page that is pushed off the
        // screen while a box is open is found too.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                for (const QString &problem : placementProblems(window))
                    m_problems << QLatin1String(window->metaObject()->className())
                                      + QStringLiteral(" with '") + box->text()
                                      + QStringLiteral("': ") + problem;
        // button() returns null when the box lacks the planned button, and the default button is
        // pressed instead. The planned answer is used up either way.
        QAbstractButton *button = m_plan.isEmpty() ? nullptr : box->button(m_plan.takeFirst());
        if (!button)
            button = box->defaultButton();
        // The click is queued, so poll() has returned before the box closes and its owner carries
        // on.
        if (button)
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_plan;
    QStringList m_titles;
    // Collected here rather than checked on the spot, because poll() runs from a timer; the test
    // looks at the list after the box has closed.
    QStringList m_problems;
};

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void accountAndHomeWindows();
    void homePage();
    void updateWindow();
    void subjectPageCaptions();
    void classListTitlesAndMarks();
    void progressMarks_data();
    void progressMarks();
    void bubbleStream();
    void quizWindow();
    void pictureBrowser();
    void slideWindow();
    void fullScreenView();
    void fullScreenWithoutWindowManager();

private:
    // Stores how far the current learner got in a class of kPart. The table chooses the mode: the
    // subject's own table for bubble mode, the slide table for slide mode.
    void setProgress(const QString &table, const QString &className, int status, int page);
    API_MySQLite m_lite;
    UpdateServer m_server;
};

void TestSmallScreen::initTestCase()
{
    // On a screen as wide as the design the checks would prove little. A failure in initTestCase()
    // makes Qt Test skip the test functions.
    QVERIFY2(screenRect().width() < Design::kWidth, "runs on a small screen");
    API_MyDataPool::language_G = QStringLiteral("en");
    // The fonts the program draws with.
    QVERIFY(BundledFonts::registerAll().contains(QStringLiteral("Nunito")));
    API_MyDataPool::g_fontName = QStringLiteral("Nunito");
    API_MyDataPool::catalog_font = QStringLiteral("Piboto");
    // The font must be registered before a size is worked out for it, or the metrics of a
    // substitute font would be used.
    API_MyDataPool::global_font_size_G = API_MyAPI().designFont(QStringLiteral("Nunito"), 12, 50);
    API_MyDataPool::current_subject_name_G = kSubject;
    API_MyDataPool::current_part_name_G = kPart;

    const QString subjectDir = Settings::courseRoot() + QStringLiteral("en/python/");
    // One part per line. Only the first gets classes here; the long one is there for its caption.
    QVERIFY(TestSupport::writeFile(subjectDir + QStringLiteral("catalog.txt"),
                                   (kPart + QLatin1Char('\n') + kLongPart + QStringLiteral("\nLoops\n")).toUtf8()));
    // The order matters: later tests take index 0 as the short title, 1 as the two-line title and
    // 2 as the shortened one.
    const QStringList classes{kShortClass, kLongClass, kVeryLongClass};
    LessonFixture::writeCatalog(kSubject, kPart, classes);
    // The slide catalog names the same three classes, although only the first gets a deck, because
    // progressMarks() opens the list in slide mode.
    QVERIFY(TestSupport::writeFile(subjectDir + QStringLiteral("Basics/PPT/catalog.txt"),
                                   classes.join(QLatin1Char('\n')).toUtf8()));

    // A long lesson: text, a picture much wider than the bubble, code, a quiz.
    const QString textFolder = LessonFixture::textFolder(kSubject, kPart) + QLatin1Char('/') + kShortClass;
    // At 2400 pixels it is wider than the screens used here, so it must be scaled down both in a
    // bubble and in the picture browser.
    QVERIFY(TestSupport::writeFile(textFolder + QStringLiteral("/picture/wide.png"),
                                   pngOf(QSize(2400, 600), Qt::darkCyan)));
    // The order counts: two texts, a picture, two code items and, last, a quiz. bubbleStream()
    // resumes at page 4, which covers items 0 to 4 and stops just before the quiz.
    QStringList items;
    items << LessonFixture::textItem(QStringLiteral(
        "A long paragraph of lesson text that runs well past the width of one bubble line, "
        "so that it has to wrap inside the white bubble beside the teacher's picture."));
    items << LessonFixture::textItem(QStringLiteral("A picture inside the text:<br><img src=\"wide.png\">"));
    items << QStringLiteral("<*picture\r\nwide.png");
    items << QStringLiteral("<*code\r\n") + kCodeLine50;
    items << QStringLiteral("<*code\r\n") + kCodeLineLong;
    items << LessonFixture::quizItem(1);
    for (const QString &className : classes)
        LessonFixture::writeLesson(kSubject, kPart, className, LessonFixture::document(items));

    // A deck drawn for the design screen.
    for (int n = 1; n <= 3; ++n)
        QVERIFY(TestSupport::writeFile(slideFolder() + QStringLiteral("slide%1.PNG.et").arg(n),
                                       enciphered(pngOf(QSize(1920, 1080), QColor(40 * n, 90, 160)))));
    // Shares its base name with the first slide, which gives that slide an animation in
    // fullScreenView().
    QVERIFY(TestSupport::writeFile(slideFolder() + QStringLiteral("slide1.gif"), kTinyGif));

    QVERIFY(LessonFixture::registerLearner(QStringLiteral("Ann")));

    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_server.trust();
}

void TestSmallScreen::init()
{
    // The class list and the subject page are built without being told which course to show, so
    // these globals must be right before a test creates them.
    API_MyDataPool::current_subject_name_G = kSubject;
    API_MyDataPool::current_part_name_G = kPart;
    API_MyDataPool::user_name_G = QStringLiteral("Ann");
}

void TestSmallScreen::setProgress(const QString &table, const QString &className, int status,
                                  int page)
{
    // Progress sits in the learner's row, in columns named after part, class and figure, so the
    // learner must already be registered in the table.
    const QString user = API_MyDataPool::user_name_G;
    QVERIFY(m_lite.UpdateRecord(table, user, API_MySQLite::progressField(kPart, className, QStringLiteral("status")),
                                QString::number(status)));
    QVERIFY(m_lite.UpdateRecord(table, user, API_MySQLite::progressField(kPart, className, QStringLiteral("page")),
                                QString::number(page)));
}

void TestSmallScreen::accountAndHomeWindows()
{
    QWidget opener;
    opener.setWindowTitle(QStringLiteral("opener"));
    QList<QWidget *> windows;
    auto *login = new LoginNew(nullptr);
    windows << login;
    windows << new User_ResetPasswd(QStringLiteral("Ann"), nullptr);
    windows << new NoviceTutorial(nullptr);
    auto *box = new QMessageBox(QMessageBox::Warning, QString(),
                                QStringLiteral("It's about to clear the current content and move on "
                                               "to the next lesson, Whether or not to continue?"),
                                QMessageBox::Yes | QMessageBox::No);
    MessageBox::prepare(*box);
    windows << box;
    // Only the tutorial is opened full screen; the others keep the size they choose, which is what
    // may be too large.
    for (QWidget *window : qAsConst(windows)) {
        showAndWait(window, qobject_cast<NoviceTutorial *>(window) != nullptr);
        const QStringList problems = placementProblems(window);
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1String(window->metaObject()->className())
                                                + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
        // Hidden rather than closed: the tutorial deletes itself on closing, and qDeleteAll()
        // below would then delete it a second time.
        window->hide();
    }
    qDeleteAll(windows);
}

void TestSmallScreen::homePage()
{
    HomePage page;
    QVERIFY(page.isReady());
    showAndWait(&page, true);
    // Measuring waits until start-up is done, so that the page is no longer changing.
    QTRY_VERIFY(page.isStartupFinished());

    auto *tabs = page.findChild<QTabWidget *>(QStringLiteral("tabW_APP"));
    QVERIFY(tabs && tabs->count() == 4);
    // Widgets on a tab that is not current are not visible to the page and would be skipped, so
    // each tab is brought to the front in turn.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        const QStringList problems = placementProblems(&page);
        QVERIFY2(problems.isEmpty(), qPrintable(tabs->tabText(tab) + QStringLiteral(": ")
                                                + problems.join(QStringLiteral("; "))));
    }
    tabs->setCurrentIndex(0);
    screenshot(QStringLiteral("home_page"));

    // A learner is logged in: the account button opens the account menu.
    API_MyDataPool::user_name_G = QStringLiteral("Ann");
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("btn_account")), Qt::LeftButton);
    QMenu *menu = page.accountMenu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY2(screenRect().contains(menu->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(menu->x()).arg(menu->y())
                            .arg(menu->width()).arg(menu->height())));
    // actionGeometry() is relative to the menu. Adding the menu's position, which for a popup is
    // in screen coordinates, makes it comparable with the screen.
    for (QAction *action : menu->actions())
        QVERIFY2(screenRect().contains(menu->actionGeometry(action).translated(menu->pos())),
                 qPrintable(action->text()));
    menu->hide();

    // The power button's question, answered No.
    BoxChecker boxes;
    boxes.answerNext(QMessageBox::No);
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("btn_poweroff")), Qt::LeftButton);
    // The click above returns only after the box has been answered, so its title is already
    // recorded.
    QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Exit")});
    QVERIFY2(boxes.problems().isEmpty(), qPrintable(boxes.problems().join(QStringLiteral("; "))));
    // Answering No must leave the program running.
    QVERIFY(page.isVisible());
}

void TestSmallScreen::updateWindow()
{
    // A newer version on the local test server, downloaded but not installed.
    const QString zip = m_server.root() + QStringLiteral("/Verodesk_1.5.zip");
    QVERIFY(UpdateServer::makeZip(zip, {{QStringLiteral("Verodesk"), "#!/bin/sh\n"}}));
    QFile package(zip);
    QVERIFY(package.open(QIODevice::ReadOnly));
    // Taken from the file just made, so the sum announced in version_info.json matches what is
    // downloaded.
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash(package.readAll(), QCryptographicHash::Md5).toHex());
    // The server hands out its root folder under "files/", which is why the file is written to the
    // root but requested as files/version_info.json.
    QVERIFY(TestSupport::writeFile(
        m_server.root() + QStringLiteral("/version_info.json"),
        QStringLiteral("{\"laptop\":{\"software_version\":\"1.5\",\"software_link\":\"%1\","
                       "\"software_md5\":\"%2\",\"software_size\":\"0.1MB\"}}")
            .arg(m_server.url(QStringLiteral("files/Verodesk_1.5.zip")), md5)
            .toUtf8()));
    qputenv("VERODESK_UPDATE_URL", m_server.url(QStringLiteral("files/version_info.json")).toUtf8());
    // Older than the 1.5 on the server, so that an update is offered.
    API_MyDataPool::software_version = QStringLiteral("1.4");

    HomePage page;
    showAndWait(&page, true);
    BoxChecker boxes;
    // Yes accepts the offer and starts the download; No then declines the restart.
    boxes.answerNext(QMessageBox::Yes);
    boxes.answerNext(QMessageBox::No);
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("btn_update")), Qt::LeftButton);
    // The window deletes itself when it is finished, so it is held by a QPointer and its end is
    // seen as null.
    QPointer<updata> window = page.findChild<updata *>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY2(screenRect().contains(globalRect(window)),
             qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
    // Waiting here also runs the event loop that the download and the box timer need.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    // The offer, then the question to restart with the download shown below it.
    QCOMPARE(boxes.titles(), (QStringList{QStringLiteral("update"), QStringLiteral("update")}));
    QVERIFY2(boxes.problems().isEmpty(), qPrintable(boxes.problems().join(QStringLiteral("; "))));
    // The package stays in the update folder although the restart was declined.
    QVERIFY(QFile::exists(Settings::updateDir() + QStringLiteral("Verodesk_1.5.zip")));
}

void TestSmallScreen::subjectPageCaptions()
{
    Window_SubjectSelect page(nullptr);
    showAndWait(&page, true);
    const QStringList problems = placementProblems(&page);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    // The page names its part buttons after the catalog lines, underscores included.
    auto *button = page.findChild<QPushButton *>(kLongPart);
    QVERIFY(button);
    auto *caption = button->findChild<QLabel *>();
    QVERIFY(caption);
    // Wider than the button on one line, so it is laid out inside it.
    QVERIFY(caption->width() <= button->width());
    // The caption must have been either broken into lines or shortened; shortening shows in the
    // tooltip.
    QVERIFY(caption->text().contains(QLatin1Char('\n')) || !caption->toolTip().isEmpty());
    const QString problem = titleProblem(caption, QStringLiteral("A Part Whose Caption Is Far Too Long For Its Picture Button"),
                                         caption->toolTip());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    screenshot(QStringLiteral("subject_page"));
}

void TestSmallScreen::classListTitlesAndMarks()
{
    // One class for each state: status 1 is finished, status 0 with a page above 0 is started, and
    // 0 with 0 has no mark.
    setProgress(kSubject, kShortClass, 1, 4);
    setProgress(kSubject, kLongClass, 0, 2);
    setProgress(kSubject, kVeryLongClass, 0, 0);
    // Mode 1 makes the list read the subject's own table, where the progress above was stored;
    // progressMarks() stores 0 to get the slide table.
    QVERIFY(m_lite.UpdateRecord(kSubject, API_MyDataPool::user_name_G, API_MySQLite::modeField(kPart),
                                QStringLiteral("1")));

    ClassList list(nullptr);
    // The list lives on the stack, so it must not delete itself when it closes.
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    showAndWait(&list, true);
    const QStringList problems = placementProblems(&list);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    const QList<catalog *> entries = list.findChildren<catalog *>();
    QCOMPARE(entries.size(), 3);
    const QStringList titles{QStringLiteral("Hello"), QStringLiteral("An Informal Introduction to Python"),
                             QStringLiteral("A Class Title So Long That Even Two Lines Cannot Hold All Of Its Many Words")};
    const catalog::Progress expected[] = {catalog::Progress::Finished, catalog::Progress::Started,
                                          catalog::Progress::None};
    for (catalog *entry : entries) {
        auto *title = entry->findChild<QLabel *>(QStringLiteral("label_title"));
        auto *number = entry->findChild<QLabel *>(QStringLiteral("label_number"));
        auto *button = entry->findChild<QPushButton *>(QStringLiteral("btn_enter"));
        // The expected title is looked up by the entry's own index. The tooltip is read from the
        // entry's button, not from the title label.
        const QString problem = titleProblem(title, titles.at(entry->index()), button->toolTip());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Left of the big number, never under it.
        QVERIFY2(inkRect(title).right() < screenPos(number).x(),
                 qPrintable(title->text()));
        QCOMPARE(entry->progress(), expected[entry->index()]);
        auto *mark = entry->findChild<QLabel *>(QStringLiteral("label_mark"));
        QCOMPARE(mark->isVisibleTo(entry), expected[entry->index()] != catalog::Progress::None);
        if (!mark->isVisibleTo(entry))
            continue;
        // Big enough to see, the finished one bigger, and clear of the texts.
        // The started one as large as the finished picture scaled, at least.
        const API_MyAPI api;
        // The started mark scales with the window but has a floor: a scale of 0.75 asks for 30
        // pixels, while 0.5 would give 20 and is raised to 24.
        const int least = expected[entry->index()] == catalog::Progress::Finished
                              ? 30
                              : qMax(24, int(40 * qMin(api.fx, api.fy)));
        QVERIFY2(mark->width() >= least && mark->height() >= least,
                 qPrintable(QStringLiteral("%1x%2").arg(mark->width()).arg(mark->height())));
        QVERIFY2(entry->rect().contains(mark->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(mark->x()).arg(mark->y()).arg(mark->width())
                                .arg(mark->height()).arg(entry->width()).arg(entry->height())));
        // Compares the drawn text with the mark, as the labels' boxes may overlap without anything
        // being covered.
        QVERIFY(!inkRect(title).intersects(globalRect(mark)));
        QVERIFY(!inkRect(number).intersects(globalRect(mark)));
    }
    // The two-line title and the shortened one.
    QVERIFY(entries.at(1)->findChild<QLabel *>(QStringLiteral("label_title"))->text().contains(QLatin1Char('\n')));
    QVERIFY(entries.at(2)->findChild<QLabel *>(QStringLiteral("label_title"))->text().contains(QChar(0x2026)));
    // The list's own heading has the same object name as the titles in the entries. If it is not a
    // direct child, the loop takes a label whose parent is not an entry.
    auto *introTitle = list.findChild<QLabel *>(QStringLiteral("label_title"), Qt::FindDirectChildrenOnly);
    if (!introTitle) {
        for (QLabel *label : list.findChildren<QLabel *>(QStringLiteral("label_title")))
            if (!qobject_cast<catalog *>(label->parentWidget()))
                introTitle = label;
    }
    QVERIFY(introTitle);
    screenshot(QStringLiteral("class_list"));

    // A lesson that ends changes the marks the list shows when it comes back.
    setProgress(kSubject, kVeryLongClass, 1, 3);
    setProgress(kSubject, kLongClass, 0, 0);
    list.hide();
    // Called directly, in place of a lesson window closing. The entry pointers from before are
    // read again afterwards, so the marks must change on the existing entries.
    list.slot_LearningWindowClose(true);
    QCOMPARE(entries.at(2)->progress(), catalog::Progress::Finished);
    QCOMPARE(entries.at(1)->progress(), catalog::Progress::None);
    QVERIFY(!entries.at(1)->findChild<QLabel *>(QStringLiteral("label_mark"))->isVisibleTo(entries.at(1)));
}

void TestSmallScreen::progressMarks_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("mark");
    // Status 1 means finished whatever the page. With status 0 a page above 0 means started, and
    // -1 for both gives no mark.
    QTest::newRow("new") << 0 << 0 << int(catalog::Progress::None);
    QTest::newRow("begun") << 0 << 3 << int(catalog::Progress::Started);
    QTest::newRow("finished") << 1 << 7 << int(catalog::Progress::Finished);
    QTest::newRow("finished on its first page") << 1 << 0 << int(catalog::Progress::Finished);
    QTest::newRow("administrator") << -1 << -1 << int(catalog::Progress::None);
}

void TestSmallScreen::progressMarks()
{
    QFETCH(int, status);
    QFETCH(int, page);
    QFETCH(int, mark);
    // Checks the rule by itself first; the rest checks that the list reads the same figures from
    // the database.
    QCOMPARE(int(catalog::progressFor(status, page)), mark);

    // The same figures stored for a slide-mode class show on its entry.
    const QString slideTable = API_MySQLite::slideTable(kSubject);
    setProgress(slideTable, kShortClass, status, page);
    // Both records must be stored before the list is built, as the marks are read from it without
    // showing or refreshing it.
    QVERIFY(m_lite.UpdateRecord(kSubject, API_MyDataPool::user_name_G, API_MySQLite::modeField(kPart),
                                QStringLiteral("0")));
    ClassList list(nullptr);
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    const QList<catalog *> entries = list.findChildren<catalog *>();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(int(entries.first()->progress()), mark);
}

void TestSmallScreen::bubbleStream()
{
    // Page 4 counts from 0, so the window opens with the first five items as bubbles, ending
    // before the quiz.
    setProgress(kSubject, kShortClass, 0, 4);
    BubbleMode window(kSubject, kPart, kShortClass, nullptr);
    QVERIFY(window.loaded);
    showAndWait(&window);
    // Gives the bubbles time to settle at their final size before they are measured.
    QTest::qWait(200);
    const QStringList problems = placementProblems(&window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    auto *list = window.findChild<QListWidget *>(QStringLiteral("bubbleList"));
    QVERIFY(list);
    const QList<Bubble *> bubbles = list->findChildren<Bubble *>();
    QCOMPARE(bubbles.size(), 5);
    // The viewport's width leaves out a vertical scroll bar, so a bubble running under the bar
    // fails too.
    const int streamRight = list->viewport()->width();
    for (Bubble *bubble : bubbles) {
        QVERIFY(bubble->contentWidget());
        const QRect content = bubble->contentWidget()->geometry();
        // The white bubble's margin scales with the content.
        API_MyAPI lesson;
        lesson.useLessonScale();
        // The same rounding down as int() gives: at a lesson scale of 0.75 the margin is 7, not
        // 7.5.
        const int pad = int(10.0f * lesson.fx);
        const int right = bubble->mapTo(list->viewport(), content.topRight()).x() + pad;
        QVERIFY2(right < streamRight, qPrintable(QStringLiteral("%1 ends at %2 of %3")
                                                      .arg(bubble->itemText().left(20))
                                                      .arg(right)
                                                      .arg(streamRight)));
        // A picture inside text is narrowed to its bubble, not cut by it.
        if (auto *text = qobject_cast<QTextEdit *>(bubble->contentWidget());
            text && bubble->kind() == BubbleKind::Text)
            QVERIFY2(text->document()->idealWidth() <= text->viewport()->width(),
                     qPrintable(text->toPlainText().left(20)));
    }
    // A line of 50 characters fits its code bubble; a longer one scrolls inside it.
    QList<QTextBrowser *> codes;
    for (Bubble *bubble : bubbles)
        if (bubble->kind() == BubbleKind::Code)
            codes << qobject_cast<QTextBrowser *>(bubble->contentWidget());
    QCOMPARE(codes.size(), 2);
    // findChildren() need not return the bubbles in lesson order, so the short line is moved to
    // the front by its text.
    if (codes.at(0)->toPlainText() != kCodeLine50)
        codes.swapItemsAt(0, 1);
    QCOMPARE(codes.at(0)->toPlainText(), kCodeLine50);
    // A maximum of 0 means there is nothing to scroll: the line fits whole.
    QCOMPARE(codes.at(0)->horizontalScrollBar()->maximum(), 0);
    QVERIFY(codes.at(1)->horizontalScrollBar()->maximum() > 0);
    list->scrollToBottom();
    screenshot(QStringLiteral("bubble_stream"));
}

void TestSmallScreen::quizWindow()
{
    QString quiz = LessonFixture::quizItem(2);
    // Called for what it does to the item, and before the window gets it, since the window is
    // given the bubble text.
    API_MyAPI::GetBubbleText(quiz);
    QAWindow window(LessonFixture::textFolder(kSubject, kPart) + QLatin1Char('/') + kShortClass, quiz);
    showAndWait(&window);
    const QStringList problems = placementProblems(&window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    const QList<QRadioButton *> options = window.findChildren<QRadioButton *>();
    QCOMPARE(options.size(), 4);
    // The option texts of the question are written 20 pixels high.
    for (QRadioButton *option : options)
        QVERIFY2(QFontInfo(option->font()).pixelSize() >= 20, qPrintable(option->text()));
    const QList<QTextBrowser *> views = window.findChildren<QTextBrowser *>();
    QVERIFY(!views.isEmpty());
    QVERIFY(views.first()->document()->documentMargin() >= 8);
}

void TestSmallScreen::pictureBrowser()
{
    PicBrowser browser(LessonFixture::textFolder(kSubject, kPart) + QLatin1Char('/') + kShortClass,
                       QStringLiteral("wide.png"), nullptr);
    showAndWait(&browser);
    const QStringList problems = placementProblems(&browser);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    auto *view = browser.findChild<QGraphicsView *>(QStringLiteral("view"));
    QVERIFY(view && view->scene());
    // Maps the whole scene into viewport coordinates, which shows how large the picture appears at
    // the current zoom.
    const QRect shown = view->mapFromScene(view->scene()->itemsBoundingRect()).boundingRect();
    // One pixel of slack on each side absorbs the rounding of that mapping.
    QVERIFY2(view->viewport()->rect().adjusted(-1, -1, 1, 1).contains(shown),
             qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
    // Zooming still works from there.
    const qreal before = view->transform().m11();
    browser.on_actZoomIn_triggered();
    // One zoom step multiplies the scale by 1.1, starting from the fitted scale and not from full
    // size.
    QVERIFY(qFuzzyCompare(view->transform().m11(), before * 1.1));
}

void TestSmallScreen::slideWindow()
{
    // No progress, so the window starts at slide 0 and the indexes checked below hold.
    setProgress(API_MySQLite::slideTable(kSubject), kShortClass, 0, 0);
    QStringList slides = API_MyAPI::GetSlideList(slideFolder());
    // Three slides, not four: the GIF in the same folder is not a slide of its own.
    QCOMPARE(slides.size(), 3);
    PowerPointMode window(kSubject, kPart, kShortClass, slides, nullptr);
    showAndWait(&window);
    const QStringList problems = placementProblems(&window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    auto *slide = window.findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(slide);
    // Scaled down, keeping its 16:9 shape.
    QVERIFY(slide->width() < 1280);
    // Allows the height to be rounded: 1000 x 563 gives 9000 - 9008, a difference of 8, while 1000
    // x 561 gives 24 and fails.
    QVERIFY(qAbs(slide->width() * 9 - slide->height() * 16) <= 16);
    // The paging buttons can be pressed.
    auto *next = window.findChild<QPushButton *>(QStringLiteral("btn_next"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.currentIndex(), 1);
    auto *end = window.findChild<QPushButton *>(QStringLiteral("btn_end"));
    QTest::mouseClick(end, Qt::LeftButton);
    // With three slides the last index is 2.
    QCOMPARE(window.currentIndex(), 2);
    screenshot(QStringLiteral("slide_window"));
    window.hide();
}

void TestSmallScreen::fullScreenView()
{
    auto *view = new Frame_PPTFullScreen(slideFolder(), 0, nullptr);
    // Guards the final delete: if the view has already deleted itself, the pointer is null and the
    // delete does nothing.
    QPointer<Frame_PPTFullScreen> guard(view);
    showAndWait(view, true);
    const QStringList problems = placementProblems(view);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    auto *picture = view->findChild<QLabel *>(QStringLiteral("label_pic"));
    // The picture label must cover the screen exactly, with no border left at this size.
    QCOMPARE(globalRect(picture), screenRect());
    // The first slide has an animation: its box and button are on the screen too.
    auto *box = view->findChild<QLabel *>(QStringLiteral("label_gif"));
    QVERIFY(box->isVisibleTo(view));
    delete guard.data();
}

void TestSmallScreen::fullScreenWithoutWindowManager()
{
    // No window manager runs here: the request alone would keep 640 x 400.
    QWidget window;
    window.resize(640, 400);
    FullScreen::show(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Retried, because the new geometry may arrive only after further events have been handled.
    QTRY_COMPARE(window.geometry(), screenRect());
}

VERODESK_TEST_MAIN(TestSmallScreen)
#include "tst_small_screen.moc"
