/*
 * Checks API_MyListWidget from the outside: how far a wheel event scrolls, which style sheet is in
 * force, how much layout work a new row or a scroll causes, and whether rows stand where a plain
 * QListWidget puts them. Event filters, a subclass and a delegate do the counting. The tests first
 * let the setup settle, set the counters to zero, perform one action and process events before
 * comparing, because item views put off part of their layout work to the event loop.
 */
#include "TestSupport.h"

#include "bubble/API_MyListWidget.h"

#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <functional>

namespace
{

// Counts the wheel events that reach a widget.
class WheelCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counts the event and passes it on, so watching does not change where it goes.
        if (event->type() == QEvent::Wheel)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Counts the times every row is laid out.
class LayoutCountingList : public API_MyListWidget
{
public:
    int layouts = 0;

    // The view calls this virtual method for its own delayed layouts too, so those are counted
    // along with direct calls.
    void doItemsLayout() override
    {
        ++layouts;
        API_MyListWidget::doItemsLayout();
    }
};

// Heights run through 40, 50 and 60, so a position worked out from one common row height would be
// wrong; row 5 is 60 high. The label has no parent until setItemWidget hands it to the list.
QWidget *rowWidget(int row)
{
    auto *label = new QLabel(QStringLiteral("bubble %1").arg(row));
    label->setFixedSize(150, 40 + row % 3 * 10);
    return label;
}

// Counts the size hints the view asks its rows for.
class CountingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Mutable because sizeHint is const and still has to count.
    mutable int asked = 0;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++asked;
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

// Counts the moves of the widgets it watches.
class MoveCounter : public QObject
{
public:
    // A set, so a widget that moves several times during one scroll counts once.
    QSet<QObject *> moved;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            moved.insert(watched);
        return QObject::eventFilter(watched, event);
    }
};

// Row `row` of the lists compared with QListView: mostly sized rows of
// varied height, now and then a text row sized by the style.
QListWidgetItem *comparedRow(int row, int width)
{
    auto *item = new QListWidgetItem;
    // Rows 4, 9, 14 and so on get text and no size hint, which leaves their size to the style. The
    // others vary in both directions: row 7 with a width of 180 becomes 150 by 47.
    if (row % 5 == 4) {
        item->setText(QStringLiteral("Heading %1").arg(row));
    } else {
        item->setSizeHint(QSize(width - row % 4 * 10, 30 + row % 3 * 17));
    }
    return item;
}

using ListStep = std::function<void(QListWidget *)>;

// What a row of the list looks like from outside, for comparing two lists.
QString describe(QListWidget *list)
{
    QStringList lines;
    const QScrollBar *v = list->verticalScrollBar();
    const QScrollBar *h = list->horizontalScrollBar();
    lines << QStringLiteral("rows %1, vertical %2..%3 step %4 page %5 at %6, horizontal %7..%8")
                 .arg(list->count())
                 .arg(v->minimum())
                 .arg(v->maximum())
                 .arg(v->singleStep())
                 .arg(v->pageStep())
                 .arg(v->value())
                 .arg(h->minimum())
                 .arg(h->maximum());
    for (int row = 0; row < list->count(); ++row) {
        // The rectangle is in viewport coordinates, so a wrong scroll offset shows here as well as
        // a wrong layout.
        const QRect rect = list->visualItemRect(list->item(row));
        lines << QStringLiteral("row %1: %2,%3 %4x%5")
                     .arg(row)
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height());
    }
    // Probes a grid of points from just above the viewport to its bottom, at the left edge,
    // slightly inside it and near the right edge. This covers the gaps made by spacing and the
    // area beside narrow rows; where there is no row, the index gives -1.
    for (int y = -3; y < list->viewport()->height(); y += 7) {
        for (const int x : {0, 5, list->viewport()->width() - 3}) {
            const QModelIndex index = list->indexAt(QPoint(x, y));
            lines << QStringLiteral("at %1,%2: row %3").arg(x).arg(y).arg(index.row());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestListWidget : public QObject
{
    Q_OBJECT

private slots:
    void wheelStep_data();
    void wheelStep();
    void styles();
    void appendedWidgetOneLayout_data();
    void appendedWidgetOneLayout();
    void placesRowsAsListViewDoes_data();
    void placesRowsAsListViewDoes();
    void scrollingMovesOnlyWidgetsInSight();
};

void TestListWidget::wheelStep_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("moved");

    // An angle of 120 moves the bar by 48, which is 0.4 pixels per unit, and scrolling up lowers
    // the value. An angle of 10 gives 4, while -1 gives 0.4 and is cut to 0.
    QTest::newRow("one notch up") << QPoint(0, 120) << -48;
    QTest::newRow("one notch down") << QPoint(0, -120) << 48;
    QTest::newRow("two notches up") << QPoint(0, 240) << -96;
    QTest::newRow("fine step") << QPoint(0, 10) << -4;
    QTest::newRow("below a pixel") << QPoint(0, -1) << 0;
    QTest::newRow("horizontal") << QPoint(120, 0) << 0;
}

void TestListWidget::wheelStep()
{
    QFETCH(QPoint, angle);
    QFETCH(int, moved);

    QWidget parent;
    auto *list = new API_MyListWidget(&parent);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < 200; ++i)
        list->addItem(QStringLiteral("row %1").arg(i));
    list->resize(200, 200);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QScrollBar *bar = list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 1000);
    // Starting at 500 in a range of more than 1000 leaves room both ways, so no expected step is
    // cut off at an end.
    bar->setValue(500);

    WheelCounter counter;
    // Qt offers a wheel event that a widget does not accept to its parent. The count has to stay 0
    // even when the list does not move, as with a horizontal wheel.
    parent.installEventFilter(&counter);
    const QPointF at(50, 50);
    // The pixel delta is left empty, so the angle is the only distance the list can work from.
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at.toPoint()), QPoint(), angle,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);

    QCOMPARE(bar->value(), 500 + moved);
    QVERIFY(wheel.isAccepted());
    QCOMPARE(counter.count, 0);
}

void TestListWidget::styles()
{
    API_MyListWidget list;
    // Checking the start of the sheet, and not just its contents, shows that setUI replaces the
    // earlier sheet and does not append to it.
    QVERIFY(list.styleSheet().startsWith("QListWidget{background-color:rgb(255, 255, 255, 0);"));
    list.setUI();
    QVERIFY(list.styleSheet().startsWith("QListWidget{background-color:rgba(230, 230, 230,1);"));
    list.set_QAList_UI();
    QVERIFY(list.styleSheet().contains("background:rgba(255,255,255,60%)"));
}

void TestListWidget::appendedWidgetOneLayout_data()
{
    QTest::addColumn<int>("rows");

    // The limits checked in the test are the same for all three lengths; a cost that grew with the
    // stream would fail at 60 or 600 rows.
    QTest::newRow("one row, no scrolling") << 1;
    QTest::newRow("a stream that scrolls") << 60;
    QTest::newRow("a long stream") << 600;
}

// A row added at the end with its widget, then scrolled to, lays the rows out
// no more than twice (placing the widget at once made it three times) and is
// the only row asked for its size, however long the stream: a reveal costs
// the same at the end of a long lesson as at its start. Its widget ends where
// a full layout puts it.
void TestListWidget::appendedWidgetOneLayout()
{
    QFETCH(int, rows);

    QWidget parent;
    auto *list = new LayoutCountingList;
    // LayoutCountingList has no constructor that takes a parent, so the parent is set afterwards.
    list->setParent(&parent);
    auto *delegate = new CountingDelegate(list);
    list->setItemDelegate(delegate);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->resize(200, 300);
    const auto append = [list](int row) {
        auto *item = new QListWidgetItem;
        QWidget *widget = rowWidget(row);
        // The size hint is set before the item is added, so the row has its height from the first
        // layout on. setItemWidget comes after addItem because it needs an item that is already in
        // the list.
        item->setSizeHint(widget->size());
        list->addItem(item);
        list->setItemWidget(item, widget);
        list->scrollToBottom();
        return widget;
    };
    for (int row = 0; row < rows; ++row)
        append(row);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Finishes the layouts left over from filling and showing the list, so they are not counted
    // against the row added next.
    QCoreApplication::processEvents();

    list->layouts = 0;
    delegate->asked = 0;
    QWidget *added = append(rows);
    // Several passes, so that events posted while handling the first ones are dealt with too.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    QVERIFY2(list->layouts <= 2, qPrintable(QString::number(list->layouts)));
    QVERIFY2(delegate->asked <= 2, qPrintable(QString::number(delegate->asked)));
    QVERIFY(added->isVisible());
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    const QRect placed = added->geometry();
    QVERIFY(list->viewport()->rect().contains(placed));
    // Row widgets keep their fixed size, at the top left of their row.
    QCOMPARE(placed.topLeft(), list->visualItemRect(list->item(rows)).topLeft());
    // A layout asked for by anything else asks every row again.
    delegate->asked = 0;
    list->doItemsLayout();
    // The new row has index rows, which makes rows + 1 in total: 601 for the long stream.
    QCOMPARE(delegate->asked, rows + 1);
    QCOMPARE(added->geometry(), placed);
    QVERIFY(added->isVisible());
}

void TestListWidget::placesRowsAsListViewDoes_data()
{
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("widest");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("hiddenRow");

    // The lists are 220 wide, so rows of up to 180 fit and rows of up to 260 do not.
    QTest::newRow("stream: no spacing, no horizontal bar") << 0 << 180 << false << false;
    QTest::newRow("quiz rows: spacing 10") << 10 << 180 << false << false;
    QTest::newRow("rows wider than the list scroll sideways") << 3 << 260 << true << false;
    QTest::newRow("a hidden row takes no room") << 10 << 180 << true << true;
}

// The same rows, changed the same way, stand where a plain QListView puts
// them: every row's rectangle, the scroll ranges and what lies under a point.
void TestListWidget::placesRowsAsListViewDoes()
{
    QFETCH(int, spacing);
    QFETCH(int, widest);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, hiddenRow);

    QWidget parent;
    // Both lists are declared after their parent and so are destroyed before it, which takes them
    // off its list of children before it would delete them.
    API_MyListWidget ours(&parent);
    QListWidget plain(&parent);
    const QList<QListWidget *> lists{&ours, &plain};
    for (QListWidget *list : lists) {
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
        list->setSpacing(spacing);
        // Both lists use the same style sheet, since a different frame, padding or font would
        // shift rows for reasons unrelated to the layout.
        list->setStyleSheet(ours.styleSheet());
        list->resize(220, 300);
        for (int row = 0; row < 14; ++row)
            list->addItem(comparedRow(row, widest));
    }
    // Puts the second list beside the first, with 20 pixels between them, so neither covers the
    // other.
    plain.move(240, 0);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The steps build on each other, so their order matters. The row count goes from 14 to 17, 19
    // and back to 17, then to 0 and finally to 5.
    const QVector<QPair<const char *, ListStep>> steps{
        {"shown", [](QListWidget *) {}},
        {"hidden row", [hiddenRow](QListWidget *list) { list->setRowHidden(6, hiddenRow); }},
        {"three rows added at the end",
         [widest](QListWidget *list) {
             for (int row = 14; row < 17; ++row)
                 list->addItem(comparedRow(row, widest));
         }},
        {"two rows put in at the top",
         [widest](QListWidget *list) {
             // Both go in at position 0, so the row made second, 22, ends up above 21.
             list->insertItem(0, comparedRow(21, widest));
             list->insertItem(0, comparedRow(22, widest));
         }},
        {"scrolled", [](QListWidget *list) { list->verticalScrollBar()->setValue(57); }},
        {"two rows taken out",
         [](QListWidget *list) {
             // takeItem hands the item over to the caller, hence the delete. Taking position 3
             // twice removes two neighbouring rows, because the one below moves up.
             delete list->takeItem(3);
             delete list->takeItem(3);
         }},
        {"a row grown", [](QListWidget *list) { list->item(2)->setSizeHint(QSize(120, 95)); }},
        {"scrolled to the end", [](QListWidget *list) { list->scrollToBottom(); }},
        {"scrolled to a row",
         [](QListWidget *list) {
             list->scrollToItem(list->item(5), QAbstractItemView::PositionAtCenter);
         }},
        {"emptied", [](QListWidget *list) { list->clear(); }},
        {"filled again",
         [widest](QListWidget *list) {
             for (int row = 0; row < 5; ++row)
                 list->addItem(comparedRow(row, widest));
         }},
    };
    for (const auto &step : steps) {
        for (QListWidget *list : lists)
            step.second(list);
        // Lets the delayed layouts of both lists finish before either is described.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Checked first, because viewports of different sizes would make many of the lines below
        // differ without pointing at the cause.
        QCOMPARE(ours.viewport()->size(), plain.viewport()->size());
        const QString expected = describe(&plain);
        const QString got = describe(&ours);
        if (got != expected) {
            // Goes line by line only after a mismatch, so that the failure names the step and the
            // first line that differs.
            const QStringList a = got.split(QLatin1Char('\n'));
            const QStringList b = expected.split(QLatin1Char('\n'));
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                QVERIFY2(a.at(i) == b.at(i),
                         qPrintable(QStringLiteral("%1: %2, QListView: %3")
                                        .arg(QLatin1String(step.first), a.at(i), b.at(i))));
            // Reached when the shared lines agree, which means that one description is longer than
            // the other.
            QCOMPARE(a.size(), b.size());
        }
    }
}

// Scrolling a long stream moves the widgets that are or were in sight, not
// all of them, and leaves every one in sight shown in its row.
void TestListWidget::scrollingMovesOnlyWidgetsInSight()
{
    QWidget parent;
    auto *list = new API_MyListWidget(&parent);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->resize(200, 300);
    QList<QWidget *> widgets;
    MoveCounter counter;
    for (int row = 0; row < 300; ++row) {
        auto *item = new QListWidgetItem;
        QWidget *widget = rowWidget(row);
        item->setSizeHint(widget->size());
        list->addItem(item);
        list->setItemWidget(item, widget);
        widget->installEventFilter(&counter);
        widgets.append(widget);
    }
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QScrollBar *bar = list->verticalScrollBar();
    // Starts in the middle, so that there are rows above and below the part in sight.
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();

    // Forgets the moves made while filling, showing and jumping to the middle, leaving just those
    // caused by the short scroll.
    counter.moved.clear();
    bar->setValue(bar->value() + 130);
    QCoreApplication::processEvents();

    // Rows are at least 40 pixels high: about eight in sight, eight before.
    QVERIFY2(counter.moved.size() <= 20, qPrintable(QString::number(counter.moved.size())));
    const QRect sight = list->viewport()->rect();
    // All 300 widgets are checked, so one left visible after scrolling out of sight fails as well
    // as one missing in sight.
    for (int row = 0; row < widgets.size(); ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        // A row that is only partly inside the viewport counts as in sight and needs its widget
        // shown.
        const bool inSight = rect.intersects(sight);
        QCOMPARE(widgets.at(row)->isVisible(), inSight);
        if (inSight)
            QCOMPARE(widgets.at(row)->pos(), rect.topLeft());
    }
}

VERODESK_TEST_MAIN(TestListWidget)
#include "tst_list_widget.moc"
