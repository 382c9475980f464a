/*
 * Runs the whole lesson window against small enciphered courses and a real progress database. A
 * test stores a progress record, opens the window, works it through clicks, keys or slots, and
 * then compares rows, progress bar and stored values. Message boxes answer from a queue, so an
 * answer must be planned before the action that asks, and cleanup() fails a test that leaves one
 * over. A quiz appears in a window of its own while the lesson hides, so it is looked up among the
 * top-level windows. A closed lesson is deleted later, from the event loop, so tests wait for
 * that.
 */
#include "LessonFixture.h"
#include "TestSupport.h"

#include "app/FocusRing.h"

#include "accounts/API_MySQLite.h"
#include "app/API_MyDataPool.h"
#include "app/MessageBox.h"
#include "bubble/API_MyListWidget.h"
#include "bubble/Frame_Bubble.h"
#include "bubble/Learning_BubbleMode.h"
#include "bubble/Learning_QAWindow.h"

#include <QLabel>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QAccessible>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace
{

const QString kSubject = QStringLiteral("python");
const QString kPart = QStringLiteral("Basics");

// Text of a row: the bubble's converted item, or a heading row's title.
QString rowText(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    // A heading row has no widget, so the cast gives null and the item's own text is used. The row
    // must exist, since item() returns null beyond the end.
    if (auto *bubble = qobject_cast<Bubble *>(list->itemWidget(item)))
        return bubble->itemText();
    return item->text();
}

// A substring test: callers search for "Item 1<" with a bracket behind the number, as "Item 1"
// alone would also match "Item 14".
bool rowShows(QListWidget *list, int row, const QString &text)
{
    return rowText(list, row).contains(text);
}

// Quiz windows have no parent: every one alive, found by its object name.
QList<QAWindow *> quizWindows()
{
    QList<QAWindow *> found;
    // Hidden windows are listed too, so an empty result means the quiz is deleted, not just out of
    // sight.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("QAWindow"))
            if (auto *quiz = qobject_cast<QAWindow *>(widget))
                found.append(quiz);
    }
    return found;
}

// The one quiz window alive, or null when there is none.
QAWindow *quizWindow()
{
    const QList<QAWindow *> all = quizWindows();
    // Two windows give null as well, so a test asking for the one quiz also fails on a duplicate.
    return all.size() == 1 ? all.first() : nullptr;
}

} // namespace

class TestLessonWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensAtStoredPage_data();
    void opensAtStoredPage();
    void olderItemsLoadInOneBatchAtTheTop();
    void nextRevealsAndSavesEachItem();
    void endOfClassQuestion();
    void yesLoadsTheNextClassWhenThereIsOne();
    void backStoresPageAndStatusOnce_data();
    void backStoresPageAndStatusOnce();
    void finishedIsReportedOnlyOnce();
    void quizAgainstStoredProgress_data();
    void quizAgainstStoredProgress();
    void quizClosedUnansweredIsOfferedAgain_data();
    void quizClosedUnansweredIsOfferedAgain();
    void submittedQuizBecomesBubble();
    void lessonWithoutItems_data();
    void lessonWithoutItems();
    void switchingToAClassWithoutItems();
    void closedByTheWindowSystem_data();
    void closedByTheWindowSystem();
    void dragMovesTheWindow();
    void keysReveal_data();
    void keysReveal();

private:
    BubbleMode *open(const QString &className);
    void setProgress(const QString &className, int page, int status, int qa);
    // suffix picks the stored field: 0 is the status, 1 the page, 2 the last quiz answered.
    int stored(const QString &className, int suffix);
    // The widgets are found by object name; a renamed one comes back null and the test crashes on
    // it.
    API_MyListWidget *list(BubbleMode *w) { return w->findChild<API_MyListWidget *>("bubbleList"); }
    QPushButton *next(BubbleMode *w) { return w->findChild<QPushButton *>("btn_next"); }
    QPushButton *back(BubbleMode *w) { return w->findChild<QPushButton *>("btn_back"); }
    QProgressBar *bar(BubbleMode *w) { return w->findChild<QProgressBar *>("progressBar"); }

    // Turns null when the window is deleted, so tests can wait for that and cleanup() does not
    // delete twice.
    QPointer<BubbleMode> m_window;
};

void TestLessonWindow::initTestCase()
{
    API_MyDataPool::language_G = QStringLiteral("en");
    QStringList twenty;
    // The number in each text equals the item's index, so a row shows which item it holds.
    for (int i = 0; i < 20; ++i)
        twenty << LessonFixture::textItem(QStringLiteral("Item %1").arg(i));
    LessonFixture::writeLesson(kSubject, kPart, "Twenty", LessonFixture::document(twenty));
    LessonFixture::writeLesson(
        kSubject, kPart, "Short",
        LessonFixture::document({QStringLiteral("<*h1\r\nTitle"), LessonFixture::textItem("First"),
                                 LessonFixture::textItem("Last")}));
    // The quiz is item 1 but has id 3, so a stored page and a stored quiz number cannot be mixed
    // up.
    LessonFixture::writeLesson(
        kSubject, kPart, "Quiz",
        LessonFixture::document({LessonFixture::textItem("Intro"), LessonFixture::quizItem(3),
                                 LessonFixture::textItem("After")}));
    LessonFixture::writeLesson(kSubject, kPart, "Next_One",
                               LessonFixture::document({LessonFixture::textItem("Again 0"),
                                                        LessonFixture::textItem("Again 1")}));
    // A document that yields no items. "Missing", in the catalogue below, has no document at all.
    LessonFixture::writeLesson(kSubject, kPart, "Blank", "no items in here\r\n*>\r\n");
    LessonFixture::writeCatalog(kSubject, kPart,
                                {"Twenty", "Short", "Quiz", "Next_One", "Blank", "Missing"});
    // Comes after the catalogue, because registering also creates the tables for the course tree.
    QVERIFY(LessonFixture::registerLearner(QStringLiteral("pupil")));
}

void TestLessonWindow::init()
{
    // The database outlives a single test, so each class is set back.
    for (const char *name : {"Twenty", "Short", "Quiz", "Next_One", "Blank", "Missing"})
        setProgress(QLatin1String(name), 0, 0, 0);
    MessageBox::reset();
}

void TestLessonWindow::cleanup()
{
    // Null if the window is gone already, and deleting null does nothing.
    delete m_window.data();
    // An answer left over means a box the test expected was never asked.
    QCOMPARE(MessageBox::plannedAnswers(), 0);
    MessageBox::reset();
}

BubbleMode *TestLessonWindow::open(const QString &className)
{
    // Overwrites the pointer: a test that opens twice must first wait until the earlier window is
    // gone.
    m_window = new BubbleMode(kSubject, kPart, className, nullptr);
    m_window->show();
    return m_window;
}

void TestLessonWindow::setProgress(const QString &className, int page, int status, int qa)
{
    API_MySQLite lite;
    const QString user = API_MyDataPool::user_name_G;
    // The field name is made of part, class and suffix, so each class has its own three fields in
    // the learner's record.
    const auto field = [&](const char *suffix) {
        return API_MySQLite::progressField(kPart, className, QLatin1String(suffix));
    };
    lite.UpdateRecord(kSubject, user, field("page"), QString::number(page));
    lite.UpdateRecord(kSubject, user, field("status"), QString::number(status));
    lite.UpdateRecord(kSubject, user, field("QA"), QString::number(qa));
}

int TestLessonWindow::stored(const QString &className, int suffix)
{
    API_MySQLite lite;
    return lite.InquireDB_CLASS(API_MyDataPool::user_name_G, kSubject, kPart, className,
                                lite.fieldSuffixes.at(suffix));
}

void TestLessonWindow::opensAtStoredPage_data()
{
    // page is the index of the last revealed item. At most ten rows are created, ending with that
    // item; older is the index of the newest item not yet loaded above them, or -1.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstItem");
    QTest::addColumn<int>("older");
    QTest::addColumn<QString>("button");

    QTest::newRow("administrator") << -1 << 0 << 1 << 0 << -1 << "Next";
    // Negative pages open at item 0, as page 0 does.
    QTest::newRow("other negative") << -3 << 0 << 1 << 0 << -1 << "Next";
    QTest::newRow("first") << 0 << 0 << 1 << 0 << -1 << "Next";
    QTest::newRow("ten revealed") << 9 << 9 << 10 << 0 << -1 << "Next";
    // Items 5 to 14 are shown (14 - 9 = 5), which leaves 0 to 4 to load, 4 being the next.
    QTest::newRow("fifteen revealed") << 14 << 14 << 10 << 5 << 4 << "Next";
    QTest::newRow("last") << 19 << 19 << 10 << 10 << 9 << "Next class";
    // A page past the end is held at the last index, 19.
    QTest::newRow("beyond the lesson") << 25 << 19 << 10 << 10 << 9 << "Next class";
}

void TestLessonWindow::opensAtStoredPage()
{
    QFETCH(int, page);
    QFETCH(int, current);
    QFETCH(int, rows);
    QFETCH(int, firstItem);
    QFETCH(int, older);
    QFETCH(QString, button);

    setProgress("Twenty", page, 0, 0);
    BubbleMode *w = open("Twenty");
    QVERIFY(w->loaded);
    QCOMPARE(w->currentIndex(), current);
    QCOMPARE(w->olderIndex(), older);
    QCOMPARE(list(w)->count(), rows);
    QVERIFY(rowShows(list(w), 0, QStringLiteral("Item %1<").arg(firstItem)));
    QVERIFY(rowShows(list(w), rows - 1, QStringLiteral("Item %1<").arg(current)));
    QCOMPARE(bar(w)->maximum(), 20);
    // Index 14 means fifteen items seen, so the bar stands one above the index.
    QCOMPARE(bar(w)->value(), current + 1);
    QCOMPARE(next(w)->text(), button);
    // Direct children only, or the search could return an avatar label inside a bubble.
    QCOMPARE(w->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(),
             QStringLiteral("Twenty"));
}

void TestLessonWindow::olderItemsLoadInOneBatchAtTheTop()
{
    setProgress("Twenty", 14, 0, 0);
    BubbleMode *w = open("Twenty");
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QScrollBar *scroll = list(w)->verticalScrollBar();
    // Opened at the newest item, without loading older ones.
    QTRY_VERIFY(scroll->maximum() > 0);
    QTRY_COMPARE(scroll->value(), scroll->maximum());
    // The pause would let a wrongly triggered batch show up; the count must stay at ten.
    QTest::qWait(50);
    QCOMPARE(list(w)->count(), 10);

    // Reaching the top loads the remaining five: 10 + 5 = 15 rows and no older index.
    scroll->setValue(scroll->minimum());
    QTRY_COMPARE(list(w)->count(), 15);
    QCOMPARE(w->olderIndex(), -1);
    QVERIFY(scroll->value() > scroll->minimum()); // the shown rows stay in view
    for (int row = 0; row < 15; ++row)
        QVERIFY2(rowShows(list(w), row, QStringLiteral("Item %1<").arg(row)),
                 qPrintable(rowText(list(w), row)));

    // Nothing older is left: another arrival at the top creates nothing.
    scroll->setValue(scroll->minimum());
    // Called directly for its result, which is true even with nothing left to load.
    QVERIFY(w->slot_ScrollBarValue_Changed(scroll->minimum()));
    QCOMPARE(list(w)->count(), 15);
}

void TestLessonWindow::nextRevealsAndSavesEachItem()
{
    // Opens like page 0, so the first click reveals item 1.
    setProgress("Twenty", -1, 0, 0);
    BubbleMode *w = open("Twenty");
    for (int expected = 1; expected <= 3; ++expected) {
        QTest::mouseClick(next(w), Qt::LeftButton);
        QCOMPARE(w->currentIndex(), expected);
        QCOMPARE(list(w)->count(), expected + 1);
        QVERIFY(rowShows(list(w), expected, QStringLiteral("Item %1<").arg(expected)));
        QCOMPARE(bar(w)->value(), expected + 1);
        // Saved with each click, not first on leaving.
        QCOMPARE(stored("Twenty", 1), expected);
        QVERIFY(next(w)->isEnabled());
    }
}

void TestLessonWindow::endOfClassQuestion()
{
    setProgress("Short", 0, 0, 0);
    BubbleMode *w = open("Short");
    QListWidgetItem *heading = list(w)->item(0);
    QCOMPARE(heading->text(), QStringLiteral("Title"));
    QVERIFY(!list(w)->itemWidget(heading));
    // 24 points at the design size, scaled like the lesson on this screen.
    API_MyAPI lesson;
    lesson.useLessonScale();
    QCOMPARE(heading->font().pointSizeF(), 24.0 * double(lesson.fx));
    QVERIFY(heading->font().bold());

    // Two clicks reveal items 1 and 2; the question belongs to the click after the last item, so
    // none has come yet.
    QTest::mouseClick(next(w), Qt::LeftButton);
    QTest::mouseClick(next(w), Qt::LeftButton);
    QCOMPARE(w->currentIndex(), 2);
    QCOMPARE(MessageBox::count(), 0);

    QSignalSpy nextClass(w, &BubbleMode::signal_enterNextClass);
    MessageBox::setNextAnswer(QMessageBox::No);
    QTest::mouseClick(next(w), Qt::LeftButton);
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastTitle(), QString());
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("It's about to clear the current content and move on to the next "
                            "lesson, Whether or not to continue?"));
    // The label differs by its capital C from the "Next class" shown at the last item, and both
    // spellings are compared exactly.
    QCOMPARE(next(w)->text(), QStringLiteral("Next Class"));
    QCOMPARE(w->currentIndex(), 2);
    QCOMPARE(list(w)->count(), 3);
    QCOMPARE(nextClass.count(), 0);

    // Yes without anyone supplying a next class leaves the lesson as it is.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(next(w), Qt::LeftButton);
    // The click only announces the wish; clearing and loading happen in slot_updateClass(), and
    // nothing calls it here.
    QCOMPARE(nextClass.count(), 1);
    QCOMPARE(w->currentIndex(), 2);
    QCOMPARE(list(w)->count(), 3);
    QVERIFY(next(w)->isEnabled());

    QSignalSpy closed(w, &BubbleMode::signal_close);
    QTest::mouseClick(back(w), Qt::LeftButton);
    QCOMPARE(stored("Short", 1), 2);
    // Leaving from the last item turns status 0 into 1 and reports true.
    QCOMPARE(stored("Short", 0), 1);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), true);
}

void TestLessonWindow::yesLoadsTheNextClassWhenThereIsOne()
{
    setProgress("Short", 2, 0, 0);
    // Stored as finished at its last item, which isFinished(), the button and the rows must
    // reflect right after the switch.
    setProgress("Next_One", 1, 1, 0);
    BubbleMode *w = open("Short");
    // A direct connection: the slot runs inside the click, so the new class is there when
    // mouseClick() returns.
    connect(w, &BubbleMode::signal_enterNextClass, w,
            [w] { w->slot_updateClass(kSubject, kPart, QStringLiteral("Next_One")); });

    MessageBox::setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(next(w), Qt::LeftButton);
    QCOMPARE(MessageBox::count(), 1);
    QVERIFY(w->loaded);
    QCOMPARE(w->itemList().size(), 2);
    QCOMPARE(list(w)->count(), 2);
    QVERIFY(rowShows(list(w), 0, "Again 0"));
    QVERIFY(rowShows(list(w), 1, "Again 1"));
    QCOMPARE(w->currentIndex(), 1);
    QVERIFY(w->isFinished());
    QCOMPARE(bar(w)->maximum(), 2);
    QCOMPARE(next(w)->text(), QStringLiteral("Next class"));
    // An underscore in the class name is shown as a space.
    QCOMPARE(w->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(),
             QStringLiteral("Next One"));
    QVERIFY(w->classFolder().endsWith("/python/Basics/Text/Next_One"));

    // Progress now goes to the new class; the old one keeps what it had.
    QSignalSpy closed(w, &BubbleMode::signal_close);
    QTest::mouseClick(back(w), Qt::LeftButton);
    // False because this class was finished before.
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    QCOMPARE(stored("Next_One", 1), 1);
    // Short stood at its last item with status 0; switching away does not mark it finished.
    QCOMPARE(stored("Short", 0), 0);
}

void TestLessonWindow::backStoresPageAndStatusOnce_data()
{
    // nexts is the number of clicks before leaving; reported is the flag sent with signal_close,
    // true only when this visit turned status 0 into 1.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<int>("storedPage");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<int>("storedStatus");

    QTest::newRow("middle") << 0 << 0 << 1 << 1 << false << 0;
    QTest::newRow("last revealed now") << 0 << 0 << 2 << 2 << true << 1;
    QTest::newRow("opened at last") << 2 << 0 << 0 << 2 << true << 1;
    QTest::newRow("already finished") << 2 << 1 << 0 << 2 << false << 1;
    // The page falls back to 0, but a status of 1 is not taken back.
    QTest::newRow("finished, reopened early") << 0 << 1 << 0 << 0 << false << 1;
}

void TestLessonWindow::backStoresPageAndStatusOnce()
{
    QFETCH(int, page);
    QFETCH(int, status);
    QFETCH(int, nexts);
    QFETCH(int, storedPage);
    QFETCH(bool, reported);
    QFETCH(int, storedStatus);

    setProgress("Short", page, status, 0);
    BubbleMode *w = open("Short");
    for (int i = 0; i < nexts; ++i)
        QTest::mouseClick(next(w), Qt::LeftButton);
    // A page written meanwhile by someone else is overwritten by back.
    setProgress("Short", 7, status, 0);

    QSignalSpy closed(w, &BubbleMode::signal_close);
    // The first click hides the window and leaves the deletion to the event loop, so there is
    // still a button for the second click.
    QTest::mouseClick(back(w), Qt::LeftButton);
    QTest::mouseClick(back(w), Qt::LeftButton); // refused by the click guard
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), reported);
    QCOMPARE(stored("Short", 1), storedPage);
    QCOMPARE(stored("Short", 0), storedStatus);
    QVERIFY(!w->isVisible());
    QTRY_VERIFY(m_window.isNull());
}

void TestLessonWindow::finishedIsReportedOnlyOnce()
{
    setProgress("Short", 2, 0, 0);
    QList<bool> reports;
    for (int visit = 0; visit < 2; ++visit) {
        BubbleMode *w = open("Short");
        connect(w, &BubbleMode::signal_close, this,
                [&reports](const bool &finished) { reports << finished; });
        QTest::mouseClick(back(w), Qt::LeftButton);
        // Needed before the next open() replaces the pointer; it also ends the connection that
        // writes to reports.
        QTRY_VERIFY(m_window.isNull());
    }
    // The second visit reads the status 1 the first one stored.
    QCOMPARE(reports, (QList<bool>{true, false}));
    QCOMPARE(stored("Short", 0), 1);
    QCOMPARE(stored("Short", 1), 2);
}

void TestLessonWindow::quizAgainstStoredProgress_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("asks");

    // The stored number is compared with the quiz's id, 3: the quiz is asked for the numbers 0 and
    // 2 but not for 3 or 5, and -1 does not ask either.
    QTest::newRow("later quiz answered") << 5 << false;
    QTest::newRow("this quiz answered") << 3 << false;
    QTest::newRow("administrator") << -1 << false;
    QTest::newRow("earlier quiz answered") << 2 << true;
    QTest::newRow("nothing answered") << 0 << true;
}

void TestLessonWindow::quizAgainstStoredProgress()
{
    QFETCH(int, progress);
    QFETCH(bool, asks);

    setProgress("Quiz", 0, 0, progress);
    BubbleMode *w = open("Quiz");
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(next(w), Qt::LeftButton);

    // Index, page and bar move on when the quiz is reached, before it is answered.
    QCOMPARE(w->currentIndex(), 1);
    QCOMPARE(stored("Quiz", 1), 1);
    QCOMPARE(bar(w)->value(), 2);
    if (asks) {
        QVERIFY(quizWindow());
        QVERIFY(quizWindow()->isVisible());
        QCOMPARE(quizWindow()->windowTitle(), QStringLiteral("Q3"));
        QVERIFY(!w->isVisible());
        // No row yet: the bubble is added once the quiz is answered.
        QCOMPARE(list(w)->count(), 1);
    } else {
        QVERIFY(quizWindows().isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(list(w)->count(), 2);
        auto *bubble = qobject_cast<Bubble *>(list(w)->itemWidget(list(w)->item(1)));
        QVERIFY(bubble);
        QCOMPARE(bubble->kind(), BubbleKind::Quiz);
        QVERIFY(bubble->reviewButton());
    }
    // Merely reaching the quiz does not count as answering it.
    QCOMPARE(stored("Quiz", 2), progress);
}

void TestLessonWindow::quizClosedUnansweredIsOfferedAgain_data()
{
    QTest::addColumn<bool>("bySystem");
    QTest::newRow("escape") << false;
    QTest::newRow("window system") << true;
}

void TestLessonWindow::quizClosedUnansweredIsOfferedAgain()
{
    QFETCH(bool, bySystem);

    setProgress("Quiz", 0, 0, 2);
    BubbleMode *w = open("Quiz");
    QTest::mouseClick(next(w), Qt::LeftButton);
    QPointer<QAWindow> quiz = quizWindow();
    QVERIFY(quiz);

    // Both ways out must end alike, the Escape key and a close() as the window system causes it.
    if (bySystem)
        quiz->close();
    else
        QTest::keyClick(quiz.data(), Qt::Key_Escape);

    QVERIFY(w->isVisible());
    // The index steps back from 1 to 0, so the next click offers the same quiz.
    QCOMPARE(w->currentIndex(), 0);
    QCOMPARE(list(w)->count(), 1);
    QCOMPARE(stored("Quiz", 1), 1); // kept until the next save
    QCOMPARE(stored("Quiz", 2), 2);
    QTRY_VERIFY(quiz.isNull());
    QVERIFY(quizWindows().isEmpty());

    QTest::mouseClick(next(w), Qt::LeftButton);
    QVERIFY(quizWindow());
    QVERIFY(quizWindow()->isVisible());
    QCOMPARE(w->currentIndex(), 1);
}

void TestLessonWindow::submittedQuizBecomesBubble()
{
    setProgress("Quiz", 0, 0, 0);
    BubbleMode *w = open("Quiz");
    QTest::mouseClick(next(w), Qt::LeftButton);
    QPointer<QAWindow> quiz = quizWindow();
    QVERIFY(quiz);

    // A wrong answer is progress too.
    QRadioButton *option = nullptr;
    // C is picked by its text; the right answer of this quiz is B.
    for (QRadioButton *radio : quiz->findChildren<QRadioButton *>())
        if (radio->text() == QLatin1String("C"))
            option = radio;
    QVERIFY(option);
    option->setChecked(true);
    quiz->slot_btn_submit_clicked();
    // The id is stored on submitting, while the quiz window stays and the lesson is still hidden.
    QCOMPARE(stored("Quiz", 2), 3);
    QVERIFY(!w->isVisible());

    quiz->slot_btn_submit_clicked(); // "Continue"
    QVERIFY(w->isVisible());
    // Still 1, as the index moved on when the quiz opened; continuing only adds the row.
    QCOMPARE(w->currentIndex(), 1);
    QCOMPARE(list(w)->count(), 2);
    auto *bubble = qobject_cast<Bubble *>(list(w)->itemWidget(list(w)->item(1)));
    QVERIFY(bubble);
    QCOMPARE(bubble->kind(), BubbleKind::Quiz);
    QTRY_VERIFY(quiz.isNull());

    QTest::mouseClick(next(w), Qt::LeftButton);
    QVERIFY(rowShows(list(w), 2, "After"));
    QCOMPARE(stored("Quiz", 1), 2);
}

void TestLessonWindow::lessonWithoutItems_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("status");

    QTest::newRow("no document") << "Missing" << 0 << 0;
    QTest::newRow("document without items") << "Blank" << 0 << 0;
    // There is no item 5, nor any other, so leaving must put the stored page back to 0.
    QTest::newRow("stale page") << "Blank" << 5 << 0;
    // The status -1 must survive, though the page -1 becomes 0.
    QTest::newRow("administrator") << "Missing" << -1 << -1;
}

void TestLessonWindow::lessonWithoutItems()
{
    QFETCH(QString, className);
    QFETCH(int, page);
    QFETCH(int, status);

    setProgress(className, page, status, 0);
    BubbleMode *w = open(className);
    QVERIFY(w->loaded); // a new window is always ready
    QCOMPARE(list(w)->count(), 0);
    QCOMPARE(w->olderIndex(), -1);

    MessageBox::setNextAnswer(QMessageBox::No);
    // With nothing to reveal, the first click already asks the end-of-class question.
    QTest::mouseClick(next(w), Qt::LeftButton);
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(next(w)->text(), QStringLiteral("Next Class"));

    QSignalSpy closed(w, &BubbleMode::signal_close);
    QTest::mouseClick(back(w), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    QCOMPARE(stored(className, 1), 0);
    QCOMPARE(stored(className, 0), status);
}

void TestLessonWindow::switchingToAClassWithoutItems()
{
    setProgress("Short", 2, 0, 0);
    BubbleMode *w = open("Short");
    w->slot_updateClass(kSubject, kPart, QStringLiteral("Blank"));
    // Unlike a new window, which is loaded even without items, a switch to an empty class leaves
    // this false.
    QVERIFY(!w->loaded);
    QCOMPARE(list(w)->count(), 0);
    QVERIFY(w->itemList().isEmpty());

    QSignalSpy closed(w, &BubbleMode::signal_close);
    QTest::mouseClick(back(w), Qt::LeftButton);
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    // Progress is now kept for Blank; Short keeps the status it had.
    QCOMPARE(stored("Blank", 1), 0);
    QCOMPARE(stored("Blank", 0), 0);
    QCOMPARE(stored("Short", 0), 0);
}

void TestLessonWindow::closedByTheWindowSystem_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("stay") << false;
    QTest::newRow("leave") << true;
}

void TestLessonWindow::closedByTheWindowSystem()
{
    QFETCH(bool, confirm);

    // At the last item with status 0 the back button would store 1, so an unchanged 0 at the end
    // shows that nothing was saved.
    setProgress("Short", 2, 0, 0);
    BubbleMode *w = open("Short");
    QSignalSpy closed(w, &BubbleMode::signal_close);
    MessageBox::setNextAnswer(confirm ? QMessageBox::Yes : QMessageBox::No);
    // close() returns whether the window accepted it, so No gives false and the window stays.
    QCOMPARE(w->close(), confirm);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Exit"));
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Progress will be lost！Please confirm whether to proceed？"));
    QCOMPARE(w->isVisible(), !confirm);
    // Yes goes back to the class list as the back button does, without saving.
    QCOMPARE(closed.count(), confirm ? 1 : 0);
    if (confirm) {
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        QPointer<BubbleMode> gone(w);
        QTRY_VERIFY(!gone);
    }
    QCOMPARE(stored("Short", 0), 0); // the last item was shown, yet nothing is stored
}

void TestLessonWindow::dragMovesTheWindow()
{
    BubbleMode *w = open("Short");
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QPoint start = w->pos();
    const QPoint press = w->mapToGlobal(QPoint(300, 20));
    auto send = [w](QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
        // A move has no button of its own, only held ones; local coordinates are worked out from
        // the window's place at that moment.
        QMouseEvent event(type, w->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(QEvent::MouseMove, press + QPoint(-40, 25), Qt::LeftButton);
    QCOMPARE(w->pos(), start + QPoint(-40, 25));
    send(QEvent::MouseButtonRelease, press + QPoint(-40, 25), Qt::NoButton);
    send(QEvent::MouseMove, press + QPoint(-90, 60), Qt::NoButton);
    QCOMPARE(w->pos(), start + QPoint(-40, 25));
}

void TestLessonWindow::keysReveal_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Right") << int(Qt::Key_Right);
}

void TestLessonWindow::keysReveal()
{
    QFETCH(int, key);
    setProgress("Twenty", 0, 0, 0);
    BubbleMode *w = open("Twenty");
    // Keyboard focus belongs to the active window, so activation comes first.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // At once, without a Tab first; Next shows that it has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(next(w)));
    QVERIFY(FocusRing::ringOf(next(w))->isVisible());
    for (int i = 1; i <= 4; ++i) {
        // Sent to whatever has the focus: a bubble that took it on being added would catch the
        // next key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(w->currentIndex(), i);
        QCOMPARE(list(w)->count(), i + 1);
        // The text bubbles never take it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(next(w)));
    }
    // A screen reader says both buttons.
    QCOMPARE(QAccessible::queryAccessibleInterface(next(w))->text(QAccessible::Name),
             QStringLiteral("Next"));
    QCOMPARE(QAccessible::queryAccessibleInterface(back(w))->text(QAccessible::Name),
             QStringLiteral("Back"));
    QTest::keyClick(w, Qt::Key(key)); // from the window itself as well
    QCOMPARE(w->currentIndex(), 5);
    QSignalSpy closed(w, &BubbleMode::signal_close);
    // Escape leaves like the back button and saves, page 5 after five reveals, unlike a close by
    // the window system.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(stored("Twenty", 1), 5);
}

VERODESK_TEST_MAIN(TestLessonWindow)
#include "tst_lesson_window.moc"
