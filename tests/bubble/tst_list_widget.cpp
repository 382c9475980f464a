#include "TestSupport.h"

#include "bubble/API_MyListWidget.h"

#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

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

    void doItemsLayout() override
    {
        ++layouts;
        API_MyListWidget::doItemsLayout();
    }
};

QWidget *rowWidget(int row)
{
    auto *label = new QLabel(QStringLiteral("bubble %1").arg(row));
    label->setFixedSize(150, 40 + row % 3 * 10);
    return label;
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
};

void TestListWidget::wheelStep_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("moved");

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
    bar->setValue(500);

    WheelCounter counter;
    parent.installEventFilter(&counter);
    const QPointF at(50, 50);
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
    QVERIFY(list.styleSheet().startsWith("QListWidget{background-color:rgb(255, 255, 255, 0);"));
    list.setUI();
    QVERIFY(list.styleSheet().startsWith("QListWidget{background-color:rgba(230, 230, 230,1);"));
    list.set_QAList_UI();
    QVERIFY(list.styleSheet().contains("background:rgba(255,255,255,60%)"));
}

void TestListWidget::appendedWidgetOneLayout_data()
{
    QTest::addColumn<int>("rows");

    QTest::newRow("one row, no scrolling") << 1;
    QTest::newRow("a stream that scrolls") << 60;
}

// A row added at the end with its widget, then scrolled to, lays the rows out
// no more than twice (placing the widget at once made it three times), and its
// widget ends where a full layout puts it.
void TestListWidget::appendedWidgetOneLayout()
{
    QFETCH(int, rows);

    QWidget parent;
    auto *list = new LayoutCountingList;
    list->setParent(&parent);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->resize(200, 300);
    const auto append = [list](int row) {
        auto *item = new QListWidgetItem;
        QWidget *widget = rowWidget(row);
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
    QCoreApplication::processEvents();

    list->layouts = 0;
    QWidget *added = append(rows);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    QVERIFY2(list->layouts <= 2, qPrintable(QString::number(list->layouts)));
    QVERIFY(added->isVisible());
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    const QRect placed = added->geometry();
    QVERIFY(list->viewport()->rect().contains(placed));
    list->doItemsLayout();
    QCOMPARE(added->geometry(), placed);
    QVERIFY(added->isVisible());
}

VERODESK_TEST_MAIN(TestListWidget)
#include "tst_list_widget.moc"
