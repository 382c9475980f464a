/*
 * Checks the parts that windows share: moving a window by mouse, the page background with its
 * translucent band, and message boxes that take their answers from a queue. The drag tests push
 * mouse events into a shown window and compare positions, while the background tests paint into an
 * image and read pixels on both sides of an edge. The message boxes keep their queue and their
 * record between calls, so that test starts and ends with a reset.
 */
#include "TestSupport.h"

#include "app/MessageBox.h"
#include "app/PageBackground.h"
#include "app/WindowDragger.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QtTest>

// QtTest finds its tests among the private slots. A slot ending in _data fills the table for the
// slot of the same stem, so the two must be renamed together.
class TestWindowChrome : public QObject
{
    Q_OBJECT

private slots:
    void dragFollowsTheLeftButtonOnly_data();
    void dragFollowsTheLeftButtonOnly();
    void dragEndsOnRelease();
    void backgroundIsDecodedOnceAndKept();
    void backgroundIsDecodedAtTheSizeDrawn_data();
    void backgroundIsDecodedAtTheSizeDrawn();
    void bandCoversItsScaledHeight_data();
    void bandCoversItsScaledHeight();
    void plannedAnswersAreUsedInOrderAndEveryBoxIsKept();
};

namespace {

void send(QWidget *window, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
          Qt::MouseButtons held)
{
    // The local position comes from where the window is now, so one global point gives another
    // local one after a move. sendEvent delivers at once, and the caller can compare positions on
    // its next line.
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
    // Fixed in global coordinates before the window moves; the later offsets count from this
    // point.
    const QPoint press = window.mapToGlobal(QPoint(50, 20));
    send(&window, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(dragger->isDragging());
    // Adding up the offsets of both moves would give (40, 20) instead of (30, 15).
    send(&window, QEvent::MouseMove, press + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
    send(&window, QEvent::MouseMove, press + QPoint(30, 15), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), start + QPoint(30, 15)); // offsets from the press, not from the last move
    send(&window, QEvent::MouseButtonRelease, press + QPoint(30, 15), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!dragger->isDragging());
    // The event still claims a held left button, so it is the release that must have ended the
    // drag, not the button state of the move.
    send(&window, QEvent::MouseMove, press + QPoint(90, 60), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), start + QPoint(30, 15));
}

void TestWindowChrome::backgroundIsDecodedOnceAndKept()
{
    // A cache key names one set of picture data; a second decode would bring a new key.
    const qint64 first = PageBackground::picture(1.0f, 1.0f).cacheKey();
    // Null pictures share the key 0, so two failed loads would otherwise pass as one kept picture.
    QVERIFY(!PageBackground::picture(1.0f, 1.0f).isNull());
    QCOMPARE(PageBackground::picture(1.0f, 1.0f).cacheKey(), first);
}

// A small screen gets a picture of its own size, not the design size scaled
// at every paint; what is painted covers the same rectangle.
void TestWindowChrome::backgroundIsDecodedAtTheSizeDrawn_data()
{
    QTest::addColumn<float>("fx");
    QTest::addColumn<float>("fy");
    QTest::addColumn<QSize>("size");
    QTest::newRow("design screen") << 1.0f << 1.0f << QSize(1920, 1080);
    QTest::newRow("800 x 480") << 800.0f / 1920 << 480.0f / 1080 << QSize(800, 480);
    QTest::newRow("1366 x 768") << 1366.0f / 1920 << 768.0f / 1080 << QSize(1366, 768);
}

void TestWindowChrome::backgroundIsDecodedAtTheSizeDrawn()
{
    QFETCH(float, fx);
    QFETCH(float, fy);
    QFETCH(QSize, size);
    QCOMPARE(PageBackground::picture(fx, fy).size(), size);
    // Ten spare pixels to the right and below show overpainting: for 800 x 480 the pixel (799,
    // 479) must have changed and (800, 480) must still be magenta.
    QImage canvas(size + QSize(10, 10), QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter painter(&canvas);
    QCOMPARE(PageBackground::paintPicture(painter, fx, fy), QRect(QPoint(), size));
    painter.end();
    QVERIFY(canvas.pixel(size.width() - 1, size.height() - 1) != QColor(Qt::magenta).rgb());
    QCOMPARE(canvas.pixel(size.width(), size.height()), QColor(Qt::magenta).rgb());
}

void TestWindowChrome::bandCoversItsScaledHeight_data()
{
    QTest::addColumn<float>("fy");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("rows");

    QTest::newRow("design screen") << 1.0f << 80 << 80;
    // 50 * 0.667 is 33.3, which rounding would turn into 33 too; the next row tells them apart, as
    // 80 * 1.333 is 106.7 and 106 rows are expected.
    QTest::newRow("two thirds, truncated") << float(720 / 1080.0) << 50 << 33;
    QTest::newRow("larger screen") << float(1440 / 1080.0) << 80 << 106;
}

void TestWindowChrome::bandCoversItsScaledHeight()
{
    QFETCH(float, fy);
    QFETCH(int, band);
    QFETCH(int, rows);

    // Larger than the band both ways, 40 columns against 30 and 200 rows against at most 106, so
    // the first pixel past each edge can be read.
    QImage image(40, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        PageBackground::paintBand(painter, 30, fy, band);
    }
    // White at 50/255 over black.
    QCOMPARE(image.pixel(0, rows - 1), qRgb(50, 50, 50));
    QCOMPARE(image.pixel(29, 0), qRgb(50, 50, 50));
    QCOMPARE(image.pixel(0, rows), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(30, 0), qRgb(0, 0, 0));
}

void TestWindowChrome::plannedAnswersAreUsedInOrderAndEveryBoxIsKept()
{
    MessageBox::reset();
    // Answers are taken first in, first out; each box shown uses up one.
    MessageBox::setNextAnswer(QMessageBox::No);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(MessageBox::plannedAnswers(), 2);

    QCOMPARE(MessageBox::question(nullptr, QStringLiteral("Exit"), QStringLiteral("Leave?")),
             QMessageBox::No);
    QCOMPARE(MessageBox::warning(nullptr, QStringLiteral("Error"), QStringLiteral("Broken")),
             QMessageBox::Ok);
    QCOMPARE(MessageBox::plannedAnswers(), 0);

    const QList<MessageBox::Shown> shown = MessageBox::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).title, QStringLiteral("Exit"));
    QCOMPARE(shown.at(0).text, QStringLiteral("Leave?"));
    QCOMPARE(shown.at(0).icon, QMessageBox::Question);
    QCOMPARE(shown.at(1).title, QStringLiteral("Error"));
    QCOMPARE(shown.at(1).icon, QMessageBox::Warning);
    QCOMPARE(MessageBox::count(), 2);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Broken"));
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Warning);

    // Clears the record as well; with nothing recorded the last title is an empty string.
    MessageBox::reset();
    QCOMPARE(MessageBox::count(), 0);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(MessageBox::lastTitle(), QString());
}

VERODESK_TEST_MAIN(TestWindowChrome)
#include "tst_window_chrome.moc"
