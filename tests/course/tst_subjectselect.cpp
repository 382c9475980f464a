/*
 * Drives the page that shows the parts named in a subject's catalog.txt as a row of cards, and
 * checks its layout, arrows, keys, class list and ways out. A test writes the catalogue first and
 * constructs the page afterwards, because names and cards are expected as soon as the constructor
 * returns. Results are read from the widgets and from the API_MyDataPool globals, which init()
 * sets again before each test and each data row. cleanup() removes the course folder, so no test
 * sees the catalogue of the one before.
 */
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "course/Window_ClassList.h"
#include "course/Window_SubjectSelect.h"
#include "app/FocusRing.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Runs on a 1920 x 1080 screen, so design units are pixels.
class TestSubjectSelect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonRow_data();
    void buttonRow();
    void arrowsStopAtTheEnds_data();
    void arrowsStopAtTheEnds();
    void keysPickACard();
    void captionShowsSpacesAndPartKeepsName();
    void quickSecondPressOpensNothing();
    void listLeftWhileOpeningKeepsPage();
    void backGoesHome_data();
    void backGoesHome();
    void missingCatalogueGivesEmptyPage();
    void partLinesLeavingTheirFolderAreLeftOut();

private:
    void writeCatalogue(const QStringList &parts);
    // Cards count from 0 in catalogue order. The index must be below the number of cards, since
    // at() does no fallback for a bad one.
    QPushButton *button(Window_SubjectSelect &page, int i) { return page.partButtons().at(i); }

    // Parent of the pages made with new, which it deletes with itself. Pages on the stack get
    // nullptr instead, so that they are not deleted twice.
    QWidget *m_home = nullptr;
};

void TestSubjectSelect::initTestCase()
{
    // The language here and the subject set in init() have to match course/en/python, the folder
    // that writeCatalogue() fills.
    API_MyDataPool::language_G = QStringLiteral("en");
    API_MyDataPool::g_fontName = QStringLiteral("DejaVu Sans");
    API_MyDataPool::catalog_font = QStringLiteral("DejaVu Sans");
    API_MySQLite db;
    QVERIFY(db.OpenDB());
    QVERIFY(db.CreatAccountTable());
}

void TestSubjectSelect::init()
{
    // The part name starts empty and the page name is not "home", so a test that finds either
    // changed knows that the page did it.
    API_MyDataPool::current_subject_name_G = QStringLiteral("python");
    API_MyDataPool::current_part_name_G.clear();
    API_MyDataPool::current_page = QStringLiteral("teach");
    m_home = new QWidget;
}

void TestSubjectSelect::cleanup()
{
    delete m_home; // takes the subject page and its class list along
    m_home = nullptr;
    QDir(TestSupport::dataRoot() + QStringLiteral("course/en/python")).removeRecursively();
}

// Writes one name per line, with no newline after the last, and a PPT folder for each part. A
// failed QVERIFY leaves only this helper: the test counts as failed, but its body still runs on.
void TestSubjectSelect::writeCatalogue(const QStringList &parts)
{
    const QString dir = TestSupport::dataRoot() + QStringLiteral("course/en/python/");
    QVERIFY(TestSupport::writeFile(dir + QStringLiteral("catalog.txt"),
                                   parts.join(QLatin1Char('\n')).toUtf8()));
    for (const QString &part : parts)
        QVERIFY(QDir().mkpath(dir + part + QStringLiteral("/PPT")));
}

void TestSubjectSelect::buttonRow_data()
{
    // Cards are 480 wide with a gap of 100, so card i starts at i * 580. Three of them fill the
    // container exactly: 3 * 480 + 2 * 100 = 1640. The fourth starts at 1740, outside it, and that
    // is when the arrows are needed. A single card stays at the left edge and is not centred.
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<bool>("arrows");
    QTest::newRow("three") << QStringList{"One", "Two", "Three"} << QList<int>{0, 580, 1160}
                           << false;
    QTest::newRow("four") << QStringList{"One", "Two", "Three", "Four"}
                          << QList<int>{0, 580, 1160, 1740} << true;
    QTest::newRow("one") << QStringList{"One"} << QList<int>{0} << false;
}

void TestSubjectSelect::buttonRow()
{
    QFETCH(QStringList, parts);
    QFETCH(QList<int>, xs);
    QFETCH(bool, arrows);
    writeCatalogue(parts);

    Window_SubjectSelect page(nullptr);
    QCOMPARE(page.partNames(), parts);
    QCOMPARE(page.partButtons().size(), xs.size());
    for (int i = 0; i < xs.size(); ++i) {
        QCOMPARE(button(page, i)->geometry(), QRect(xs.at(i), 0, 480, 780));
        QCOMPARE(button(page, i)->objectName(), parts.at(i));
    }
    auto *container = page.findChild<QWidget *>(QStringLiteral("widget"));
    // Card positions are relative to this container, so the first card lies at 140 on the screen.
    // The right margin is the same: 1920 - 140 - 1640 = 140.
    QCOMPARE(container->geometry(), QRect(140, 180, 1640, 780));
    QCOMPARE(button(page, 0)->parentWidget(), container);
    // The page is never shown in this test, so isVisible() would be false for both arrows in every
    // row. isHidden() tells whether the arrow itself was hidden.
    QCOMPARE(!page.findChild<QPushButton *>(QStringLiteral("btn_left"))->isHidden(), arrows);
    QCOMPARE(!page.findChild<QPushButton *>(QStringLiteral("btn_right"))->isHidden(), arrows);
}

void TestSubjectSelect::arrowsStopAtTheEnds_data()
{
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("presses"); // r = right arrow, l = left arrow
    QTest::addColumn<int>("offset");      // cards slid out to the left
    // The offset stays between 0 and the number of parts minus 3. With five parts, "rrrrr" stops
    // at 2 and "rrl" ends at 1; with four, "lrll" goes 0, 1, 0, 0.
    QTest::newRow("one slot right") << 4 << "r" << 1;
    QTest::newRow("four: the second right stops") << 4 << "rr" << 1;
    QTest::newRow("five: the fifth right stops") << 5 << "rrrrr" << 2;
    QTest::newRow("and back") << 5 << "rrl" << 1;
    QTest::newRow("left at the first card stops") << 4 << "lrll" << 0;
}

void TestSubjectSelect::arrowsStopAtTheEnds()
{
    QFETCH(int, parts);
    QFETCH(QString, presses);
    QFETCH(int, offset);
    QStringList names;
    for (int i = 0; i < parts; ++i)
        names << QStringLiteral("Part%1").arg(i);
    writeCatalogue(names);
    Window_SubjectSelect page(nullptr);
    page.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *right = page.findChild<QPushButton *>(QStringLiteral("btn_right"));
    auto *left = page.findChild<QPushButton *>(QStringLiteral("btn_left"));

    // The clicks follow each other without a pause, so each must count even if the cards are still
    // moving from the one before.
    for (const QChar press : presses)
        QTest::mouseClick(press == QLatin1Char('r') ? right : left, Qt::LeftButton);
    // Polls until the cards have settled. With offset 1 the first card ends at -580 and the second
    // at 0.
    for (int i = 0; i < parts; ++i)
        QTRY_COMPARE(button(page, i)->x(), (i - offset) * 580);
    QCOMPARE(button(page, 2)->y(), 0);
}

void TestSubjectSelect::keysPickACard()
{
    writeCatalogue({"One", "Two", "Three", "Four", "Five"});
    Window_SubjectSelect page(nullptr);
    page.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Focus can arrive a little after the window is exposed, hence the retry.
    QTRY_VERIFY(button(page, 0)->hasFocus());
    QVERIFY(FocusRing::ringOf(button(page, 0))->isVisible());

    // Right to the fourth card slides it into view; Tab to the fifth too.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&page, Qt::Key_Right);
    QVERIFY(button(page, 3)->hasFocus());
    // The fourth card lands in the third slot, at 1160, so the row moved by one card only. The
    // fifth ends in the same slot after Tab.
    QTRY_COMPARE(button(page, 3)->x(), 2 * 580);
    QTest::keyClick(button(page, 3), Qt::Key_Tab);
    QVERIFY(button(page, 4)->hasFocus());
    QTRY_COMPARE(button(page, 4)->x(), 2 * 580);
    QVERIFY(!FocusRing::ringOf(button(page, 3))->isVisible());

    // The spy is set up before the key press and shows that Return gives exactly one click, not
    // one from the button and another from the page.
    QSignalSpy clicked(button(page, 4), &QPushButton::clicked);
    QTest::keyClick(button(page, 4), Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(API_MyDataPool::current_part_name_G, QStringLiteral("Five"));
    QTRY_VERIFY(!page.findChildren<ClassList *>().isEmpty());
}

void TestSubjectSelect::captionShowsSpacesAndPartKeepsName()
{
    writeCatalogue({"Getting_started", "Loops_and_lists", "Last"});
    auto *page = new Window_SubjectSelect(m_home);
    page->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    QPushButton *part = button(*page, 1);
    auto *caption = part->findChild<QLabel *>();
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Loops and lists"));
    // The caption is wider than its card, so it starts at -10 and sticks out by 10 on both sides.
    // Vertically it is centred and then moved down by 300.
    QCOMPARE(caption->width(), 500);
    QCOMPARE(caption->x(), (480 - 500) / 2);
    QCOMPARE(caption->y(), 300 + (780 - caption->height()) / 2);

    QTest::mouseClick(part, Qt::LeftButton);
    QCOMPARE(API_MyDataPool::current_part_name_G, QStringLiteral("Loops_and_lists"));
    // Checked without a retry: by the time the click returns, the list must be open and the page
    // hidden.
    const QList<ClassList *> lists = page->findChildren<ClassList *>();
    QCOMPARE(lists.size(), 1);
    QVERIFY(lists.first()->isVisible());
    QVERIFY(page->isHidden());
}

void TestSubjectSelect::quickSecondPressOpensNothing()
{
    writeCatalogue({"First", "Second", "Third"});
    auto *page = new Window_SubjectSelect(m_home);
    page->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    // The second press arrives while the first one still waits for the list to paint.
    QPushButton *second = button(*page, 1);
    // Started before the click, because mouseClick() returns only after the click has been
    // handled, and the timer has to fire during that time.
    QTimer::singleShot(100, second, [second] { second->click(); });
    QTest::mouseClick(button(*page, 0), Qt::LeftButton);
    // Gives a late second list the chance to appear before the lists are counted.
    QTest::qWait(50);
    QCOMPARE(page->findChildren<ClassList *>().size(), 1);
    QCOMPARE(API_MyDataPool::current_part_name_G, QStringLiteral("First"));
}

void TestSubjectSelect::listLeftWhileOpeningKeepsPage()
{
    writeCatalogue({"First"});
    auto *page = new Window_SubjectSelect(m_home);
    page->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    // Back on the new list before the page has hidden itself.
    QTimer::singleShot(100, page, [page] {
        ClassList *list = page->findChild<ClassList *>();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("btn_back")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(button(*page, 0), Qt::LeftButton);
    QTRY_VERIFY(page->findChildren<ClassList *>().isEmpty());
    // The click that opened the list resumes after the list was left. If it still hid the page,
    // neither of the two would remain on screen.
    QVERIFY(page->isVisible());
}

void TestSubjectSelect::backGoesHome_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("back button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("closed by the window manager") << "close";
}

void TestSubjectSelect::backGoesHome()
{
    QFETCH(QString, how);
    writeCatalogue({"First"});
    // Home starts hidden, so finding it visible at the end shows that leaving the page brought it
    // back.
    m_home->hide();
    // The pointer turns null when the page is deleted. The page has to come from new, because
    // leaving it destroys it.
    QPointer<Window_SubjectSelect> page = new Window_SubjectSelect(m_home);
    page->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    if (how == QLatin1String("button"))
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("btn_back")), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(page, Qt::Key_Escape);
    else
        page->close();
    // The page name and the home window must be right at once, while the deletion may wait for the
    // event loop and is polled for.
    QCOMPARE(API_MyDataPool::current_page, QStringLiteral("home"));
    QVERIFY(m_home->isVisible());
    QTRY_VERIFY(page.isNull());
}

void TestSubjectSelect::missingCatalogueGivesEmptyPage()
{
    // No catalogue is written here and cleanup() removed any earlier one, so the constructor has
    // to cope with a file that does not exist.
    Window_SubjectSelect page(nullptr);
    QVERIFY(page.partButtons().isEmpty());
    QVERIFY(page.findChild<QPushButton *>(QStringLiteral("btn_left"))->isHidden());
    QVERIFY(page.findChild<QPushButton *>(QStringLiteral("btn_right"))->isHidden());
}

VERODESK_TEST_MAIN(TestSubjectSelect)
void TestSubjectSelect::partLinesLeavingTheirFolderAreLeftOut()
{
    const QString dir = TestSupport::dataRoot() + QStringLiteral("course/en/python/");
    // Dropped are names with a slash or a backslash and the names "." and "..". The part folders
    // are not created, so "One" and "Two" are kept on their names alone. The newline at the end
    // must not add an empty part.
    QVERIFY(TestSupport::writeFile(
        dir + QStringLiteral("catalog.txt"),
        QByteArray("One\n../../../../outside\n..\n.\nx/y\nback\\slash\nTwo\n")));
    Window_SubjectSelect page(nullptr);
    QCOMPARE(page.partNames(), (QStringList{"One", "Two"}));
    QCOMPARE(page.partButtons().size(), 2);
    for (QPushButton *button : page.partButtons())
        QVERIFY2(!button->styleSheet().contains(QLatin1String("..")),
                 qPrintable(button->styleSheet()));
}

#include "tst_subjectselect.moc"
