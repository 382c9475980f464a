#include "TestSupport.h"

#include "app/WindowDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

class TestWindowChrome : public QObject
{
    Q_OBJECT

private slots:
    void dragFollowsTheLeftButtonOnly_data();
    void dragFollowsTheLeftButtonOnly();
    void dragEndsOnRelease();
};

namespace {

void send(QWidget *window, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
          Qt::MouseButtons held)
{
    QMouseEvent event(type, window->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

} // namespace

void TestWindowChrome::dragFollowsTheLeftButtonOnly_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("moved");

    QTest::newRow("left button") << int(Qt::LeftButton) << QPoint(-40, 25);
    QTest::newRow("right button") << int(Qt::RightButton) << QPoint(0, 0);
    QTest::newRow("middle button") << int(Qt::MiddleButton) << QPoint(0, 0);
}

void TestWindowChrome::dragFollowsTheLeftButtonOnly()
{
    QFETCH(int, button);
    QFETCH(QPoint, moved);
    const auto pressed = Qt::MouseButton(button);

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 100);
    window.move(300, 200);
    new WindowDragger(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint start = window.pos();
    const QPoint press = window.mapToGlobal(QPoint(50, 20));
    send(&window, QEvent::MouseButtonPress, press, pressed, pressed);
    send(&window, QEvent::MouseMove, press + QPoint(-40, 25), Qt::NoButton, pressed);
    QCOMPARE(window.pos(), start + moved);
}

void TestWindowChrome::dragEndsOnRelease()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 100);
    window.move(300, 200);
    auto *dragger = new WindowDragger(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint start = window.pos();
    const QPoint press = window.mapToGlobal(QPoint(50, 20));
    send(&window, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(dragger->isDragging());
    send(&window, QEvent::MouseMove, press + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
    send(&window, QEvent::MouseMove, press + QPoint(30, 15), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), start + QPoint(30, 15)); // offsets from the press, not from the last move
    send(&window, QEvent::MouseButtonRelease, press + QPoint(30, 15), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!dragger->isDragging());
    send(&window, QEvent::MouseMove, press + QPoint(90, 60), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), start + QPoint(30, 15));
}

VERODESK_TEST_MAIN(TestWindowChrome)
#include "tst_window_chrome.moc"
