#include "slides/Learning_PowerPointMode.h"
#include "app/FullScreen.h"

#include "app/PageBackground.h"
#include "app/TextFit.h"
#include "app/WindowDragger.h"
#include "course/CourseStore.h"
#include "slides/API_myGifLabel.h"
#include "slides/frame_PPTfullscreen.h"

#include "ui_Learning_PowerPointMode.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// In design pixels from the corner of the slide, not of the window, because the animation label
// and the play button are children of the picture.
const QRect kAnimationBox(700, 230, 500, 351);
const QPoint kWindowPosition(550, 50);
// The window as laid out around a slide of its full 1280 x 720 pixels.
const QSize kWindowSize(1330, 930);
// The slide has equal margins at the sides: 25 on the left, and 1330 - 25 - 1280 = 25 on the
// right.
const QRect kSlideBox(25, 70, 1280, 720);

const char kProgressStyle[] =
    "QProgressBar{border-radius:3px;border:none;background:rgba(255,255,255,100%);}"
    "QProgressBar::chunk{background:rgba(255, 154, 72,100%);border-radius:3px;}";

} // namespace

PowerPointMode::PowerPointMode(const QString &subject, const QString &part,
                               const QString &className, QStringList &slideList, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::PowerPointMode), m_subject(subject), m_part(part),
      m_className(className), m_slideList(slideList)
{
    // Created before the form so the play button is connected by name.
    m_playButton = new QPushButton(this);
    m_playButton->setObjectName(QStringLiteral("btn_playGif"));
    ui->setupUi(this);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFont(API_MyDataPool::global_font_size_G);
    setWindowTitle(CourseStore::displayName(m_className));
    m_clickGuard = new clickTime(this);
    new WindowDragger(this);

    const QString table = API_MySQLite::slideTable(m_subject);
    const QString &user = API_MyDataPool::user_name_G;
    // Suffix 1 names the field with the slide index, suffix 0 the one with the finished status.
    // closeEvent() writes back through the same two.
    m_currentIndex = m_db.InquireDB_CLASS(user, table, m_part, m_className, m_db.fieldSuffixes.at(1));
    m_storedStatus = m_db.InquireDB_CLASS(user, table, m_part, m_className, m_db.fieldSuffixes.at(0));
    // Names that could leave the course root open nothing.
    const bool plain = CourseStore::isPlainEntryName(m_subject) &&
                       CourseStore::isPlainEntryName(m_part) &&
                       CourseStore::isPlainEntryName(m_className);
    if (!plain)
        qDebug() << "课程名称不能用作文件夹名：" << m_subject << m_part << m_className;
    // m_slideList is a copy, so the caller's list stays as it was. A single unusable subject, part
    // or class name empties the copy completely.
    m_slideList.erase(std::remove_if(m_slideList.begin(), m_slideList.end(),
                                     [plain](const QString &name) {
                                         return !plain || !CourseStore::isPlainEntryName(name);
                                     }),
                      m_slideList.end());
    m_slideCount = m_slideList.size();
    // Administrators store -1; a course that shrank may leave a page past the end.
    m_currentIndex = qBound(0, m_currentIndex, qMax(0, m_slideCount - 1));

    ui->progressBar->setRange(0, qMax(0, m_slideCount - 1));
    ui->progressBar->setTextVisible(false);
    ui->progressBar->setStyleSheet(QString::fromLatin1(kProgressStyle));

    m_gifLabel = new QLabel(ui->picture);
    m_gifLabel->setStyleSheet(QStringLiteral("background-color:#1d1d1d;"));
    m_gifLabel->setAlignment(Qt::AlignCenter);
    // Has to come before the first use of scaled() below, because m_slideScale is computed here.
    fitToScreen();
    m_gifLabel->setGeometry(scaled(kAnimationBox));
    m_gifLabel->hide();
    // The window was its parent only while setupUi() connected the slots. Inside the picture the
    // button shares the coordinates of the animation box.
    m_playButton->setParent(ui->picture);
    m_playButton->hide();

    if (plain) {
        const QString modeFolder = CourseStore::modeFolder(
            m_dataPool.coursePath(), m_subject, m_part,
            API_MyAPI::GetLearningModeDirName(API_MyDataPool::PPT));
        // Ends with a slash because slide names are appended to it directly, here and in the
        // full-screen view.
        m_slideDirectory = CourseStore::classFolder(modeFolder, m_className) + QLatin1Char('/');
    }
    showCurrentSlide();
    applyStyles();
    ui->picture->setFocus();
    API_MyAPI::msleep(100);
    // Where it was designed to be, moved in only as far as the screen needs.
    const QRect screen = m_dataPool.availableRect();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1600 wide starting at 0,
    // a window 1330 wide may start at 270 at most, so the designed 550 becomes 270. The qMax keeps
    // the left edge on the screen when the window is wider than it.
    move(qBound(screen.left(), kWindowPosition.x(), qMax(screen.left(), screen.right() + 1 - width())),
         qBound(screen.top(), kWindowPosition.y(), qMax(screen.top(), screen.bottom() + 1 - height())));
}

void PowerPointMode::fitToScreen()
{
    // The slide keeps its 1280 x 720 pixels where the screen has room, and
    // shrinks, keeping its shape, where it has not.
    const QRect screen = m_dataPool.availableRect();
    const int topGap = int(float(kWindowPosition.y()) * m_api.fy);
    // The tighter direction decides. With 1330 x 794 available and a topGap of 50, the width gives
    // 1.0 and the height 744 / 930 = 0.8, so the slide becomes 1024 x 576 and the window 1064 x
    // 744. The limits below keep the slide from being enlarged past its own pixels or shrunk to
    // nothing.
    const qreal byWidth = qreal(screen.width()) / kWindowSize.width();
    const qreal byHeight = qreal(screen.height() - topGap) / kWindowSize.height();
    m_slideScale = qBound(0.1, qMin(byWidth, byHeight), 1.0);

    const QRect slide = scaled(kSlideBox);
    ui->picture->setGeometry(slide);
    ui->label->setGeometry(0, 0, slide.width(), slide.height());
    resize(int(kWindowSize.width() * m_slideScale), int(kWindowSize.height() * m_slideScale));
}

QRect PowerPointMode::scaled(const QRect &design) const
{
    return QRect(int(design.x() * m_slideScale), int(design.y() * m_slideScale),
                 int(design.width() * m_slideScale), int(design.height() * m_slideScale));
}

PowerPointMode::~PowerPointMode()
{
    // The animation label still exists at this point, as child widgets are destroyed only after
    // this body, so the movie can be detached from it.
    stopAnimation();
}

void PowerPointMode::applyStyles()
{
    const float fx = m_api.fx;
    const float fy = m_api.fy;
    const QString back = QStringLiteral(":/UI/select/back.png");
    m_api.btnStyleSheet(ui->btn_back, 10, 0, back, QStringLiteral(":/UI/select/back_hover.png"),
                        back);

    m_api.setlabelText(ui->label_title, Qt::white, m_api.designFont(API_MyDataPool::g_fontName, 20),
                       CourseStore::displayName(m_className));
    // A long title stays clear of the back button, shortened with its tooltip.
    TextFit::fitLabel(ui->label_title, CourseStore::displayName(m_className),
                      width() - 2 * (ui->btn_back->geometry().right() + 1 + int(10 * fx)), 1);
    ui->label_title->move((width() - ui->label_title->width()) / 2, int(10 * fx));
    // Only a shortened title takes the mouse, for its tooltip; presses still
    // reach the window, which drags.
    ui->label_title->setAttribute(Qt::WA_TransparentForMouseEvents,
                                  ui->label_title->toolTip().isEmpty());

    const QRect slide = ui->picture->geometry();
    ui->progressBar->setGeometry(slide.x(), slide.bottom() + 18, slide.width(),
                                 qMax(1, int(7 * fx)));

    struct Control {
        QPushButton *button;
        const char *picture;
        const char *name; // for a screen reader
    };
    const Control controls[] = {
        {ui->btn_first, "btn_frist", QT_TR_NOOP("First slide")},
        {ui->btn_last, "btn_last", QT_TR_NOOP("Previous slide")},
        {ui->btn_next, "btn_next", QT_TR_NOOP("Next slide")},
        {ui->btn_end, "btn_end", QT_TR_NOOP("Last slide")},
        {ui->btn_PPTFUllscreen, "btn_fullscreen", QT_TR_NOOP("Full screen")}};
    for (const Control &control : controls) {
        const QString normal = QStringLiteral(":/UI/learning/%1.png").arg(QLatin1String(control.picture));
        const QString hover = QStringLiteral(":/UI/learning/%1_hover.png").arg(QLatin1String(control.picture));
        m_api.btnStyleSheet(control.button, 0, 0, normal, hover, normal);
        control.button->setAccessibleName(tr(control.name));
    }
    ui->btn_back->setAccessibleName(tr("Back"));
    const QString play = QStringLiteral(":/UI/learning/btn_play.png");
    m_api.btnStyleSheet(m_playButton, 0, 0, play, QStringLiteral(":/UI/learning/btn_play_hover.png"),
                        play);
    m_playButton->setAccessibleName(tr("Play"));
    const QRect box = scaled(kAnimationBox);
    m_playButton->move(box.x() + (box.width() - m_playButton->width()) / 2,
                       box.bottom() + 1 + int(20 * m_slideScale));

    ui->label_progress->setFont(m_api.designFont(API_MyDataPool::g_fontName, 18));
    QPalette palette = ui->label_progress->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    ui->label_progress->setPalette(palette);
    ui->label_progress->setFixedSize(int(120 * fx), qMax(ui->btn_next->height(), int(40 * fy)));

    // The row of paging controls, centred under the slide.
    const int rowTop = ui->progressBar->geometry().bottom() + 14;
    const int gap = int(24 * fx);
    QWidget *row[] = {ui->btn_first, ui->btn_last, ui->label_progress, ui->btn_next, ui->btn_end};
    int rowWidth = -gap;
    for (QWidget *w : row)
        rowWidth += w->width() + gap;
    int x = slide.x() + (slide.width() - rowWidth) / 2;
    for (QWidget *w : row) {
        w->move(x, rowTop + (ui->label_progress->height() - w->height()) / 2);
        x += w->width() + gap;
    }
    ui->btn_PPTFUllscreen->move(slide.right() - ui->btn_PPTFUllscreen->width(),
                                rowTop + (ui->label_progress->height() - ui->btn_PPTFUllscreen->height()) / 2);
    for (QPushButton *button : {ui->btn_first, ui->btn_last, ui->btn_next, ui->btn_end,
                                ui->btn_PPTFUllscreen, m_playButton, ui->btn_back})
        button->setFocusPolicy(Qt::NoFocus);
    setFixedSize(width(), qMax(height(), rowTop + ui->label_progress->height() + int(20 * fy)));
    Q_UNUSED(fy)
}

QString PowerPointMode::progressField(const QString &suffix) const
{
    return API_MySQLite::progressField(m_part, m_className, suffix);
}

// Brings the widgets in line with m_currentIndex. When there are slides, the caller must have put
// the index between 0 and m_slideCount - 1, because at() below requires it.
void PowerPointMode::showCurrentSlide()
{
    // The index counts from 0 and the text from 1: index 0 of 12 slides reads 1/12, and a class
    // without slides reads 0/0.
    ui->label_progress->setText(QStringLiteral("%1/%2")
                                    .arg(m_slideCount ? m_currentIndex + 1 : 0)
                                    .arg(m_slideCount));
    ui->progressBar->setValue(m_currentIndex);
    // Must come before m_movie is assigned below, or the previous movie would keep running as a
    // child of this window.
    stopAnimation();

    if (m_slideCount == 0) {
        ui->label->clear();
        m_partnerPath.clear();
        m_gifLabel->hide();
        m_playButton->hide();
        return;
    }

    const QString slidePath = m_slideDirectory + m_slideList.at(m_currentIndex);
    m_partnerPath = API_MyAPI::GetAnimationPartnerPath(slidePath);
    ui->label->setPixmap(QPixmap(m_api.DocDecrypt(slidePath)));

    // A partner path may name a file that is not there, and the slide is then shown alone.
    if (!m_partnerPath.isEmpty() && QFileInfo::exists(m_partnerPath)) {
        m_movie = new QMovie(m_partnerPath, QByteArray(), this);
        m_movie->setScaledSize(scaled(kAnimationBox).size());
        m_gifLabel->setMovie(m_movie);
        m_gifLabel->show();
        m_gifLabel->raise();
        m_movie->start();
        m_playButton->show();
        m_playButton->raise();
    } else {
        m_gifLabel->hide();
        m_playButton->hide();
    }
}

// Does nothing without a movie, so callers need no check of their own.
void PowerPointMode::stopAnimation()
{
    if (!m_movie)
        return;
    m_movie->stop();
    if (m_gifLabel)
        m_gifLabel->setMovie(nullptr);
    // Deleted at once rather than left to the parent, which would gather one movie for each
    // animated slide visited. The label has been detached first so that it does not hold a dead
    // pointer.
    delete m_movie;
    m_movie = nullptr;
}

void PowerPointMode::on_btn_first_clicked()
{
    if (m_slideCount == 0)
        return;
    m_currentIndex = 0;
    showCurrentSlide();
}

// Goes one slide back, despite the name; on_btn_end_clicked() goes to the final one. On the first
// slide the index is put back to 0 and nothing is reloaded, so a running animation is not
// restarted.
void PowerPointMode::on_btn_last_clicked()
{
    if (m_slideCount == 0)
        return;
    if (--m_currentIndex < 0) {
        m_currentIndex = 0;
        return;
    }
    showCurrentSlide();
}

void PowerPointMode::on_btn_next_clicked()
{
    if (m_slideCount == 0)
        return;
    // On the final slide the index is put back and the method returns without a reload. With 5
    // slides, 4 becomes 5 and then 4 again.
    if (++m_currentIndex >= m_slideCount) {
        m_currentIndex = m_slideCount - 1;
        return;
    }
    showCurrentSlide();
}

void PowerPointMode::on_btn_end_clicked()
{
    if (m_slideCount == 0)
        return;
    // The check above matters here, as without slides this would give -1.
    m_currentIndex = m_slideCount - 1;
    showCurrentSlide();
}

void PowerPointMode::on_btn_back_clicked()
{
    if (!m_clickGuard->isClick())
        return;
    // close() below runs closeEvent(), which stores the progress and emits signal_close() again
    // with its own result. A receiver must therefore expect this false before the result of the
    // close.
    emit signal_close(false);
    API_MyAPI::msleep(20);
    close();
    API_MyAPI::msleep(20);
    // closeEvent() ignores the close and only hides the window, so its deletion has to be asked
    // for here.
    deleteLater();
}

void PowerPointMode::on_btn_PPTFUllscreen_clicked()
{
    auto *view = new Frame_PPTFullScreen(m_slideDirectory, m_currentIndex, nullptr);
    connect(view, &Frame_PPTFullScreen::signal_close, this,
            &PowerPointMode::slot_closeFullscreenWindow);
    FullScreen::show(view);
    API_MyAPI::msleep(100);
    hide();
}

void PowerPointMode::on_btn_playGif_clicked()
{
    auto *label = new API_GifLabel(m_partnerPath, nullptr);
    FullScreen::show(label);
}

void PowerPointMode::slot_closeFullscreenWindow(int currentPicNum)
{
    // The view lists the folder for itself, so its number may not fit this list. With 5 slides
    // here, a reported 7 becomes 4.
    m_currentIndex = m_slideCount ? qBound(0, currentPicNum, m_slideCount - 1) : 0;
    showCurrentSlide();
    show();
    ui->picture->setFocus();
}

void PowerPointMode::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PageBackground::paintPicture(painter, m_api.fx, m_api.fy);
    PageBackground::paintBand(painter, width(), m_api.fy, 50);

    const QRect slide = ui->picture->geometry();
    painter.setPen(QPen(QColor(255, 255, 255, 125), 7));
    painter.setBrush(QColor(255, 255, 255, 50));
    // The pen is 7 wide and runs along a rectangle 4 pixels outside the slide, so the frame stays
    // clear of the picture, which is a child and is painted over this.
    painter.drawRect(slide.adjusted(-4, -4, 4, 4));
}

void PowerPointMode::keyPressEvent(QKeyEvent *event)
{
    const bool onlyShift = event->modifiers() == Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        onlyShift ? on_btn_first_clicked() : on_btn_last_clicked();
        break;
    case Qt::Key_Right:
        onlyShift ? on_btn_end_clicked() : on_btn_next_clicked();
        break;
    case Qt::Key_Escape:
        on_btn_back_clicked();
        break;
    case Qt::Key_F:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        on_btn_PPTFUllscreen_clicked();
        break;
    default:
        QMainWindow::keyPressEvent(event);
        break;
    }
}

void PowerPointMode::closeEvent(QCloseEvent *event)
{
    // Qt must not finish the close by itself. The window is only hidden, and the object lives on
    // for the database writes and the signal below.
    event->ignore();
    hide();
    API_MyAPI::msleep(100);

    const QString table = API_MySQLite::slideTable(m_subject);
    const QString &user = API_MyDataPool::user_name_G;
    // Written on each close, finished or not, so the class opens again at the slide seen last,
    // even if that is an earlier one than before.
    m_db.UpdateRecord(table, user, progressField(m_db.fieldSuffixes.at(1)),
                      QString::number(m_currentIndex));
    // A class without slides is never finished.
    if (m_slideCount == 0 || m_currentIndex < m_slideCount - 1 || m_storedStatus != 0) {
        // With 10 slides, only index 9 and a stored status of 0 get past this check. Index 8 ends
        // here, and so does index 9 when the class was finished before.
        emit signal_close(false);
        return;
    }
    m_db.UpdateRecord(table, user, progressField(m_db.fieldSuffixes.at(0)), QStringLiteral("1"));
    // Makes another close of the same window take the early return, so completion is reported
    // once.
    m_storedStatus = 1;
    emit signal_close(true);
}
