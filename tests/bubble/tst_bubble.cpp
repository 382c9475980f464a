/*
 * Builds single lesson bubbles from raw item text and checks their size, their position and the
 * windows they open. The pictures are written once for the whole run; init() then gives each test
 * a fresh visible host, and make() puts a bubble into it. Expected positions go through the lesson
 * scale, so they follow the screen width, while the picture size tests know the results for 1920
 * and 1280 only and skip elsewhere. A picture browser or quiz window makes the host deaf to the
 * mouse while it is open, and the tests follow that flag through closing, replacing and deleting.
 */
#include "LessonFixture.h"
#include "TestSupport.h"

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "bubble/DocumentPictures.h"
#include "bubble/Frame_Bubble.h"
#include "bubble/Frame_PicBubble.h"
#include "bubble/Learning_QAWindow.h"
#include "bubble/Tool_PicBrowser.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>

namespace
{

// Two-frame 200 x 100 animation.
const char kAnimation[] =
    "R0lGODlhyABkAPAAAP8AAAAAACH5BAAAAAAAIf8LTkVUU0NBUEUyLjADAQAAACwAAAAAyABkAAACroSPqcvtD6OctNqLs9"
    "68+w+G"
    "4kiW5omm6sq27gvH8kzX9o3n+s73/"
    "g8MCofEovGITCqXzKbzCY1Kp9Sq9YrNarfcrvcLDovH5LL5jE6r1+y2+w2Py+f0uv2Oz+v3"
    "/L7/"
    "DxgoOEhYaHiImKi4yNjo+AgZKTlJWWl5iZmpucnZ6fkJGio6SlpqeoqaqrrK2ur6ChsrO0tba3uLm6u7y9vr+"
    "wscLDxMXGx8"
    "jJysvIxWAAAh+QQAAAAAACwAAAAAyABkAIAAAP8AAAACroSPqcvtD6OctNqLs968+w+G4kiW5omm6sq27gvH8kzX9o3n+"
    "s73/g8M"
    "CofEovGITCqXzKbzCY1Kp9Sq9YrNarfcrvcLDovH5LL5jE6r1+y2+w2Py+f0uv2Oz+v3/L7/"
    "DxgoOEhYaHiImKi4yNjo+AgZKTlJ"
    "WWl5iZmpucnZ6fkJGio6SlpqeoqaqrrK2ur6ChsrO0tba3uLm6u7y9vr+wscLDxMXGx8jJysvIxWAAA7";

int screenWidth()
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

// A design length inside a bubble on this screen: 120 x 70 is where the
// content starts at 1920 x 1080, and everything scales with the bubble's width.
int scaled(int design)
{
    // useLessonScale() has to come before fx is read. The product is cut, not rounded: with a
    // factor of 0.8 a design length of 21 is 16.8 and gives 16.
    API_MyAPI api;
    api.useLessonScale();
    return int(float(design) * api.fx);
}

QPoint contentOrigin()
{
    // Each length is cut on its own, as scaling the sum gives other pixels: at 0.8 the x is 16 +
    // 64 - 1 + 16 = 95, while 120 * 0.8 is 96. The - 1 matches QRect's inclusive right and bottom
    // edges, so the content is placed from the avatar's last column and row.
    return QPoint(scaled(20) + scaled(80) - 1 + scaled(21), scaled(80) - 1 - scaled(9));
}

int besideContent()
{
    // The height a bubble has on top of its content. At the design size that is 90: 70 above the
    // content and 20 below.
    return scaled(80) + scaled(10);
}

struct Picture {
    int position;
    QTextImageFormat format;
};

QList<Picture> picturesOf(const QTextDocument *document)
{
    QList<Picture> pictures;
    // An image sits in the text as a character with an image format, so the fragments of every
    // block are searched.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << Picture{it.fragment().position(), it.fragment().charFormat().toImageFormat()};
    return pictures;
}

// The width the layout gives the picture at position.
qreal drawnWidth(QTextDocument *document, int position)
{
    const QTextBlock block = document->findBlock(position);
    // Line layouts count from the start of their block, so the document position is converted
    // first.
    const int inBlock = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(inBlock);
    // The picture takes up one character, and the distance between the cursor before it and after
    // it is its laid-out width. The line is looked up by position because a picture after a line
    // break is not on the first line.
    return line.cursorToX(inBlock + 1) - line.cursorToX(inBlock);
}

} // namespace

class TestBubble : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureSize_data();
    void pictureSize();
    void avatarAndEmptyKinds_data();
    void avatarAndEmptyKinds();
    void textBubble();
    void textBubblePictures_data();
    void textBubblePictures();
    void codeBubble();
    void hoverShowsPlayButton();
    void secondBrowserReplacesFirst();
    void reviewButtonReopensQuiz();
    void reviewQuizGoesWithItsBubble();

private:
    Bubble *make(const QString &item);

    QString m_folder;
    // Passed to each bubble; it is also the widget that stops taking mouse events while a bubble's
    // window is open.
    QWidget *m_host = nullptr;
};

void TestBubble::initTestCase()
{
    API_MyDataPool::language_G = QStringLiteral("en");
    m_folder = LessonFixture::textFolder("python", "Basics") + QStringLiteral("/Pictures");
    // limit.png is exactly as wide as the 580 pixels allowed at 1920 and under.png one less,
    // though at 1280 both are too wide.
    const QList<QPair<QString, QSize>> pictures{{"wide.png", {1000, 500}},
                                                {"small.png", {400, 300}},
                                                {"limit.png", {580, 100}},
                                                {"under.png", {579, 200}}};
    // A bubble is given the parent folder; the files lie below it in a folder named after the
    // item's tag, picture or gif.
    QDir().mkpath(m_folder + "/picture");
    for (const auto &picture : pictures) {
        QImage image(picture.second, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(m_folder + "/picture/" + picture.first));
    }
    // A real file one level above the picture folder: the row that names it with ../ would prove
    // nothing if the file did not exist.
    QVERIFY(QImage(QSize(50, 50), QImage::Format_RGB32).save(m_folder + "/outside.png"));
    QVERIFY(TestSupport::writeFile(m_folder + "/gif/anim.gif",
                                   QByteArray::fromBase64(QByteArray(kAnimation))));
}

void TestBubble::init()
{
    m_host = new QWidget;
    m_host->resize(900, 700);
    m_host->show();
    // A child counts as visible only when its parents are, so the isVisible() checks need a host
    // that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestBubble::cleanup()
{
    delete m_host;
    m_host = nullptr;
}

Bubble *TestBubble::make(const QString &item)
{
    auto *bubble = new Bubble(m_folder, item, m_host);
    // Only the width changes; the height is the one the bubble worked out itself, which the tests
    // compare.
    bubble->resize(800, bubble->height());
    bubble->show();
    return bubble;
}

void TestBubble::pictureSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("at1920");
    QTest::addColumn<QSize>("at1280");

    // At 1280 the lesson keeps 600 of its 750 design units: the limit is 464.
    QTest::newRow("wide") << "wide.png" << QSize(580, 290) << QSize(464, 232);
    QTest::newRow("small keeps its size") << "small.png" << QSize(400, 300) << QSize(400, 300);
    QTest::newRow("as wide as the limit") << "limit.png" << QSize(580, 100) << QSize(464, 80);
    // 200 * 464 / 579 is 160.3, so the height becomes 160.
    QTest::newRow("one pixel narrower") << "under.png" << QSize(579, 200) << QSize(464, 160);
    // A picture that cannot be shown has no size, and its bubble is only as high as
    // besideContent().
    QTest::newRow("missing") << "none.png" << QSize(0, 0) << QSize(0, 0);
    QTest::newRow("leaves its folder") << "../outside.png" << QSize(0, 0) << QSize(0, 0);
}

void TestBubble::pictureSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, at1920);
    QFETCH(QSize, at1280);

    if (screenWidth() != 1920 && screenWidth() != 1280)
        QSKIP("needs a screen 1920 or 1280 pixels wide");
    const QSize expected = screenWidth() == 1920 ? at1920 : at1280;
    QCOMPARE(PicBubble::maximumWidthFor(screenWidth()), screenWidth() == 1920 ? 580 : 464);

    Bubble *bubble = make(QStringLiteral("<*picture\r\n") + name);
    QCOMPARE(bubble->kind(), BubbleKind::Picture);
    QVERIFY(bubble->picture());
    QCOMPARE(bubble->picture()->size(), expected);
    QCOMPARE(bubble->picture()->pos(), contentOrigin());
    QCOMPARE(bubble->contentRect(), QRect(contentOrigin(), expected));
    QCOMPARE(bubble->height(), expected.height() + besideContent());
    QCOMPARE(bubble->picture()->toolTip(), QStringLiteral("Double-click to see the large picture"));
    QVERIFY(!bubble->overlayButton()->isVisible());
}

void TestBubble::avatarAndEmptyKinds_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("kind");
    QTest::newRow("video") << "<*video\r\nclip.mp4" << int(BubbleKind::Video);
    QTest::newRow("unknown tag") << "<*sound\r\nbeep" << int(BubbleKind::None);
}

void TestBubble::avatarAndEmptyKinds()
{
    QFETCH(QString, item);
    QFETCH(int, kind);

    Bubble *bubble = make(item);
    QCOMPARE(int(bubble->kind()), kind);
    QVERIFY(!bubble->contentWidget());
    // The same height whatever the screen; only the avatar is scaled here.
    QCOMPARE(bubble->height(), 228);
    // Not the same as a default QRect, which has width and height 0: here both are -1.
    QCOMPARE(bubble->contentRect(), QRect(0, 0, -1, -1));

    const QList<QLabel *> labels = bubble->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->geometry(), QRect(scaled(20), 0, scaled(80), scaled(80)));
    QVERIFY(!labels.first()->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(labels.first()->pixmap(Qt::ReturnByValue).size(), QSize(scaled(80), scaled(80)));
}

void TestBubble::textBubble()
{
    API_MyAPI api;
    api.useLessonScale();
    Bubble *bubble = make(LessonFixture::textItem("Hello\r\nWorld"));
    QCOMPARE(bubble->kind(), BubbleKind::Text);
    auto *edit = qobject_cast<QTextEdit *>(bubble->contentWidget());
    QVERIFY(edit);
    QCOMPARE(edit->width(), int(580 * api.fx));
    QCOMPARE(edit->pos(), contentOrigin());
    QCOMPARE(edit->toPlainText(), QStringLiteral("Hello\nWorld"));
    QCOMPARE(bubble->height(), edit->height() + besideContent());
    QCOMPARE(bubble->contentRect(), edit->geometry());
    QCOMPARE(edit->frameShape(), QFrame::NoFrame);
}

void TestBubble::textBubblePictures_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QSize>("asked"); // the size the HTML asks for
    QTest::addColumn<bool>("narrowedAt1920");
    QTest::addColumn<bool>("narrowedAt1280");
    QTest::newRow("wider than the bubble")
        << "A wide one:<br><img src=\"wide.png\">" << QSize(1000, 500) << true << true;
    // 500 lies between the two limits, 464 and 580, so the outcome depends on the screen.
    QTest::newRow("fits at 1920 only")
        << "<img src=\"small.png\" width=\"500\" height=\"375\">" << QSize(500, 375) << false << true;
    // One attribute leaves the other side to the file's shape: 1000 x 500 at width 300 gives 150.
    QTest::newRow("width attribute that fits")
        << "<img src=\"wide.png\" width=\"300\">" << QSize(300, 150) << false << false;
    // Height 600 for a 400 x 300 file asks for a width of 800, too wide although no width is
    // named.
    QTest::newRow("height attribute too wide")
        << "<img src=\"small.png\" height=\"600\">" << QSize(800, 600) << true << true;
    // Here the shape to keep is the 10:1 asked for, not the 2:1 of the file.
    QTest::newRow("both attributes too wide")
        << "<img src=\"wide.png\" width=\"900\" height=\"90\">" << QSize(900, 90) << true << true;
}

void TestBubble::textBubblePictures()
{
    QFETCH(QString, html);
    QFETCH(QSize, asked);
    QFETCH(bool, narrowedAt1920);
    QFETCH(bool, narrowedAt1280);
    if (screenWidth() != 1920 && screenWidth() != 1280)
        QSKIP("needs a screen 1920 or 1280 pixels wide");
    const bool narrowed = screenWidth() == 1920 ? narrowedAt1920 : narrowedAt1280;
    Bubble *bubble = make(LessonFixture::textItem(html));
    auto *edit = qobject_cast<QTextEdit *>(bubble->contentWidget());
    QVERIFY(edit);
    QTextDocument *document = edit->document();
    // The document keeps its margin on both sides, so a picture has less room than the edit is
    // wide.
    const qreal room = edit->width() - 2 * document->documentMargin();
    const QList<Picture> pictures = picturesOf(document);
    QCOMPARE(pictures.size(), 1);
    const QTextImageFormat format = pictures.first().format;
    const qreal drawn = drawnWidth(document, pictures.first().position);

    QVERIFY2(drawn <= room, qPrintable(QStringLiteral("%1 > %2").arg(drawn).arg(room)));
    if (narrowed) {
        // As wide as the bubble allows, in its own shape.
        QVERIFY2(drawn >= room - 2, qPrintable(QStringLiteral("%1 < %2").arg(drawn).arg(room)));
        QVERIFY(format.width() < asked.width());
        // Cross-multiplied to compare shapes without dividing; the allowed difference of one asked
        // width equals one pixel of height. For 900 x 90 narrowed to 572 x 57: 572 * 90 - 57 * 900
        // = 180, within 900.
        QVERIFY2(qAbs(format.width() * asked.height() - format.height() * asked.width()) <= asked.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(format.width()).arg(format.height())));
    } else {
        // Left exactly as the HTML has it.
        QCOMPARE(format.hasProperty(QTextFormat::ImageWidth), html.contains("width="));
        QCOMPARE(format.hasProperty(QTextFormat::ImageHeight), html.contains("height="));
        if (format.hasProperty(QTextFormat::ImageWidth))
            QCOMPARE(format.width(), qreal(asked.width()));
        QCOMPARE(DocumentPictures::shownSize(document, format).toSize(), asked);
    }
    // Nothing of the text is drawn right of the bubble either.
    QVERIFY2(document->idealWidth() <= edit->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(document->idealWidth()).arg(edit->viewport()->width())));
    QCOMPARE(edit->horizontalScrollBar()->maximum(), 0);
}

void TestBubble::codeBubble()
{
    Bubble *bubble = make(QStringLiteral("<*code\r\nfor i in range(3):\r\n    print(i)"));
    QCOMPARE(bubble->kind(), BubbleKind::Code);
    auto *code = qobject_cast<QTextBrowser *>(bubble->contentWidget());
    QVERIFY(code);
    QCOMPARE(code->toPlainText(), QStringLiteral("for i in range(3):\n    print(i)"));
    QCOMPARE(code->font().family(), QStringLiteral("Source code pro"));
    // At most its design size, and small enough for a line of 50 characters.
    QVERIFY(code->font().pointSizeF() <= 20.0);
    QVERIFY(code->font().pointSizeF() >= 5.0);
    const int room = code->width() - 2 * int(code->document()->documentMargin());
    // Measured with the font the system really resolved, which may be a substitute for the named
    // one.
    QVERIFY2(QFontMetricsF(code->font()).horizontalAdvance(QString(50, QLatin1Char('M'))) <= room,
             qPrintable(QString::number(room) + QLatin1Char(' ') + code->font().toString() + QLatin1Char(' ')
                        + QString::number(QFontMetricsF(code->font()).horizontalAdvance(QString(50, QLatin1Char('M'))))));
    QCOMPARE(code->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(code->isReadOnly());
    QCOMPARE(bubble->height(), code->height() + besideContent());
    // The arrows the scroll bar style names are among our pictures.
    for (int i = 1; i <= 4; ++i) {
        const QString arrow = QStringLiteral(":/images/a/%1.png").arg(i);
        // Naming an arrow is not enough: a path without a resource loads as a null pixmap.
        QVERIFY2(code->styleSheet().contains(arrow), qPrintable(arrow));
        QVERIFY2(!QPixmap(arrow).isNull(), qPrintable(arrow));
    }
}

void TestBubble::hoverShowsPlayButton()
{
    Bubble *bubble = make(QStringLiteral("<*gif\r\nanim.gif"));
    QCOMPARE(bubble->kind(), BubbleKind::Gif);
    PicBubble *picture = bubble->picture();
    QCOMPARE(picture->size(), QSize(200, 100));
    QVERIFY(picture->toolTip().isEmpty());
    QPushButton *play = bubble->overlayButton();
    QVERIFY(play);
    QVERIFY(!play->isVisible());
    QVERIFY(play->styleSheet().contains(":/UI/learning/play.png"));
    QCOMPARE(play->x(), picture->width() / 2 - play->width() / 2);
    QCOMPARE(play->y(), picture->height() / 2 - play->height() / 2);

    // Parks the pointer outside the picture first, so that the next move enters it.
    QTest::mouseMove(m_host, QPoint(5, 5));
    QTest::mouseMove(picture, QPoint(10, 10));
    QTRY_VERIFY(play->isVisible());
    QTest::mouseMove(m_host, QPoint(5, 5));
    QTRY_VERIFY(!play->isVisible());

    QTest::mouseMove(picture, QPoint(10, 10));
    QTRY_VERIFY(play->isVisible());
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(bubble->picBrowser());
    // An animation opens without zoom; a still picture allows it.
    QVERIFY(!bubble->picBrowser()->zoomAllowed());
    QVERIFY(bubble->picBrowser()->isVisible());
}

void TestBubble::secondBrowserReplacesFirst()
{
    Bubble *bubble = make(QStringLiteral("<*picture\r\nsmall.png"));
    QTest::mouseDClick(bubble->picture(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A QPointer turns null when its window is deleted, which tells a deleted window from a hidden
    // one.
    QPointer<PicBrowser> first = bubble->picBrowser();
    QVERIFY(first);
    QVERIFY(first->zoomAllowed());
    QVERIFY(m_host->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The replaced browser must be gone at once, before events are processed again.
    bubble->slot_CreatePicBrowserWindow();
    QVERIFY(first.isNull());
    QPointer<PicBrowser> second = bubble->picBrowser();
    QVERIFY(second);
    QCOMPARE(bubble->findChildren<PicBrowser *>().size(), 1);

    // Closed by the window system: kept hidden until the next one.
    second->close();
    // Hidden but not deleted: the bubble still holds it, while the host takes the mouse again.
    QVERIFY(!second->isVisible());
    QVERIFY(!m_host->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(bubble->picBrowser(), second.data());

    bubble->slot_CreatePicBrowserWindow();
    QVERIFY(second.isNull());
    QPointer<PicBrowser> third = bubble->picBrowser();
    // Escape makes the bubble let go at once; the window itself is deleted later, from the event
    // loop.
    QTest::keyClick(third.data(), Qt::Key_Escape);
    QVERIFY(!bubble->picBrowser());
    QVERIFY(!m_host->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTRY_VERIFY(third.isNull());
}

void TestBubble::reviewButtonReopensQuiz()
{
    QString quiz = LessonFixture::quizItem(3);
    // Changes the string in place, so the tag is put in front of the result afterwards.
    API_MyAPI::GetBubbleText(quiz);
    Bubble *bubble = make(QStringLiteral("<*qa") + quiz);
    QCOMPARE(bubble->kind(), BubbleKind::Quiz);
    QPushButton *review = bubble->reviewButton();
    QVERIFY(review);
    // Its label is text, translated with the interface, and fits right of the icon.
    QCOMPARE(review->text(), QStringLiteral("Review Quiz"));
    // The label may take three quarters of the button; the rest is left for the icon.
    QVERIFY(QFontMetrics(review->font()).horizontalAdvance(review->text())
            <= review->width() * 3 / 4);
    // The content rectangle is scaled(10) lower than the button, yet the bubble's height counts
    // the whole button.
    QCOMPARE(bubble->contentRect().height(), review->height() - scaled(10));
    QCOMPARE(bubble->height(), review->height() + besideContent());

    QTest::mouseClick(review, Qt::LeftButton);
    QPointer<QAWindow> first = bubble->quizWindow();
    QVERIFY(first);
    // No parent owns this window, so the bubble has to get rid of it.
    QVERIFY(!first->parent());
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Q3"));
    QCOMPARE(first->answer(), QStringLiteral("B"));
    QVERIFY(m_host->testAttribute(Qt::WA_TransparentForMouseEvents));

    first->close(); // 1111: hidden, kept until the next review
    QVERIFY(!first->isVisible());
    QVERIFY(first);
    QVERIFY(!m_host->testAttribute(Qt::WA_TransparentForMouseEvents));

    QTest::mouseClick(review, Qt::LeftButton);
    QVERIFY(first.isNull());
    QPointer<QAWindow> second = bubble->quizWindow();
    QVERIFY(second);

    QTest::keyClick(second.data(), Qt::Key_Escape); // 1110
    QVERIFY(!bubble->quizWindow());
    QTRY_VERIFY(second.isNull());
}

void TestBubble::reviewQuizGoesWithItsBubble()
{
    QString quiz = LessonFixture::quizItem(4);
    API_MyAPI::GetBubbleText(quiz);
    Bubble *bubble = make(QStringLiteral("<*qa") + quiz);
    bubble->slot_CreateQAWindowFromReviewBtn();
    QPointer<QAWindow> window = bubble->quizWindow();
    QVERIFY(window);
    QVERIFY(m_host->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Deleted directly with the quiz still open: both the window and the host's mouse block must
    // go within the delete, or the host would stay deaf.
    delete bubble;
    QVERIFY(window.isNull());
    QVERIFY(!m_host->testAttribute(Qt::WA_TransparentForMouseEvents));
}

VERODESK_TEST_MAIN(TestBubble)
#include "tst_bubble.moc"
