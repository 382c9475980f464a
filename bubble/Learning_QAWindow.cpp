/*
 * Builds a quiz as rows of a vertically scrolling list and takes the learner from choosing an
 * option to reading the result. The constructor parses the quiz text into m_description, m_answer,
 * m_analysis and m_optionCount first, because buildRows lays out the rows from them. m_answered
 * stays -1 until a submit with a checked option is accepted; from then on the same button and the
 * Return key leave the window. Movies run beside this and feed their frames into the question's
 * document. Both ways out hide the window before they emit signal_close, each with its own code.
 */
#include "bubble/Learning_QAWindow.h"

#include "app/FocusRing.h"
#include "ui_Learning_QAWindow.h"

#include "app/API_myclicktime.h"
#include "app/PageBackground.h"
#include "app/WindowDragger.h"
#include "bubble/LessonMarkup.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QAbstractButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Scaled by fx with a floor of 8 in makeBrowser: at fx 0.25 the product is 4, so 8 is used.
const int kTextMargin = 16;
const int kOptionLetterPixels = 20;

const char kBrowserStyle[] = "QTextBrowser{border-radius:10px;background-color: rgb(255,255,255);}";
// The QWidget selector also matches the children of the panel, so the options and the submit
// button get the white rounded look unless their own sheet overrides it.
const char kPanelStyle[] = "QWidget{border-radius:10px;background-color: rgb(255,255,255);}";
const char kOptionStyle[] = "QRadioButton::indicator{width:25px;height:25px;}";
const char kOptionCorrectStyle[] =
    "QRadioButton::indicator{width:25px;height:25px;}QRadioButton::indicator:checked "
    "{image:url(:/UI/classPage/option_correct.png);}";
const char kOptionErrorStyle[] =
    "QRadioButton::indicator{width:25px;height:25px;}QRadioButton::indicator:checked "
    "{image:url(:/UI/classPage/option_error.png);}";
// QString::arg fills the lowest marker wherever it occurs, so the arguments must come in the order
// font size, radius, width, height, and the single radius value serves all three rules that use
// %2.
const char kSubmitStyle[] =
    "QPushButton{font-size:%1px;color:rgba(255,255,255,1);border-radius:%2px;background:rgba(19,"
    "186,255,1);width:%3px;height:%4px;}                  QPushButton:hover{border-radius:%2px;"
    "background:rgb(19,186,255);}                  QPushButton:pressed{border-radius:%2px;"
    "background:rgb(19,186,255);}                  QPushButton:border:none;";

} // namespace

QAWindow::QAWindow(const QString &classFolder, const QString &quizText, QWidget *parent)
    : QWidget(parent), ui(new Ui::QAWindow), m_classFolder(classFolder)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_clickGuard = new clickTime(this);
    new WindowDragger(this);

    setUpWindow();

    setFont(API_MyDataPool::global_font_size_G);
    ui->QAList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->QAList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->QAList->setViewMode(QListView::ListMode);
    ui->QAList->setFlow(QListView::TopToBottom);
    ui->QAList->setSpacing(10);
    ui->QAList->set_QAList_UI();

    // Relative image sources and the animations of the question live here.
    QDir::setCurrent(m_classFolder + QStringLiteral("/picture/"));

    // Both parsing calls must precede buildRows. The return value of GetOptionCount can be dropped
    // here because the call also stores the count.
    GetUsefulContent(quizText);
    setWindowTitle(tr("Q%1").arg(GetQuestionID(quizText)));
    GetOptionCount(quizText);

    buildRows();
}

// Defined here and not in the header because QScopedPointer needs the complete Ui::QAWindow type
// to delete it.
QAWindow::~QAWindow() = default;

void QAWindow::setUpWindow()
{
    // Comes before fx and fy are read for the window size, the background and later the rows.
    m_api.useLessonScale();
    // The cast drops fractions: with fx and fy at 0.5 the window is 375 by 500 pixels.
    setFixedSize(int(750 * m_api.fx), int(1000 * m_api.fy));
    API_MyAPI::msleep(100);
    // Where the lesson window it replaces stands.
    move(m_api.dataPool.screenWidth() - width(),
         qMax(0, qMin(50, m_api.dataPool.screenHeight() - height())));
    m_api.btnStyleSheet(ui->btn_back, 0, 0, QStringLiteral(":/UI/select/back.png"),
                        QStringLiteral(":/UI/select/back_hover.png"),
                        QStringLiteral(":/UI/select/back.png"));
    ui->btn_back->setAccessibleName(tr("Back"));

    m_background = PageBackground::picture(m_api.fx, m_api.fy);
}

void QAWindow::GetUsefulContent(const QString &quizText)
{
    LessonMarkup::parseQuizSections(quizText, API_MyDataPool::g_fontName, m_description, m_answer,
                                    m_analysis);
}

quint8 QAWindow::GetQuestionID(QString quizText)
{
    return LessonMarkup::questionId(quizText);
}

quint8 QAWindow::GetOptionCount(QString quizText)
{
    m_optionCount = LessonMarkup::optionCount(quizText);
    return m_optionCount;
}

QStringList QAWindow::GetGIFList() const
{
    const QStringList names = LessonMarkup::gifNames(m_description);
    qDebug() << "找到" << names.size() << "张GIF";
    qDebug() << "分别是" << names;
    return names;
}

// Returns a view whose document is laid out but whose height is not yet fixed; the callers read
// the document size, fix the height and then hand the view to addRow.
QTextBrowser *QAWindow::makeBrowser(const QString &html)
{
    auto *browser = new QTextBrowser(this);
    // The views get the height of their document, so the surrounding list does the scrolling.
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setFont(API_MyDataPool::global_font_size_G);
    // Clear of the rounded corners of the white box.
    browser->document()->setDocumentMargin(qMax(8, int(kTextMargin * m_api.fx)));
    browser->insertHtml(html);
    browser->setStyleSheet(QString::fromLatin1(kBrowserStyle));
    // Without this, a click on an anchor in the lesson text would make the browser load the target
    // in place of the quiz.
    browser->setOpenLinks(false);
    browser->document()->adjustSize();
    return browser;
}

void QAWindow::addRow(QWidget *widget)
{
    auto *row = new QListWidgetItem;
    row->setFlags(row->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    // The size is read once, so a widget must have its final height before it is added; the row
    // does not follow later changes.
    row->setSizeHint(widget->size());
    ui->QAList->addItem(row);
    // The item has to be in the list already, and from here the list owns the widget.
    ui->QAList->setItemWidget(row, widget);
}

void QAWindow::buildRows()
{
    m_questionView = makeBrowser(m_description);
    m_questionView->setFixedHeight(int(m_questionView->document()->size().height()) + 10);

    // Started only after m_questionView exists, since SubAnimate drops frames while it is null.
    const QStringList animations = GetGIFList();
    for (const QString &name : animations)
        startAnimation(name);

    addRow(m_questionView);

    m_answerPanel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(m_answerPanel);
    auto *optionRow = new QHBoxLayout;
    optionRow->setSpacing(int(50 * m_api.fx));
    optionRow->setContentsMargins(int(150 * m_api.fx), int(10 * m_api.fx), int(100 * m_api.fx),
                                  int(10 * m_api.fx));
    m_optionGroup = new QButtonGroup(this);
    m_optionGroup->setExclusive(true);
    // A count of 3 gives the buttons A, B and C; their texts are later compared with the answer.
    const QStringList labels = LessonMarkup::optionLabels(m_optionCount);
    for (const QString &label : labels) {
        auto *option = new QRadioButton(label, m_answerPanel);
        option->setStyleSheet(QString::fromLatin1(kOptionStyle));
        option->setMinimumSize(API_MyAPI::kTouchMinimum, API_MyAPI::kTouchMinimum);
        option->setFocusPolicy(Qt::StrongFocus);
        FocusRing::attach(option);
        m_optionGroup->addButton(option);
        optionRow->addWidget(option);
    }
    panelLayout->addLayout(optionRow);

    auto *submitRow = new QHBoxLayout;
    m_submitButton = new QPushButton(tr("submit"), m_answerPanel);
    connect(m_submitButton, &QPushButton::clicked, this, &QAWindow::slot_btn_submit_clicked);
    submitRow->addStretch();
    submitRow->addWidget(m_submitButton);
    submitRow->addStretch();
    panelLayout->addLayout(submitRow);
    m_submitButton->setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(m_submitButton);
    m_answerPanel->setStyleSheet(QString::fromLatin1(kPanelStyle));
    // As large as the option texts of the question, which are written at this
    // size; set after the panel's style so its polish keeps it.
    QFont letter = font();
    letter.setPixelSize(kOptionLetterPixels);
    letter.setBold(true);
    for (QAbstractButton *option : m_optionGroup->buttons())
        option->setFont(letter);
    // Never smaller than a finger, nor than a readable text, on a small screen.
    m_submitButton->setStyleSheet(QString::fromLatin1(kSubmitStyle)
                                      .arg(qMax(14, int(20 * m_api.fx)))
                                      .arg(int(4 * m_api.fx))
                                      .arg(qMax(2 * API_MyAPI::kTouchMinimum, int(120 * m_api.fx)))
                                      .arg(qMax(API_MyAPI::kTouchMinimum, int(50 * m_api.fx))));
    // The style sheet gives the size only; the family is the interface's.
    m_submitButton->setFont(font());
    // Measured after styles and fonts are set, as both change the minimum sizes. At fy 1 the panel
    // is 150 high, or taller if its contents need more.
    m_answerPanel->setFixedHeight(
        qMax(int(150 * m_api.fy), panelLayout->totalMinimumSize().height()));
    addRow(m_answerPanel);
}

void QAWindow::startAnimation(const QString &name)
{
    // A GIF used twice in a question needs one movie only, because both images look up the same
    // resource name.
    if (name.isEmpty() || m_animations.contains(name))
        return;
    m_animations.append(name);
    // A name that leaves the picture folder opens nothing.
    const QString path =
        LessonMarkup::resolveInFolder(m_classFolder + QStringLiteral("/picture"), name);
    auto *movie = new QMovie(path, QByteArray(), this);
    movie->setCacheMode(QMovie::CacheNone);
    // The key in the document is the bare name, not the resolved path, so that it matches the
    // image source in the HTML. It is stored before start(), which can already deliver the first
    // frame.
    m_animationUrls.insert(movie, QUrl(name));
    connect(movie, &QMovie::frameChanged, this, &QAWindow::SubAnimate);
    qDebug() << "播放动图：" << name;
    movie->start();
}

void QAWindow::SubAnimate(int frameNumber)
{
    Q_UNUSED(frameNumber)
    auto *movie = qobject_cast<QMovie *>(sender());
    // sender() is null when this is called directly instead of through a signal.
    if (!movie || !m_questionView)
        return;
    const QUrl url = m_animationUrls.value(movie);
    // Adding under the same URL replaces the previous frame.
    m_questionView->document()->addResource(QTextDocument::ImageResource, url,
                                            movie->currentPixmap());
    // Setting the wrap width again makes the view lay out and repaint.
    m_questionView->setLineWrapColumnOrWidth(m_questionView->lineWrapColumnOrWidth());
}

void QAWindow::slot_btn_submit_clicked()
{
    // The result is already showing, so this press means continue and takes the same way out as
    // the back button.
    if (m_answered != -1) {
        m_answered = m_answered == 0 ? 1 : 0;
        on_btn_back_clicked();
        return;
    }
    QAbstractButton *checked = m_optionGroup->checkedButton();
    // With nothing chosen the state stays -1 and the learner can still pick an option.
    if (!checked)
        return;

    m_answered = 0;
    m_submitButton->setText(tr("Continue"));
    m_submitButton->setFixedWidth(int(m_submitButton->width() * 1.5));
    // Focus moves before the options are disabled, since a disabled widget cannot keep it.
    m_submitButton->setFocus(Qt::TabFocusReason);
    const QList<QAbstractButton *> options = m_optionGroup->buttons();
    for (QAbstractButton *option : options)
        option->setEnabled(false);

    QString result;
    // The match is exact: for the answer "B" only the button labelled "B" counts as correct.
    if (checked->text() == m_answer) {
        result = QStringLiteral("<font size=\"5\" color=\"green\">%1\r\n</font>")
                     .arg(tr("It's correct!"));
        checked->setStyleSheet(QString::fromLatin1(kOptionCorrectStyle));
    } else {
        checked->setStyleSheet(QString::fromLatin1(kOptionErrorStyle));
        qDebug() << "answer = " << m_answer;
        result = QStringLiteral("<font size=\"5\" color=\"red\">%1\r\n</font>")
                     .arg(tr("Correct Answer: %1").arg(m_answer));
    }

    // The verdict stands ahead of the explanation, so a quiz without an analysis still shows a
    // result row.
    m_analysisView = makeBrowser(result + m_analysis);
    m_analysisView->setFixedHeight(int(m_analysisView->document()->size().height()));
    addRow(m_analysisView);

    // Emitted last, so directly connected slots find the result row already in the list.
    emit signal_sumbit();
}

void QAWindow::on_btn_back_clicked()
{
    // A click the guard rejects changes nothing: the window stays open and no signal goes out.
    if (!m_clickGuard->isClick())
        return;
    hide();
    // Nothing touches the members after this, as the receiver may dispose of the window.
    emit signal_close(kCloseLeft);
}

void QAWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // It replaces the lesson window: the keys must come here at once.
    activateWindow();
    raise();
    // Before the submit the first option gets the focus; afterwards, or when the quiz has no
    // options, the submit button does.
    const QList<QAbstractButton *> options = m_optionGroup->buttons();
    if (!options.isEmpty() && options.first()->isEnabled())
        options.first()->setFocus(Qt::TabFocusReason);
    else
        m_submitButton->setFocus(Qt::TabFocusReason);
}

void QAWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btn_back_clicked();
        return;
    }
    // Key_Return is the main key and Key_Enter the one on the keypad; either submits first and
    // continues on the next press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        slot_btn_submit_clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QAWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event stops Qt from closing the widget itself; it is only hidden, and its end
    // is left to the receiver of the signal. The click guard is not asked on this path.
    event->ignore();
    hide();
    qDebug() << "隐藏问答窗口，资源未释放。";
    emit signal_close(kCloseBySystem);
}

void QAWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The background goes first because the band is painted over it.
    painter.drawPixmap(0, 0, m_background);
    PageBackground::paintBand(painter, width(), m_api.fy, 50);
}
