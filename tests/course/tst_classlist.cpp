/*
 * Builds small course trees on disk, opens ClassList full screen on them and follows it from
 * choosing a class to the lesson window and back. Three things steer a list: the part name in
 * API_MyDataPool, the mode stored in the database for user, subject and part, and the catalogue
 * files of the slide tree (PPT) and the bubble tree (Text). They have to be in place before the
 * list is constructed, so the tests store the mode first and then call openList. Lesson windows
 * are found among the application's top-level widgets. A fresh home widget and subject page are
 * made for each test and removed after it.
 */
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/Settings.h"
#include "course/CourseStore.h"
#include "course/Frame_Catalog.h"
#include "course/Window_ClassList.h"
#include "course/Window_SubjectSelect.h"
#include "bubble/Learning_BubbleMode.h"
#include "slides/Learning_PowerPointMode.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const QString kUser = QStringLiteral("pupil");
const QString kSubject = QStringLiteral("python");

// With an empty part this is the subject's own folder, ending in a slash; makePart uses that for
// the subject catalogue.
QString partDir(const QString &part)
{
    return TestSupport::dataRoot() + QStringLiteral("course/en/python/") + part;
}

// Uses the program's own routine and key, so the list can read back what is written here.
QByteArray enciphered(const QByteArray &plain)
{
    QByteArray out;
    API_MyAPI::XorEncryAndDecry(plain, out, Settings::documentKey());
    return out;
}

// Encodes the picture in memory, so that its bytes can be enciphered before they reach the disk.
QByteArray pictureBytes(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A part with the given classes per tree; a null list leaves the tree's
// catalogue out. Every class gets a deciphered-on-demand introduction.
void makePart(const QString &part, const QStringList &slideClasses,
              const QStringList &bubbleClasses)
{
    // For part "Both" and class "Slide_one" the introduction becomes
    // Both/PPT/Slide_one/icon/Slide_one.png.et.
    const QString dir = partDir(part);
    const QList<QPair<QString, QStringList>> trees{{QStringLiteral("PPT"), slideClasses},
                                                   {QStringLiteral("Text"), bubbleClasses}};
    for (const auto &tree : trees) {
        // An empty list counts like a null one, so a part made with {} for the bubble classes gets
        // no Text folder at all.
        if (tree.second.isEmpty())
            continue;
        TestSupport::writeFile(dir + '/' + tree.first + QStringLiteral("/catalog.txt"),
                               tree.second.join(QLatin1String("\r\n")).toUtf8());
        for (const QString &name : tree.second) {
            TestSupport::writeFile(dir + '/' + tree.first + '/' + name + QStringLiteral("/icon/")
                                       + name + QStringLiteral(".png.et"),
                                   enciphered(pictureBytes(QSize(64, 48), "PNG")));
        }
    }
    // Writes the subject catalogue with this part alone in it. The tests do not go through it to
    // pick a part; openList names the part directly.
    TestSupport::writeFile(partDir(QString()) + QStringLiteral("catalog.txt"), part.toUtf8());
}

// Reads through a database object of its own, so the value comes from the store and not from the
// list under test.
int storedMode(const QString &part)
{
    API_MySQLite db;
    return db.InquireDB_MODE(kUser, kSubject, part);
}

// Creates the subject table and the user's record before the update, which needs a row to change.
// Many tests call this for the same user, so both may exist already. A failed check leaves only
// this helper: the calling test is marked as failed but runs on.
void storeMode(const QString &part, int mode)
{
    API_MySQLite db;
    db.CreateSubjectTable();
    db.AddUserRecordToSubjectTable(kUser, kSubject);
    QVERIFY(db.UpdateRecord(kSubject, kUser, API_MySQLite::modeField(part), QString::number(mode)));
    QCOMPARE(storedMode(part), mode);
}

// Hidden windows are found as well, since topLevelWidgets() lists them too. The result is a
// separate list, so the windows in it can be deleted while going through it.
template <typename Window>
QList<Window *> lessonWindows()
{
    QList<Window *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<Window *>(w))
            windows.append(p);
    }
    return windows;
}

QList<PowerPointMode *> slideWindows()
{
    return lessonWindows<PowerPointMode>();
}

} // namespace

// Runs on a 1920 x 1080 screen, so design units are pixels.
class TestClassList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void slideOnlyPartHidesSwitch();
    void modeSwitch_data();
    void modeSwitch();
    void storedBubbleModeListsBubbleClasses();
    void introductionIsDeciphered();
    void selectionMarksOneEntry();
    void entriesAreNumbered();
    void enterOpensSlideLesson();
    void unopenableClassShowsListAgain();
    void enterOpensBubbleLessonAndNextClasses();
    void backRemovesOnlyTemporaryCopies_data();
    void backRemovesOnlyTemporaryCopies();
    void keysSelectAndEnter();
    void linesLeavingTheCourseRootAreNotListed_data();
    void linesLeavingTheCourseRootAreNotListed();

private:
    ClassList *openList(const QString &part);
    QPushButton *enterButton(ClassList *list);

    QWidget *m_home = nullptr;
    // Goes with m_home, its parent; cleanup therefore deletes only m_home.
    QPointer<Window_SubjectSelect> m_page;
};

void TestClassList::initTestCase()
{
    // These globals stand in for the login and the choice of a subject. The language and subject
    // must match the folders en/python that partDir builds.
    API_MyDataPool::language_G = QStringLiteral("en");
    API_MyDataPool::g_fontName = QStringLiteral("DejaVu Sans");
    API_MyDataPool::catalog_font = QStringLiteral("DejaVu Sans");
    API_MyDataPool::current_subject_name_G = kSubject;
    API_MyDataPool::user_name_G = kUser;

    makePart(QStringLiteral("SlidesOnly"), {"Slide_one", "Slide_two"}, {});
    makePart(QStringLiteral("Both"), {"Slide_one", "Slide_two"},
             {"Bubble_a", "Bubble_b", "Bubble_c"});
    makePart(QStringLiteral("Ghosts"), {"No_folder"}, {});
    // Takes away the folder that makePart has just written, so that the catalogue names a class
    // that has nothing on disk.
    QDir(partDir(QStringLiteral("Ghosts")) + QStringLiteral("/PPT/No_folder")).removeRecursively();

    API_MySQLite db;
    QVERIFY(db.OpenDB());
    QVERIFY(db.CreatAccountTable());
    QCOMPARE(db.AddUserRecord(kUser, QStringLiteral("pw"), QStringLiteral("q"), QStringLiteral("a")),
             0);
}

// Runs before each test and also before each data row, so no row sees the page of the one before.
void TestClassList::init()
{
    m_home = new QWidget;
    m_page = new Window_SubjectSelect(m_home);
}

void TestClassList::cleanup()
{
    // The tests hold no owning pointers to lesson windows, so they are collected here, also after
    // a test that stopped at a failed check.
    for (PowerPointMode *w : slideWindows())
        delete w;
    for (BubbleMode *w : lessonWindows<BubbleMode>())
        delete w;
    delete m_home;
    m_home = nullptr;
}

// The part name has to be set before the constructor runs, as the list is given only the page. The
// result is null when the window does not appear, so callers check it first.
ClassList *TestClassList::openList(const QString &part)
{
    API_MyDataPool::current_part_name_G = part;
    auto *list = new ClassList(m_page);
    list->showFullScreen();
    if (!QTest::qWaitForWindowExposed(list))
        return nullptr;
    return list;
}

// Goes by the English label and gives null if there is no such button.
QPushButton *TestClassList::enterButton(ClassList *list)
{
    for (QPushButton *b : list->findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("Enter"))
            return b;
    }
    return nullptr;
}

void TestClassList::slideOnlyPartHidesSwitch()
{
    // Bubble mode is stored although the part has no bubble classes, so the list must fall back to
    // slides by itself.
    storeMode(QStringLiteral("SlidesOnly"), 1);
    ClassList *list = openList(QStringLiteral("SlidesOnly"));
    QVERIFY(list);
    QVERIFY(!list->bubbleModeShown());
    QCOMPARE(list->classCatalogue(), QStringList({"Slide_one", "Slide_two"}));
    QCOMPARE(list->findChild<QListWidget *>(QStringLiteral("listWidget"))->count(), 2);
    auto *switcher = list->findChild<QPushButton *>(QStringLiteral("btn_switch"));
    QVERIFY(switcher->isHidden());
    QVERIFY(list->findChild<QLabel *>(QStringLiteral("label"))->isHidden());

    // Where the switch would be, a press changes nothing.
    QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {},
                      QPoint(switcher->x() + 5, switcher->y() + 5));
    QVERIFY(!list->bubbleModeShown());
    // Falling back to slides must not overwrite the stored choice.
    QCOMPARE(storedMode(QStringLiteral("SlidesOnly")), 1);
}

void TestClassList::modeSwitch_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QList<int>>("pressOffsets"); // from the switch's midpoint
    QTest::addColumn<bool>("bubbleShown");
    QTest::addColumn<int>("mode");
    // Offsets are pixels from the middle of the switch. A press on the left half means bubbles
    // (mode 1), one on the midpoint or to its right means slides (mode 0). Each half selects its
    // own mode and does not toggle, so two presses on the left still end in bubbles.
    QTest::newRow("left half switches to bubbles") << 0 << QList<int>{-10} << true << 1;
    QTest::newRow("left half twice") << 0 << QList<int>{-10, -20} << true << 1;
    QTest::newRow("right half while slides shown") << 0 << QList<int>{10} << false << 0;
    QTest::newRow("midpoint") << 0 << QList<int>{0} << false << 0;
    QTest::newRow("right half switches back") << 1 << QList<int>{10} << false << 0;
    QTest::newRow("there and back") << 0 << QList<int>{-10, 10} << false << 0;
}

void TestClassList::modeSwitch()
{
    QFETCH(int, startMode);
    QFETCH(QList<int>, pressOffsets);
    QFETCH(bool, bubbleShown);
    QFETCH(int, mode);
    storeMode(QStringLiteral("Both"), startMode);

    ClassList *list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    QCOMPARE(list->bubbleModeShown(), startMode == 1);
    auto *switcher = list->findChild<QPushButton *>(QStringLiteral("btn_switch"));
    QVERIFY(!switcher->isHidden());
    // The largest offset is 20, so the switch must be wider than 40 for the presses to land on it.
    QVERIFY(switcher->width() > 40);
    // The position is relative to the parent but is used below as a point in the window, which
    // holds as long as the switch lies directly in the list at its origin. The presses go to the
    // window handle, so Qt itself works out which widget is hit.
    const QPoint middle(switcher->x() + switcher->width() / 2, switcher->y() + switcher->height() / 2);
    for (int offset : pressOffsets)
        QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {}, middle + QPoint(offset, 0));

    QCOMPARE(list->bubbleModeShown(), bubbleShown);
    QCOMPARE(storedMode(QStringLiteral("Both")), mode);
    const QStringList expected = bubbleShown ? QStringList{"Bubble_a", "Bubble_b", "Bubble_c"}
                                             : QStringList{"Slide_one", "Slide_two"};
    QCOMPARE(list->classCatalogue(), expected);
    auto *listWidget = list->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QCOMPARE(listWidget->count(), expected.size());
    auto *entry = qobject_cast<catalog *>(listWidget->itemWidget(listWidget->item(0)));
    QVERIFY(entry);
    QCOMPARE(entry->className(), expected.first());
    // Switching the mode puts the selection back on the first class of the new tree.
    QCOMPARE(list->currentClass(), expected.first());
    QVERIFY(switcher->styleSheet().contains(bubbleShown ? QLatin1String("bubble_btn.png")
                                                        : QLatin1String("ppt_btn.png")));
}

void TestClassList::storedBubbleModeListsBubbleClasses()
{
    storeMode(QStringLiteral("Both"), 1);
    ClassList *list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    QVERIFY(list->bubbleModeShown());
    QCOMPARE(list->classCatalogue().size(), 3);
    // Underscores in class names are shown as spaces.
    QCOMPARE(list->findChild<QLabel *>(QStringLiteral("label_title"))->text(),
             QStringLiteral("Bubble a"));
}

void TestClassList::introductionIsDeciphered()
{
    storeMode(QStringLiteral("Both"), 0);
    const QString icon = partDir(QStringLiteral("Both"))
        + QStringLiteral("/PPT/Slide_two/icon/Slide_two.png.et");
    // Gives the second class a picture of another size than the usual 64 x 48, so the label's size
    // tells which introduction is shown.
    TestSupport::writeFile(icon, enciphered(pictureBytes(QSize(300, 200), "PNG")));
    ClassList *list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    auto *picture = list->findChild<QLabel *>(QStringLiteral("label_pic"));
    QCOMPARE(picture->size(), QSize(64, 48));

    list->slot_itemClicked(1);
    QCOMPARE(list->currentClass(), QStringLiteral("Slide_two"));
    QCOMPARE(list->findChild<QLabel *>(QStringLiteral("label_title"))->text(),
             QStringLiteral("Slide two"));
    QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(picture->size(), QSize(300, 200));
    // The deciphered copy is kept in the temporary folder as ".temp_", the class name and ".png";
    // leaving the list removes such files.
    QVERIFY(QFile::exists(Settings::tempDir() + QStringLiteral(".temp_Slide_two.png")));
}

void TestClassList::selectionMarksOneEntry()
{
    storeMode(QStringLiteral("Both"), 1);
    ClassList *list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    auto *listWidget = list->findChild<QListWidget *>(QStringLiteral("listWidget"));
    // Looks the button up anew on each call, by way of the widget placed on the row.
    const auto buttonOf = [listWidget](int row) {
        return listWidget->itemWidget(listWidget->item(row))
            ->findChild<QPushButton *>(QStringLiteral("btn_enter"));
    };
    // Two different rows are clicked so that the loop can show that the first one loses its mark
    // again.
    QTest::mouseClick(buttonOf(0), Qt::LeftButton);
    QTest::mouseClick(buttonOf(2), Qt::LeftButton);
    QCOMPARE(list->currentIndex(), 2);
    QCOMPARE(list->currentClass(), QStringLiteral("Bubble_c"));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(buttonOf(row)->styleSheet().contains(QLatin1String("itemBtn_pressed.png")),
                 row == 2);
}

void TestClassList::entriesAreNumbered()
{
    storeMode(QStringLiteral("Both"), 1);
    API_MyDataPool::language_G = QStringLiteral("zh");
    ClassList *list = openList(QStringLiteral("Both"));
    // Set back before the first check, because a failing check ends the test at once and would
    // leave the later tests in the wrong language.
    API_MyDataPool::language_G = QStringLiteral("en");
    QVERIFY(list);
    auto *listWidget = list->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QCOMPARE(listWidget->count(), 0); // the Chinese tree is empty here
    list->close();

    list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    listWidget = list->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QWidget *third = listWidget->itemWidget(listWidget->item(2));
    // Rows count from 0 and chapters from 1, so row 2 is "NO.3".
    QCOMPARE(third->findChild<QLabel *>(QStringLiteral("label_chapter"))->text(),
             QStringLiteral("NO.3"));
    auto *title = third->findChild<QLabel *>(QStringLiteral("label_title"));
    QCOMPARE(title->text(), QStringLiteral("Bubble c"));
    // Drawn white inside the list, whichever role the view hands down.
    QCOMPARE(title->palette().color(title->foregroundRole()), QColor(255, 255, 255));
    auto *number = third->findChild<QLabel *>(QStringLiteral("label_number"));
    // An alpha of 50 out of 255 leaves the white about one fifth opaque.
    QCOMPARE(number->palette().color(number->foregroundRole()), QColor(255, 255, 255, 50));
    QCOMPARE(listWidget->item(2)->sizeHint(), QSize(530, 140));
    // Without flags the list widget neither selects nor enables the item; choosing is left to the
    // entry's own button.
    QCOMPARE(listWidget->item(2)->flags(), Qt::NoItemFlags);
}

void TestClassList::enterOpensSlideLesson()
{
    // Bubble mode is stored here too, yet a part with slides only must open a slide lesson.
    storeMode(QStringLiteral("SlidesOnly"), 1);
    TestSupport::writeFile(partDir(QStringLiteral("SlidesOnly"))
                               + QStringLiteral("/PPT/Slide_one/1.JPG.et"),
                           enciphered(pictureBytes(QSize(128, 72), "JPG")));
    // Starts from another value, so that "teach" below can only come from entering the lesson.
    API_MyDataPool::current_page = QStringLiteral("home");
    ClassList *list = openList(QStringLiteral("SlidesOnly"));
    QVERIFY(list);

    QTest::mouseClick(enterButton(list), Qt::LeftButton);
    QCOMPARE(slideWindows().size(), 1);
    // One enciphered page, 1.JPG.et, was written for this class, so the lesson has one slide.
    QCOMPARE(slideWindows().first()->slideCount(), 1);
    QVERIFY(list->isHidden());
    QCOMPARE(API_MyDataPool::current_page, QStringLiteral("teach"));

    // Within the guard time a second enter does nothing.
    list->slot_btn_enter_clicked();
    QCOMPARE(slideWindows().size(), 1);

    // Sends the lesson's closing signal by hand; the list must answer it by showing itself again.
    emit slideWindows().first()->signal_close(false);
    QVERIFY(list->isVisible());
}

void TestClassList::unopenableClassShowsListAgain()
{
    ClassList *list = openList(QStringLiteral("Ghosts"));
    QVERIFY(list);
    QCOMPARE(list->currentClass(), QStringLiteral("No_folder"));
    // The class has a catalogue line but no folder. No lesson window may be left over, and the
    // user must not end up without any window.
    QTest::mouseClick(enterButton(list), Qt::LeftButton);
    QVERIFY(slideWindows().isEmpty());
    QVERIFY(list->isVisible());
}

void TestClassList::enterOpensBubbleLessonAndNextClasses()
{
    storeMode(QStringLiteral("Both"), 1);
    ClassList *list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    // The second entry's double-click starts it; its first click selected it.
    auto *listWidget = list->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QWidget *second = listWidget->itemWidget(listWidget->item(1));
    // Entries are 530 x 140, so (100, 70) is halfway down the second one. The point is mapped to
    // the list because the event is sent to its window.
    QTest::mouseDClick(list->windowHandle(), Qt::LeftButton, {},
                       second->mapTo(list, QPoint(100, 70)));
    const QList<BubbleMode *> windows = lessonWindows<BubbleMode>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(slideWindows().isEmpty());
    QVERIFY(list->isHidden());
    QCOMPARE(windows.first()->classFolder(),
             partDir(QStringLiteral("Both")) + QStringLiteral("/Text/Bubble_b"));

    // Moving on reuses the open lesson window: the same pointer reports the folder of Bubble_b
    // first and of Bubble_c afterwards. The signal carries subject, part and class, in that order.
    QSignalSpy update(list, &ClassList::signal_updateClass);
    emit windows.first()->signal_enterNextClass();
    QCOMPARE(update.count(), 1);
    QCOMPARE(update.first(), QVariantList({kSubject, QStringLiteral("Both"), QStringLiteral("Bubble_c")}));
    QCOMPARE(windows.first()->classFolder(),
             partDir(QStringLiteral("Both")) + QStringLiteral("/Text/Bubble_c"));
    QVERIFY(list->isHidden());

    // Past the last class the list comes back instead.
    emit windows.first()->signal_enterNextClass();
    QCOMPARE(update.count(), 1);
    QVERIFY(list->isVisible());

    // The list is visible again by now, so it is hidden first; otherwise the closing signal would
    // have nothing to prove.
    list->hide();
    emit windows.first()->signal_close(true);
    QVERIFY(list->isVisible());
}

void TestClassList::backRemovesOnlyTemporaryCopies_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("back button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("closed by the window manager") << "close";
}

void TestClassList::backRemovesOnlyTemporaryCopies()
{
    QFETCH(QString, how);
    storeMode(QStringLiteral("Both"), 0);
    const QString temp = Settings::tempDir();
    // Names to be removed begin with ".temp_", and that prefix alone is enough. Those kept have it
    // in the middle, lack the underscore or differ in case.
    const QStringList gone{".temp_Slide_one.png", ".temp_other", ".temp_"};
    const QStringList kept{"notes.txt", "x.temp_y", ".tempfile", ".TEMP_upper"};
    for (const QString &name : gone + kept)
        QVERIFY(TestSupport::writeFile(temp + name, "x"));
    // A folder stays even though its name has the prefix, as only files are removed.
    QVERIFY(QDir().mkpath(temp + QStringLiteral(".temp_folder")));

    // Hidden first, so that the check after leaving shows that the list brought the page back.
    m_page->hide();
    // The list deletes itself after leaving, and the QPointer makes that visible as null.
    QPointer<ClassList> list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    if (how == QLatin1String("button"))
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("btn_back")), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(list, Qt::Key_Escape);
    else
        QVERIFY(!list->close()); // the list goes by itself, once
    QVERIFY(m_page->isVisible());
    // The deletion does not happen inside the call that leaves the list, so the event loop has to
    // run until it is done.
    QTRY_VERIFY(list.isNull());

    for (const QString &name : gone)
        QVERIFY2(!QFile::exists(temp + name), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFile::exists(temp + name), qPrintable(name));
    QVERIFY(QDir(temp + QStringLiteral(".temp_folder")).exists());
    // The temporary folder is shared, and a later test compares its whole list of files, so
    // nothing may stay behind.
    for (const QString &name : kept)
        QFile::remove(temp + name);
}

void TestClassList::keysSelectAndEnter()
{
    storeMode(QStringLiteral("Both"), 1);
    ClassList *list = openList(QStringLiteral("Both"));
    QVERIFY(list);
    auto *listWidget = list->findChild<QListWidget *>(QStringLiteral("listWidget"));
    const auto buttonOf = [listWidget](int row) {
        return listWidget->itemWidget(listWidget->item(row))
            ->findChild<QPushButton *>(QStringLiteral("btn_enter"));
    };
    // The first class is shown selected from the start.
    QCOMPARE(buttonOf(0)->styleSheet().contains(QLatin1String("itemBtn_pressed.png")), true);

    // Bubble_a to Bubble_b to Bubble_c, where the third Down stays, then Up to Bubble_b. If the
    // selection wrapped round at the end, these keys would not end there.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down); // past the last one: stays
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentClass(), QStringLiteral("Bubble_b"));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(buttonOf(row)->styleSheet().contains(QLatin1String("itemBtn_pressed.png")),
                 row == 1);

    // Right and Left move the mode switch; Left again changes nothing.
    QTest::keyClick(list, Qt::Key_Right);
    QVERIFY(!list->bubbleModeShown());
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Left);
    QVERIFY(list->bubbleModeShown());
    // The switch put the selection back on Bubble_a, so a single Down reaches Bubble_b.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentClass(), QStringLiteral("Bubble_b"));

    QTest::keyClick(list, Qt::Key_Return);
    const QList<BubbleMode *> windows = lessonWindows<BubbleMode>();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->classFolder(),
             partDir(QStringLiteral("Both")) + QStringLiteral("/Text/Bubble_b"));
    QVERIFY(list->isHidden());
}

// The class is complete at this point, so members declared in it can still be defined further
// down.
VERODESK_TEST_MAIN(TestClassList)
void TestClassList::linesLeavingTheCourseRootAreNotListed_data()
{
    QTest::addColumn<bool>("bubble");
    QTest::newRow("slide mode") << false;
    QTest::newRow("bubble mode") << true;
}

void TestClassList::linesLeavingTheCourseRootAreNotListed()
{
    QFETCH(bool, bubble);
    const QString part = QStringLiteral("Climb");
    // The valid class has a different name in each tree, so a list reading the wrong tree would be
    // noticed.
    const QString good = bubble ? QStringLiteral("Good_b") : QStringLiteral("Good");
    makePart(part, {"Good"}, {"Good_b"});
    const QString tree = partDir(part) + (bubble ? QStringLiteral("/Text/") : QStringLiteral("/PPT/"));
    // From the mode folder, five levels up is the data root, outside the course root.
    const QStringList climbing{"../../../../../outside/Evil", "a/b", "c\\d", "..", "."};
    // Places a real introduction where each line would lead, so that a line is left out for its
    // form and not for a missing file. For ".." in the slide tree the path PPT/../icon/...png.et
    // is cleaned to icon/...png.et in the part's folder.
    for (const QString &line : climbing) {
        const QString picture = QDir::cleanPath(tree + line + QStringLiteral("/icon/") + line +
                                                QStringLiteral(".png.et"));
        QVERIFY(TestSupport::writeFile(picture, enciphered(pictureBytes(QSize(8, 8), "PNG"))));
    }
    // Replaces the catalogue from makePart. The valid class comes last, so it can only be the
    // current one if the lines before it take up no rows. Lines end in a bare LF here, while
    // makePart joins with CR LF.
    QVERIFY(TestSupport::writeFile(tree + QStringLiteral("catalog.txt"),
                                   (climbing + QStringList{good}).join('\n').toUtf8()));
    QVERIFY(QDir().mkpath(TestSupport::dataRoot() + QStringLiteral("outside/Evil")));
    // Copies left by earlier tests must go before the list opens, because the last check compares
    // everything the temporary folder holds, hidden files included.
    CourseStore::removeTemporaryFiles(Settings::tempDir());
    storeMode(part, bubble ? 1 : 0);

    ClassList *list = openList(part);
    QVERIFY(list);
    QCOMPARE(list->bubbleModeShown(), bubble);
    QCOMPARE(list->classCatalogue(), QStringList{good});
    QCOMPARE(list->findChild<QListWidget *>(QStringLiteral("listWidget"))->count(), 1);
    QCOMPARE(list->currentClass(), good);
    // Only the listed class's introduction was deciphered.
    QCOMPARE(QDir(Settings::tempDir()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral(".temp_") + good + QStringLiteral(".png")});
    delete list;
}

#include "tst_classlist.moc"
