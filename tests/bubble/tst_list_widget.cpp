#include "TestSupport.h"

#include "bubble/API_MyListWidget.h"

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

} // namespace

class TestListWidget : public QObject
{
    Q_OBJECT

private slots:
    void wheelStep_data();
    void wheelStep();
    void styles();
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

VERODESK_TEST_MAIN(TestListWidget)
#include "tst_list_widget.moc"
