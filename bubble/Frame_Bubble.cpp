#include "bubble/Frame_Bubble.h"

#include "app/BundledFonts.h"
#include "bubble/CloseCodes.h"
#include "bubble/DocumentPictures.h"
#include "bubble/Frame_PicBubble.h"
#include "bubble/Learning_QAWindow.h"
#include "bubble/Tool_PicBrowser.h"
#include "ui_Frame_Bubble.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>

namespace
{

const char kCodeStyle[] =
    "QTextBrowser{color:rgb(18,192,255);}QScrollBar:horizontal{height:8px;background:rgba(199,246,"
    "255,0);margin:0px,0px,0px,0px;padding-left:5px;padding-right:0px;}QScrollBar::handle:"
    "horizontal{height:8px;background:rgba(136,235,253,100%); border-radius:4px;min-width:20;}"
    "QScrollBar::handle:horizontal:hover{height:8px;background:rgba(71,206,240,100%); border-"
    "radius:4px;min-width:20;}QScrollBar::add-line:horizontal{width:9px;height:8px;border-image:"
    "url(:/images/a/3.png);subcontrol-position:right;}QScrollBar::sub-line:horizontal{width:9px;"
    "height:8px;border-image:url(:/images/a/1.png);subcontrol-position:left;}QScrollBar::add-"
    "line:horizontal:hover{width:9px;height:8px;border-image:url(:/images/a/4.png);subcontrol-"
    "position:right;}QScrollBar::sub-line:horizontal:hover{width:9px;height:8px;border-image:url(:"
    "/images/a/2.png);subcontrol-position:left;}QScrollBar::add-page:horizontal,QScrollBar::sub-"
    "page:horizontal{background:rgba(199,246,255,0%);border-radius:4px;}";

// Design sizes inside a bubble; they scale with fx like the bubble's width.
const int kAvatarSize = 80;
const int kAvatarX = 20;
const int kContentGap = 21;    // avatar's right edge to the content
const int kContentRaise = 9;   // content starts this far above the avatar's bottom
const int kBubblePadding = 10; // white margin painted around the content
const int kCodePoints = 20;
// Code lines up to this many characters fit the bubble without scrolling.
const int kCodeColumns = 50;

} // namespace

Bubble::Bubble(const QString &classFolder, const QString &itemText, QWidget *parent)
    : QWidget(parent), ui(new Ui::Bubble), m_classFolder(classFolder), m_itemText(itemText)
{
    ui->setupUi(this);
    api.useLessonScale();
    setFont(api.designFont(API_MyDataPool::catalog_font, 20));

    // Relative image sources of text and quiz HTML are found in the picture folder.
    QDir::setCurrent(m_classFolder + QStringLiteral("/picture/"));

    const QString robot = QStringLiteral(":/UI/account/robot.png");
    const QString avatarPath =
        QFile::exists(robot) ? robot : QStringLiteral(":/source/avatar_default.jpg");
    m_avatar = new QLabel(this);
    const int avatarSize = scaled(kAvatarSize);
    m_avatar->setPixmap(
        QPixmap(avatarPath)
            .scaled(avatarSize, avatarSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    m_avatar->setFixedSize(avatarSize, avatarSize);
    m_avatar->move(scaled(kAvatarX), 0);

    m_kind = API_MyAPI::GetBubbleText(m_itemText);
    switch (m_kind) {
    case BubbleKind::Text:
        buildText();
        break;
    case BubbleKind::Code:
        buildCode();
        break;
    case BubbleKind::Quiz:
        buildQuiz();
        break;
    case BubbleKind::Picture:
    case BubbleKind::Gif:
        buildPicture();
        break;
    default:
        break;
    }
}

Bubble::~Bubble()
{
    // The stream must not stay deaf when a bubble goes with a window still open.
    if ((m_picBrowser && m_picBrowser->isVisible()) || (m_quizWindow && m_quizWindow->isVisible()))
        setHolderIgnoresMouse(false);
    // A review quiz window has no parent; it goes with the bubble that opened it.
    delete m_quizWindow.data();
}

PicBrowser *Bubble::picBrowser() const
{
    return m_picBrowser.data();
}

QAWindow *Bubble::quizWindow() const
{
    return m_quizWindow.data();
}

void Bubble::buildText()
{
    auto *edit = new QTextEdit(this);
    edit->insertHtml(m_itemText);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setFixedWidth(int(580 * api.fx));
    // A picture wider than the bubble would run out of it on a small screen.
    DocumentPictures::fitToWidth(edit->document(),
                                 edit->width() - 2 * edit->document()->documentMargin());
    // Text wraps and pictures fit, so a scroll bar across would only be left
    // over from a layout at the widget's first, smaller size.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As tall as its text: a scroll bar would only narrow it.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->document()->setTextWidth(qMin(textWidth(edit->toPlainText()), edit->width()));
    edit->setFixedHeight(int(edit->document()->size().height()) + 5);
    placeContent(edit);
}

void Bubble::buildCode()
{
    auto *code = new QTextBrowser(this);
    code->setFixedWidth(int(580 * api.fx));
    code->setStyleSheet(QString::fromLatin1(kCodeStyle));
    fitCodeFont(code, code->width() - 2 * int(code->document()->documentMargin()));
    code->setText(m_itemText);
    // Longer lines scroll inside the bubble.
    code->setLineWrapMode(QTextEdit::NoWrap);
    code->setFrameShape(QFrame::NoFrame);
    code->document()->setTextWidth(qMin(textWidth(code->toPlainText()), code->width()));
    code->setFixedHeight(int(code->document()->size().height()) + 20);
    placeContent(code);
}

void Bubble::buildQuiz()
{
    m_reviewButton = new QPushButton(this);
    const QString replay = QStringLiteral(":/UI/classPage/replaybtn.png");
    api.btnStyleSheet(m_reviewButton, 0, 0, replay, replay, replay);
    // The label is text, so it follows the interface's language; it stands
    // right of the picture's icon (60 of 240 units).
    m_reviewButton->setText(tr("Review Quiz"));
    m_reviewButton->setFont(api.designFont(API_MyDataPool::g_fontName, 16, QFont::Bold));
    m_reviewButton->setStyleSheet(m_reviewButton->styleSheet()
                                  + QStringLiteral("QPushButton{padding-left:%1px;color:white;}")
                                        .arg(m_reviewButton->width() / 4));
    connect(m_reviewButton, &QPushButton::clicked, this, &Bubble::slot_CreateQAWindowFromReviewBtn);
    m_reviewButton->show();
    placeContent(m_reviewButton);
    // The painted bubble is a little shorter than the button.
    m_contentH = m_reviewButton->height() - scaled(kBubblePadding);
}

void Bubble::buildPicture()
{
    m_picture = new PicBubble(this);
    connect(m_picture, &PicBubble::signal_mouseDoubleClick, this,
            &Bubble::slot_CreatePicBrowserWindow);
    m_picture->setPic(m_kind, m_classFolder, m_itemText);
    m_picture->show();
    placeContent(m_picture);

    m_picture->setAttribute(Qt::WA_Hover, true);
    m_picture->installEventFilter(this);
    m_overlay = new QPushButton(m_picture);
    m_overlay->setFlat(true);
    connect(m_overlay, &QPushButton::clicked, this, &Bubble::slot_CreatePicBrowserWindow);
    m_overlay->hide();

    if (m_kind == BubbleKind::Picture) {
        m_picture->setToolTip(tr("Double-click to see the large picture"));
    } else {
        const QString play = QStringLiteral(":/UI/learning/play.png");
        api.btnStyleSheet(m_overlay, 0, 0, play, play, play);
        m_overlay->move(m_picture->width() / 2 - m_overlay->width() / 2,
                        m_picture->height() / 2 - m_overlay->height() / 2);
    }
}

void Bubble::placeContent(QWidget *content)
{
    const QRect avatar = m_avatar->geometry();
    content->move(avatar.right() + scaled(kContentGap), avatar.bottom() - scaled(kContentRaise));
    m_content = content;
    m_contentX = content->x();
    m_contentY = content->y();
    m_contentW = content->width();
    m_contentH = content->height();
    setFixedHeight(content->height() + m_avatar->height() + scaled(kBubblePadding));
}

int Bubble::textWidth(const QString &text) const
{
    // The widest line; one that reached the screen's cap fills the bubble.
    const int widest = api.GetStringMaxWidth(text);
    return widest >= api.GetAdaptionSize(580, 0).width() ? scaled(580) : widest;
}

int Bubble::scaled(int design) const
{
    return int(float(design) * api.fx);
}

void Bubble::fitCodeFont(QWidget *code, int room) const
{
    // Where the family is missing, still a fixed-width face.
    QFont font = BundledFonts::codeFont(kCodePoints);
    // Shrunk until a line of the usual length fits the room, measured with
    // the font as the widget resolves it.
    const QString line(kCodeColumns, QLatin1Char('M'));
    code->setFont(font);
    while (font.pointSizeF() > 1.0
           && QFontMetricsF(code->font()).horizontalAdvance(line) > room) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        code->setFont(font);
    }
}

void Bubble::setHolderIgnoresMouse(bool ignore)
{
    if (QWidget *holder = parentWidget())
        holder->setAttribute(Qt::WA_TransparentForMouseEvents, ignore);
}

bool Bubble::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && m_overlay) {
        if (event->type() == QEvent::HoverEnter) {
            m_overlay->show();
            return true;
        }
        if (event->type() == QEvent::HoverLeave)
            m_overlay->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void Bubble::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    const int pad = scaled(kBubblePadding);
    painter.drawRoundedRect(m_contentX - pad, m_contentY - pad, m_contentW + 2 * pad,
                            m_contentH + 2 * pad, pad, pad);
}

void Bubble::slot_CreatePicBrowserWindow()
{
    setHolderIgnoresMouse(true);
    if (m_picBrowser) {
        delete m_picBrowser.data();
        qDebug() << "已删除上一个图片查看器窗口资源，释放内存";
    }
    m_picBrowser = new PicBrowser(m_classFolder, m_itemText, this);
    connect(m_picBrowser.data(), &PicBrowser::signal_pic_close, this,
            &Bubble::slot_PIC_and_QA_close);
    m_picBrowser->show();
    qDebug() << "创建新的图片查看器窗口";
}

void Bubble::slot_CreateQAWindowFromReviewBtn()
{
    if (m_quizWindow) {
        delete m_quizWindow.data();
        qDebug() << "已删除上一个问答窗口资源，释放内存。";
    }
    // Review only: the submission is not connected, so no progress is recorded.
    m_quizWindow = new QAWindow(m_classFolder, m_itemText, nullptr);
    connect(m_quizWindow.data(), &QAWindow::signal_close, this, &Bubble::slot_PIC_and_QA_close);
    m_quizWindow->show();
    qDebug() << "创建新的问答窗口";
    setHolderIgnoresMouse(true);
}

void Bubble::slot_PIC_and_QA_close(const int &closeCode)
{
    qDebug() << "closeCode = " << closeCode;
    setHolderIgnoresMouse(false);
    // The report comes from inside the closing window's own handler.
    if (closeCode == CloseCode::kPictureExit) {
        if (m_picBrowser)
            m_picBrowser->deleteLater();
        m_picBrowser = nullptr;
        qDebug() << "退出图片查看器窗口，删除资源，释放内存";
    } else if (closeCode == CloseCode::kQuizLeft) {
        if (m_quizWindow)
            m_quizWindow->deleteLater();
        m_quizWindow = nullptr;
        qDebug() << "退出问答窗口，删除资源，释放内存";
    } else {
        qDebug() << "资源将在下一次新建时释放。";
    }
}
