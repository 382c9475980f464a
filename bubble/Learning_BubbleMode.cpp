#include "bubble/Learning_BubbleMode.h"

#include "app/MessageBox.h"
#include "app/FocusRing.h"
#include "app/PageBackground.h"
#include "app/WindowDragger.h"
#include "app/TextFit.h"
#include "course/CourseStore.h"
#include "app/API_myclicktime.h"
#include "bubble/Frame_Bubble.h"
#include "bubble/Learning_QAWindow.h"
#include "bubble/LessonMarkup.h"
#include "ui_Learning_BubbleMode.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

namespace
{

// Rows built at once on opening; the items before them wait until the user scrolls up.
const int kCreatedOnOpen = 10;
const int kOlderBatch = 10;

// QString::arg fills every occurrence of the lowest marker, so %2 stands three times but takes one
// value. The arguments in setUpWindow must keep the order font size, radius, width, height.
const char kNextStyle[] =
    "QPushButton{font-size:%1px;color:rgba(50,50,50,1);border-radius:%2px;background:rgba(255,"
    "255,255,1);width:%3px;height:%4px;}                  QPushButton:hover{border-radius:%2px;"
    "background:rgb(255,154,72);}                  QPushButton:pressed{border-radius:%2px;"
    "background:rgb(255,255,255);}                  QPushButton:border:none;";

const char kProgressStyle[] =
    "QProgressBar{border-radius:3px;border:none;background:rgba(255,255,255,100%);}QProgressBar::"
    "chunk{background:rgba(255, 154, 72,100%);border-radius:3px;}";

} // namespace

BubbleMode::BubbleMode(const QString &subjectName, const QString &partName,
                       const QString &className, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::BubbleMode)
{
    ui->setupUi(this);
    api.useLessonScale();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_titleLabel = new QLabel(this);
    m_clickGuard = new clickTime(this);
    new WindowDragger(this);
    setFont(API_MyDataPool::global_font_size_G);

    m_background = PageBackground::picture(api.fx, api.fy);

    initialise();
    loadClass(subjectName, partName, className);

    m_releaseTimer = new QTimer(this);
    connect(m_releaseTimer, &QTimer::timeout, this, &BubbleMode::slot_timeout);

    loaded = true;
    setUpWindow();
}

BubbleMode::~BubbleMode()
{
    // The quiz window has no parent; this window owns it.
    delete m_quizWindow.data();
}

void BubbleMode::initialise()
{
    const QFont titleFont = api.designFont(API_MyDataPool::g_fontName, 20);
    api.setlabelText(m_titleLabel, Qt::white, titleFont, QString());
    m_titleLabel->setAlignment(Qt::AlignCenter);
    centreTitle();
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    m_scrollBar = ui->bubbleList->verticalScrollBar();
    ui->bubbleList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->bubbleList->setUI();
    // Queued: the scroll bar also moves inside layout and show, where
    // creating items (and the waits between them) must not run.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &BubbleMode::slot_ScrollBarValue_Changed,
            Qt::QueuedConnection);
    ui->btn_back->raise();
    // The keys go to the window and to Next, never into the stream.
    ui->bubbleList->setFocusPolicy(Qt::NoFocus);
    ui->btn_next->setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(ui->btn_next);
    // A button moves the focus on with the arrows; Right reveals here.
    ui->btn_next->installEventFilter(this);
    ui->btn_next->setFocus();
}

// Starts from the full name in m_title each time, so a repeated call after a width change does not
// shorten an already shortened text.
void BubbleMode::centreTitle()
{
    m_titleLabel->setText(m_title);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFixedSize(width(), QFontMetrics(m_titleLabel->font()).height());
    // A long title stays clear of the back button, shortened with its tooltip.
    const int room = width() - 2 * (ui->btn_back->width() + int(10 * api.fx));
    TextFit::fitLabel(m_titleLabel, m_title, room, 1);
    // Only a shortened title takes the mouse, for its tooltip; presses still
    // reach the window, which drags.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents, m_titleLabel->toolTip().isEmpty());
    m_titleLabel->move((width() - m_titleLabel->width()) / 2, int(10 * api.fx));
}

void BubbleMode::setUpWindow()
{
    setFixedSize(int(750 * api.fx), int(1000 * api.fy));
    // The stream's side margins are pixels of the style: scaled like the
    // bubbles, they leave a small screen's bubbles the same share of room.
    const QMargins margins = ui->gridLayout->contentsMargins();
    ui->gridLayout->setContentsMargins(int(float(margins.left()) * api.fx), margins.top(),
                                       int(float(margins.right()) * api.fx), margins.bottom());
    API_MyAPI::msleep(100);
    // 50 from the top where the screen is tall enough, else as low as it fits.
    move(pool.screenWidth() - width(),
         qMax(0, qMin(50, pool.screenHeight() - height())));

    api.btnStyleSheet(ui->btn_back, 0, 0, QStringLiteral(":/UI/select/back.png"),
                      QStringLiteral(":/UI/select/back_hover.png"),
                      QStringLiteral(":/UI/select/back.png"));
    ui->btn_back->setAccessibleName(tr("Back"));
    // The title was placed while the window still had the form's width.
    centreTitle();
    // Scaled, but never below a finger's size and a readable text.
    ui->btn_next->setStyleSheet(QString::fromLatin1(kNextStyle)
                                    .arg(qMax(14, int(20 * api.fx)))
                                    .arg(int(8 * api.fx))
                                    .arg(qMax(3 * API_MyAPI::kTouchMinimum, int(180 * api.fx)))
                                    .arg(qMax(API_MyAPI::kTouchMinimum, int(50 * api.fx))));
    ui->progressBar->setFixedHeight(int(7 * api.fx));
    ui->progressBar->setStyleSheet(QString::fromLatin1(kProgressStyle));
}

// Replaces whatever lesson is shown, for the constructor and for slot_updateClass alike. loaded
// stays false until the rows are in, so a scroll signal handled meanwhile does nothing.
void BubbleMode::loadClass(const QString &subjectName, const QString &partName,
                           const QString &className)
{
    loaded = false;
    m_settlePending = false;
    ui->bubbleList->scrollToTop();
    ui->bubbleList->clear();
    m_itemList.clear();

    m_title = CourseStore::displayName(className);
    centreTitle();

    m_classFolder = CourseStore::classFolder(
        CourseStore::modeFolder(pool.coursePath(), subjectName, partName,
                                API_MyAPI::GetLearningModeDirName(API_MyDataPool::Text)),
        className);
    const QString document =
        m_classFolder + QLatin1Char('/') + className + QStringLiteral(".txt.et");
    // The names become parts of a path. If one is not a plain entry name, nothing is decrypted,
    // and the test below stops before reading.
    const bool plain = CourseStore::isPlainEntryName(subjectName) &&
                       CourseStore::isPlainEntryName(partName) &&
                       CourseStore::isPlainEntryName(className);
    const QString path = plain ? api.DocDecrypt(document) : QString();

    // readProgress and SaveProgress take their keys from this list, so it is filled before the
    // first read.
    m_classIdentity = QStringList{subjectName, partName, className};
    // Any value but 0 counts as finished, -1 included; the back button then reports no new finish.
    m_finished = readProgress(0) != 0;

    if (!plain || !GetUsefulContent(path)) {
        qDebug() << "文件路径：" << document;
        qDebug() << "文件不存在！";
        m_olderIndex = -1;
        return;
    }

    const int count = m_itemList.size();
    ui->progressBar->setMaximum(count);

    int p = readProgress(1);
    int n = 0;
    if (p < 0) {
        // -1 (administrator) shows the first item; other negatives mean the same.
        n = 1;
        p = 0;
    } else {
        // The lesson may have shrunk since the page was stored.
        p = qMin(p, count - 1);
        n = p + 1;
    }
    // Set before n is capped, so the bar counts all items up to the page and not just the rows
    // built. With stored page 24 of 40 items it shows 25, while the loop builds 10 rows, items 24
    // down to 15, and m_olderIndex becomes 14.
    ui->progressBar->setValue(n);
    m_currentIndex = p;

    ui->btn_next->setText(p < count - 1 ? tr("Next") : tr("Next class"));

    n = qMin(n, kCreatedOnOpen);
    // Runs backwards because "init" puts each row above the ones before it, which leaves the
    // newest at the bottom.
    for (int i = 0; i < n; ++i) {
        createItem(QStringLiteral("init"), m_itemList.at(p - i));
        qDebug() << "当前页数" << p - i;
        API_MyAPI::msleep(1);
    }

    // Becomes -1 when every item up to the page has its row: page 4 gives n = 5 and 4 - 5 = -1.
    m_olderIndex = p - n;
    m_savedScrollMax = m_scrollBar->maximum();
    API_MyAPI::msleep(100);
    ui->bubbleList->scrollToBottom();
    // A hidden list has no real size yet; its range is only known once shown.
    m_settlePending = !isVisible();
    loaded = true;
}

// Repeats the layout, the range and the scroll to the end that loadClass could not do properly in
// a hidden list. Several shows may queue this call; the flag lets only the first one act.
void BubbleMode::settleStream()
{
    if (!m_settlePending)
        return;
    ui->bubbleList->doItemsLayout();
    m_savedScrollMax = m_scrollBar->maximum();
    ui->bubbleList->scrollToBottom();
    m_settlePending = false;
}

void BubbleMode::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Back from the quiz window too: the keys come here again.
    activateWindow();
    ui->btn_next->setFocus();
    if (m_settlePending)
        QTimer::singleShot(0, this, &BubbleMode::settleStream);
}

bool BubbleMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->btn_next && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Up
            || key == Qt::Key_Down) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void BubbleMode::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        // Not while a reveal is still being made.
        if (ui->btn_next->isEnabled() && !event->isAutoRepeat())
            on_btn_next_clicked();
        break;
    case Qt::Key_Escape:
        on_btn_back_clicked();
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Down:
    case Qt::Key_PageDown: {
        const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
        const bool page = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
        const int step = page ? m_scrollBar->pageStep() : m_scrollBar->singleStep() * 20;
        m_scrollBar->setValue(m_scrollBar->value() + (up ? -step : step));
        break;
    }
    default:
        QMainWindow::keyPressEvent(event);
        break;
    }
}

// Appends to m_itemList, so the caller clears it first. False means that no item came out of the
// file, for whatever reason.
bool BubbleMode::GetUsefulContent(const QString &path)
{
    qDebug() << "获取文件路径" << path;
    m_itemList.append(LessonMarkup::splitItems(API_MyAPI::ReadFileContent(path)));
    qDebug() << "得到处理后=" << m_itemList;
    return !m_itemList.isEmpty();
}

void BubbleMode::createItem(const QString &mode, const QString &text)
{
    QString converted = text;
    const BubbleKind kind = API_MyAPI::GetBubbleText(converted);

    auto *row = new QListWidgetItem;
    row->setFlags(row->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));

    Bubble *bubble = nullptr;
    if (kind == BubbleKind::Heading1 || kind == BubbleKind::Heading2) {
        QFont font;
        font.setWeight(75);
        // Scaled like the bubbles, and smaller still where a long heading
        // would be cut at the stream's edge.
        font.setPointSizeF(qMax(1.0, (kind == BubbleKind::Heading1 ? 24 : 18) * double(api.fx)));
        const int room = width() - int(80 * api.fx);
        while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(converted) > room)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        row->setText(converted);
        row->setFont(font);
        row->setTextAlignment(Qt::AlignCenter);
        row->setForeground(QBrush(QColor(0, 0, 0, 255)));
    } else {
        bubble = new Bubble(m_classFolder, text, this);
        // Read-only text would take the focus and show a caret.
        bubble->setFocusPolicy(Qt::NoFocus);
        for (QAbstractScrollArea *area : bubble->findChildren<QAbstractScrollArea *>())
            area->setFocusPolicy(Qt::NoFocus);
        bubble->show();
        row->setSizeHint(bubble->size());
    }

    if (mode == QLatin1String("init")) {
        ui->bubbleList->insertItem(0, row);
        m_scrollBar->setValue(m_savedScrollMax);
        if (bubble)
            ui->bubbleList->setItemWidget(row, bubble);
    } else {
        // The widget goes in before the scroll, so that the scroll's layout
        // is the only one this reveal costs.
        ui->bubbleList->addItem(row);
        if (bubble)
            ui->bubbleList->setItemWidget(row, bubble);
        ui->bubbleList->scrollToBottom();
    }
}

// Suffix 0 is the finished flag, 1 the index of the last revealed item and 2 the ID of the last
// answered question. A value of -1 marks the administrator.
int BubbleMode::readProgress(int suffixIndex)
{
    return lite.InquireDB_CLASS(API_MyDataPool::user_name_G, m_classIdentity.at(0),
                                m_classIdentity.at(1), m_classIdentity.at(2),
                                lite.fieldSuffixes.at(suffixIndex));
}

void BubbleMode::SaveProgress(const QString &suffix, const QString &value)
{
    lite.UpdateRecord(m_classIdentity.at(0), API_MyDataPool::user_name_G,
                      API_MySQLite::progressField(m_classIdentity.at(1), m_classIdentity.at(2),
                                                  suffix),
                      value);
}

void BubbleMode::on_btn_next_clicked()
{
    // Disabling it drops its focus; the keys' reveal gives it back below.
    const bool focused = ui->btn_next->hasFocus() || !focusWidget();
    ui->btn_next->setEnabled(false);

    if (m_currentIndex + 1 < m_itemList.size()) {
        ++m_currentIndex;
        m_currentItem = m_itemList.at(m_currentIndex);
        if (!m_currentItem.contains(QLatin1String("<*qa"))) {
            createItem(QStringLiteral("add"), m_currentItem);
        } else {
            API_MyAPI::GetBubbleText(m_currentItem);
            m_questionId = QAWindow::GetQuestionID(m_currentItem);
            const int answered = readProgress(2);
            qDebug() << "当前题目ID：" << m_questionId;
            qDebug() << "用户的答题进度：" << answered;
            if (answered >= m_questionId || answered == -1)
                createItem(QStringLiteral("add"), QStringLiteral("<*qa") + m_currentItem);
            else
                openQuizWindow();
        }
        ui->progressBar->setValue(m_currentIndex + 1);
        SaveProgress(lite.fieldSuffixes.at(1), QString::number(m_currentIndex));
        API_MyAPI::msleep(50);
    } else {
        const QMessageBox::StandardButton answer = MessageBox::warning(
            this, QString(),
            tr("It's about to clear the current content and move on to the next lesson, Whether "
               "or not to continue?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            emit signal_enterNextClass();
        else
            ui->btn_next->setText(tr("Next Class"));
    }

    ui->btn_next->setEnabled(true);
    if (focused && isVisible())
        ui->btn_next->setFocus();
}

void BubbleMode::openQuizWindow()
{
    // A window still waiting for its release would otherwise outlive its pointer.
    if (m_quizWindow) {
        // A timer still running for the previous window would fire slot_timeout and delete the new
        // one, since both use m_quizWindow.
        m_releaseTimer->stop();
        m_quizWindow->deleteLater();
        m_quizWindow = nullptr;
    }
    m_quizWindow = new QAWindow(m_classFolder, m_currentItem, nullptr);
    connect(m_quizWindow.data(), &QAWindow::signal_sumbit, this, &BubbleMode::slot_QASubmit);
    connect(m_quizWindow.data(), &QAWindow::signal_close, this, &BubbleMode::slot_QAClose);
    m_quizWindow->show();
    hide();
}

// Must arrive before signal_close, because slot_QAClose reads this stored ID back to learn whether
// the quiz was answered.
void BubbleMode::slot_QASubmit()
{
    SaveProgress(lite.fieldSuffixes.at(2), QString::number(m_questionId));
}

void BubbleMode::slot_QAClose()
{
    const int answered = readProgress(2);
    // Equality is enough here, as the window opens only for an ID above the stored one. For quiz 4
    // with 3 stored, a submission has made it 4 and the review row is added; otherwise it is still
    // 3.
    if (answered == m_questionId || answered == -1)
        createItem(QStringLiteral("add"), QStringLiteral("<*qa") + m_currentItem);
    else
        --m_currentIndex; // "Next" offers the same quiz again
    show();
    qDebug() << "当前已完成进度" << m_currentIndex;
    // This slot runs inside the quiz window's own signal, so deleting the window is put off to the
    // timer.
    m_releaseTimer->start(50);
}

void BubbleMode::slot_timeout()
{
    // The timer repeats by default; one release needs just one shot.
    m_releaseTimer->stop();
    delete m_quizWindow.data();
    m_quizWindow = nullptr;
    qDebug() << "删除问答窗口资源，释放内存";
}

// Adds a batch of older rows when the bar reaches its top. Returns loaded when the call is
// ignored, otherwise true if the older items ran out before the batch was full.
bool BubbleMode::slot_ScrollBarValue_Changed(int value)
{
    // The signal is queued, so the bar may have moved on since; its present value must still match
    // the reported one.
    if (!loaded || value != m_scrollBar->minimum() || m_scrollBar->value() != value ||
        m_loadingOlder || m_settlePending)
        return loaded;

    // Inserting rows moves the scroll bar again; one batch per arrival at the top.
    m_loadingOlder = true;
    m_scrollBar->setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    API_MyAPI::msleep(10);

    int created = 0;
    // With m_olderIndex 14, the first arrival at the top adds items 14 down to 5 and the next adds
    // 4 down to 0, leaving -1.
    while (created < kOlderBatch && m_olderIndex >= 0) {
        createItem(QStringLiteral("init"), m_itemList.at(m_olderIndex));
        --m_olderIndex;
        ++created;
        API_MyAPI::msleep(10);
    }

    m_scrollBar->setEnabled(true);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_loadingOlder = false;
    return created < kOlderBatch;
}

void BubbleMode::on_btn_back_clicked()
{
    if (!m_clickGuard->isClick())
        return;
    leave(true);
}

void BubbleMode::leave(bool save)
{
    if (m_leaving)
        return;
    m_leaving = true;

    // Without save nothing is stored: every reveal has saved "page" already.
    bool finishedNow = false;
    if (save && m_itemList.isEmpty()) {
        // Nothing to study is nothing finished.
        SaveProgress(lite.fieldSuffixes.at(1), QStringLiteral("0"));
    } else if (save) {
        SaveProgress(lite.fieldSuffixes.at(1), QString::number(m_currentIndex));
        if (m_currentIndex >= m_itemList.size() - 1 && !m_finished) {
            SaveProgress(lite.fieldSuffixes.at(0), QStringLiteral("1"));
            m_finished = true;
            finishedNow = true;
        }
    }

    emit signal_close(finishedNow);
    hide();
    qDebug() << "退出气泡模式学习窗口。";
    API_MyAPI::msleep(20);
    // We are inside the click of our own button, or inside a close event.
    deleteLater();
}

void BubbleMode::slot_updateClass(const QString &subjectName, const QString &partName,
                                  const QString &className)
{
    loadClass(subjectName, partName, className);
}

void BubbleMode::closeEvent(QCloseEvent *event)
{
    if (m_leaving) {
        event->accept();
        return;
    }
    const QMessageBox::StandardButton answer = MessageBox::warning(
        this, tr("Exit"),
        tr("Progress will be lost！Please confirm whether to proceed？"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // Back to the class list, as the back button goes: no window is left hidden.
    leave(false);
}

void BubbleMode::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The background goes first, since the band is painted over it.
    painter.drawPixmap(0, 0, m_background);
    PageBackground::paintBand(painter, width(), api.fy, 50);
}
