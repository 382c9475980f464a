/*
 * Opens PicBrowser windows on small pictures written to a class folder and checks what they show,
 * how the wheel scales it and how the window is left. A name holding "gif" is looked up in the gif
 * folder and played as a movie in a label; the other names are looked up in the picture folder and
 * shown in a graphics view that can zoom. Input goes in as events, and the outcome is read from
 * the child widgets, the movie and the closing signal.
 */
#include "TestSupport.h"

#include "bubble/Tool_PicBrowser.h"

#include <QDir>
#include <QGuiApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QScreen>

namespace {

// Saves as PNG whatever the name's ending. The folder is made first because QImage::save does not
// create missing folders; a failure of either step gives false.
bool writePicture(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

// Delivers the event straight to the widget, so its effect is there when the call returns. A delta
// of 120 is one notch of a common wheel.
void wheel(QWidget *target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestPicBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void wheelZoomsStillPicture();
    void gifInNameOpensAnimation();
    void animationKeepsItsShape();
    void leaving_data();
    void leaving();
    void nameLeavingFolderShowsNothing();

private:
    QString m_classFolder;
    QWidget m_bubble; // stands in for the bubble that owns a browser
};

void TestPicBrowser::initTestCase()
{
    m_classFolder = TestSupport::dataRoot() + QStringLiteral("course/en/python/p1/Text/c1");
    QVERIFY(writePicture(m_classFolder + "/picture/photo.png", QSize(300, 200), Qt::green));
    // A still picture whose name holds the three letters.
    QVERIFY(writePicture(m_classFolder + "/gif/gifted.png", QSize(40, 30), Qt::blue));
    // Lies one level above the picture folder, exactly where "../secret.png" leads from there.
    QVERIFY(writePicture(m_classFolder + "/secret.png", QSize(50, 50), Qt::red));
}

void TestPicBrowser::wheelZoomsStillPicture()
{
    PicBrowser browser(m_classFolder, QStringLiteral("photo.png"), &m_bubble);
    QVERIFY(browser.isWindow());
    QVERIFY(browser.zoomAllowed());
    QVERIFY(!browser.movie());
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));

    auto *view = browser.findChild<QGraphicsView *>("view");
    QVERIFY(view && view->isVisible());
    QCOMPARE(browser.centralWidget(), view);
    QVERIFY(view->scene());
    const QList<QGraphicsItem *> items = view->scene()->items();
    QCOMPARE(items.size(), 1);
    // The cast is unchecked and relies on the scene's single item being the picture. The pixmap
    // keeps its full size, as zooming changes only the view's transform.
    QCOMPARE(static_cast<QGraphicsPixmapItem *>(items.first())->pixmap().size(), QSize(300, 200));

    for (int notch = 0; notch < 3; ++notch)
        wheel(view->viewport(), 120);
    QVERIFY(qFuzzyCompare(view->transform().m11(), 1.1 * 1.1 * 1.1));
    QVERIFY(qFuzzyCompare(view->transform().m22(), 1.1 * 1.1 * 1.1));

    // A notch back multiplies by 0.9 and does not undo a notch forward: 1.331 becomes 1.1979, not
    // 1.21.
    wheel(view->viewport(), -120);
    QVERIFY(qFuzzyCompare(view->transform().m11(), 1.1 * 1.1 * 1.1 * 0.9));

    // A wheel without vertical movement does nothing.
    wheel(view->viewport(), 0);
    QVERIFY(qFuzzyCompare(view->transform().m11(), 1.1 * 1.1 * 1.1 * 0.9));
}

void TestPicBrowser::gifInNameOpensAnimation()
{
    PicBrowser browser(m_classFolder, QStringLiteral("gifted.png"), &m_bubble);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));

    QVERIFY(!browser.zoomAllowed());
    QVERIFY(browser.movie());
    // Comparing QFileInfo objects compares the files meant, not the spelling of their paths.
    QCOMPARE(QFileInfo(browser.movie()->fileName()),
             QFileInfo(m_classFolder + QStringLiteral("/gif/gifted.png")));
    QVERIFY(browser.movie()->isValid());
    auto *label = browser.findChild<QLabel *>("label");
    auto *view = browser.findChild<QGraphicsView *>("view");
    QVERIFY(label->isVisible());
    QVERIFY(!view->isVisible());
    QCOMPARE(label->movie(), browser.movie());

    wheel(label, 120);
    wheel(view->viewport(), 120);
    QVERIFY(qFuzzyCompare(view->transform().m11(), 1.0));
}

void TestPicBrowser::animationKeepsItsShape()
{
    // 16:9 and larger than the window: shrunk in its own shape, on the screen.
    QVERIFY(writePicture(m_classFolder + "/gif/gif_wide.png", QSize(1600, 900), Qt::green));
    PicBrowser browser(m_classFolder, QStringLiteral("gif_wide.png"), &m_bubble);
    const QSize shown = browser.size();
    // Exact 16:9 makes both products equal, as 800 x 450 gives 7200 and 7200. The slack of 16
    // allows one pixel of rounding in the height: 451 still passes, 452 does not.
    QVERIFY2(qAbs(shown.width() * 9 - shown.height() * 16) <= 16,
             qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
    QVERIFY(shown.width() <= 800);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(browser.geometry()));
}

void TestPicBrowser::leaving_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("byWindowSystem");
    QTest::addColumn<int>("code");

    QTest::newRow("Escape in animation mode") << "gifted.png" << false << 1100;
    QTest::newRow("Escape on a picture") << "photo.png" << false << 1100;
    QTest::newRow("closed by the window system") << "gifted.png" << true << 1101;
}

void TestPicBrowser::leaving()
{
    QFETCH(QString, fileName);
    QFETCH(bool, byWindowSystem);
    QFETCH(int, code);

    auto *browser = new PicBrowser(m_classFolder, fileName, &m_bubble);
    // Turns null when the movie is destroyed, so it can still be asked after the browser is gone.
    // For a still picture it is null from the start.
    QPointer<QMovie> movie = browser->movie();
    QSignalSpy closed(browser, &PicBrowser::signal_pic_close);
    browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser));

    // A key press goes to whatever holds the focus, as from a real keyboard, so Escape has to work
    // from a child widget too.
    if (byWindowSystem)
        browser->close();
    else
        QTest::keyClick(browser->focusWidget() ? browser->focusWidget() : browser,
                        Qt::Key_Escape);

    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), code);
    QVERIFY(browser->isHidden());
    // On this way out the movie must be gone as soon as close() returns, before the browser itself
    // is deleted.
    if (byWindowSystem)
        QVERIFY(!browser->movie() && !movie);

    // The opener destroys it; the parentless movie goes with it.
    delete browser;
    QVERIFY(!movie);
}

void TestPicBrowser::nameLeavingFolderShowsNothing()
{
    PicBrowser browser(m_classFolder, QStringLiteral("../secret.png"), &m_bubble);
    auto *view = browser.findChild<QGraphicsView *>("view");
    const QList<QGraphicsItem *> items = view->scene()->items();
    // A refused name still leaves one item in the scene; the refusal shows as its null pixmap.
    QCOMPARE(items.size(), 1);
    QVERIFY(static_cast<QGraphicsPixmapItem *>(items.first())->pixmap().isNull());
}

VERODESK_TEST_MAIN(TestPicBrowser)
#include "tst_picbrowser.moc"
