/*
 * Shows one slide picture at a time over the whole screen, with an optional animation in a smaller
 * box that the play button enlarges. The constructor reads the slide names and a parallel list of
 * animation names; paging moves the shared index, and then showSlide, dropAnimation and
 * setUpAnimation bring picture, paths and movie in line with it. Whether the animation is enlarged
 * is read from the label's width, and the arrow keys, clicks and Escape act on that. Closing by
 * button, key or window system reports the last index once through signal_close.
 */
#include "slides/frame_PPTfullscreen.h"

#include "ui_frame_PPTfullscreen.h"

#include "app/API_MyDataPool.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>

namespace {

// Boxes and movie sizes are in design pixels and go through onScreen before use. Both movie sizes
// have nearly the same ratio (800/563 and 1350/950 are about 1.42), so enlarging does not distort
// the animation.
const QRect kNormalBox(1000, 200, 800, 563);
const QSize kNormalMovie(800, 563);
const QRect kEnlargedBox(0, 0, Design::kWidth, Design::kHeight);
const QSize kEnlargedMovie(1350, 950);

const char kPlayStyle[] =
    "QPushButton{border:1px;border-radius:4px;font:18px;color:#333333;background-color:rgb(255,"
    "154,72);width:100px;height:50;background-color:rgb(255,255,255);}QPushButton:hover{"
    "background-color:rgb(255,154,72);}";

} // namespace

// The view is laid out for the design screen and scaled to the real one, so
// the slide, the animation box and its button stay on a smaller screen.
QRect Frame_PPTFullScreen::onScreen(const QRect &design) const
{
    // The casts cut the fraction off: with both factors at 0.5, kNormalBox becomes 500, 100, 400 x
    // 281, since 281.5 loses its half.
    return QRect(int(float(design.x()) * m_api.fx), int(float(design.y()) * m_api.fy),
                 int(float(design.width()) * m_api.fx), int(float(design.height()) * m_api.fy));
}

QSize Frame_PPTFullScreen::onScreen(const QSize &design) const
{
    return onScreen(QRect(QPoint(0, 0), design)).size();
}

Frame_PPTFullScreen::Frame_PPTFullScreen(const QString &slideDirectory, int index,
                                         QWidget *parent)
    : QWidget(parent), ui(new Ui::Frame_PPTFullScreen), m_slideDirectory(slideDirectory),
      m_currentIndex(index)
{
    // The play button exists before the form connects slots by name.
    m_playButton = new QPushButton(tr("Play"), this);
    // setupUi connects on_btn_playGif_clicked by this object name, so the name has to be set
    // before that call.
    m_playButton->setObjectName(QStringLiteral("btn_playGif"));
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    ui->label_pic->lower();
    ui->label_gif->hide();

    m_playButton->setStyleSheet(QString::fromLatin1(kPlayStyle));
    // Without focus on the button, the arrow keys and Escape keep reaching keyPressEvent after a
    // click on it.
    m_playButton->setFocusPolicy(Qt::NoFocus);
    m_playButton->setFont(QFont(API_MyDataPool::g_fontName));
    // Runs after the style and font are set, because the text size depends on them; the result is
    // then widened to the smallest touch size.
    m_playButton->adjustSize();
    m_playButton->setFixedSize(m_playButton->size().expandedTo(
        QSize(2 * API_MyAPI::kTouchMinimum, API_MyAPI::kTouchMinimum)));
    m_playButton->hide();
    setUpControls();

    // The controls are already in place here, so a view without slides can still be closed.
    if (!QFileInfo(m_slideDirectory).isDir())
        return;

    // Both lists share one index: entry i of m_partnerList belongs to slide i, and an empty entry
    // means no animation.
    m_slideList = API_MyAPI::GetSlideList(m_slideDirectory);
    for (const QString &name : qAsConst(m_slideList))
        m_partnerList.append(QFileInfo(API_MyAPI::GetAnimationPartnerPath(name)).fileName());
    if (m_slideList.isEmpty())
        return;
    // The directory may have changed since the opener listed it.
    m_currentIndex = qBound(0, m_currentIndex, m_slideList.size() - 1);

    // Has to come before partnerExists, which looks at the m_partnerPath set here.
    showSlide();
    if (partnerExists())
        setUpAnimation();
    raiseControls();
}

Frame_PPTFullScreen::~Frame_PPTFullScreen() = default;

bool Frame_PPTFullScreen::isEnlarged() const
{
    return ui->label_gif->width() == onScreen(kEnlargedBox).width();
}

// value() gives an empty string for an index outside the list, so this also answers false when no
// slides were loaded.
bool Frame_PPTFullScreen::partnerExists() const
{
    const QString partner = m_partnerList.value(m_currentIndex);
    return !partner.isEmpty() && QFileInfo::exists(m_partnerPath);
}

// Needs a valid m_currentIndex, since at() does not check it for the caller. Directory and name
// are joined without a separator, so the directory given to the constructor has to end with one.
void Frame_PPTFullScreen::showSlide()
{
    m_slidePath = m_slideDirectory + m_slideList.at(m_currentIndex);
    const QString partner = m_partnerList.at(m_currentIndex);
    m_partnerPath = partner.isEmpty() ? QString() : m_slideDirectory + partner;
    ui->label_pic->setPixmap(QPixmap(m_api.DocDecrypt(m_slidePath)));
    ui->label_pic->setGeometry(onScreen(kEnlargedBox));
}

void Frame_PPTFullScreen::setUpControls()
{
    const struct {
        QPushButton *button;
        const char *normal;
        const char *hover;
        const char *name;
        int x;
        int y;
    } controls[] = {
        {ui->btn_close, ":/UI/select/back.png", ":/UI/select/back_hover.png",
         QT_TR_NOOP("Back"), 30, 30},
        {ui->btn_last, ":/UI/learning/btn_last.png", ":/UI/learning/btn_last_hover.png",
         QT_TR_NOOP("Previous slide"), 30, 516},
        {ui->btn_next, ":/UI/learning/btn_next.png", ":/UI/learning/btn_next_hover.png",
         QT_TR_NOOP("Next slide"), 1842, 516},
    };
    // Larger than on the slide window: on a touch screen these are the only way.
    const int side = qMax(48, int(48.0f * m_api.fx));
    for (const auto &c : controls) {
        m_api.btnStyleSheet(c.button, 0, 0, QString::fromLatin1(c.normal),
                            QString::fromLatin1(c.hover), QString::fromLatin1(c.normal));
        c.button->setFixedSize(side, side);
        const QPoint at = onScreen(QRect(c.x, c.y, 0, 0)).topLeft();
        // The side never falls below 48 pixels while positions shrink with the screen: at a factor
        // of 0.5, x 1842 becomes 921 but the button stays 48 wide. The limit keeps it 4 pixels
        // inside the right and bottom edges.
        c.button->move(qMin(at.x(), int(float(Design::kWidth) * m_api.fx) - side - 4),
                       qMin(at.y(), int(float(Design::kHeight) * m_api.fy) - side - 4));
        c.button->setAccessibleName(tr(c.name));
        c.button->show();
    }
    raiseControls();
}

void Frame_PPTFullScreen::raiseControls()
{
    ui->btn_last->setEnabled(m_currentIndex > 0);
    ui->btn_next->setEnabled(m_currentIndex < m_slideList.size() - 1);
    for (QPushButton *b : {ui->btn_close, ui->btn_last, ui->btn_next})
        b->raise();
}

// Overwrites m_movie without looking at it, so an earlier movie must have gone through
// dropAnimation first. Setting the normal box again makes each animation start small.
void Frame_PPTFullScreen::setUpAnimation()
{
    API_MyAPI::msleep(100);
    m_movie = new QMovie(m_partnerPath, QByteArray(), this);
    ui->label_gif->setGeometry(onScreen(kNormalBox));
    m_movie->setScaledSize(onScreen(kNormalMovie));
    ui->label_gif->setMovie(m_movie);
    const QRect box = onScreen(kNormalBox);
    // Centres the button under the box: at scale 1 a button 100 wide lands at x 1000 + 350 = 1350.
    // QRect::bottom() is the last row inside the box, hence the + 1.
    m_playButton->move(box.x() + (box.width() - m_playButton->width()) / 2,
                       box.bottom() + 1 + int(20 * m_api.fy));
    m_movie->start();
    ui->label_gif->show();
    m_playButton->show();
}

void Frame_PPTFullScreen::dropAnimation()
{
    if (!m_movie)
        return;
    m_movie->stop();
    // The label lets go of the movie before it is deleted; the null pointer afterwards makes a
    // second call do nothing.
    ui->label_gif->setMovie(nullptr);
    delete m_movie;
    m_movie = nullptr;
}

void Frame_PPTFullScreen::on_btn_last_clicked()
{
    // Checked here as well as through the disabled button, because the arrow key calls this slot
    // directly.
    if (m_currentIndex < 1 || m_currentIndex >= m_slideList.size())
        return;
    --m_currentIndex;
    showSlide();
    dropAnimation();
    if (partnerExists()) {
        setUpAnimation();
    } else {
        m_playButton->hide();
        ui->label_gif->hide();
    }
    raiseControls();
}

void Frame_PPTFullScreen::on_btn_next_clicked()
{
    if (m_currentIndex >= m_slideList.size() - 1)
        return;
    ++m_currentIndex;
    showSlide();
    dropAnimation();
    if (partnerExists()) {
        setUpAnimation();
        ui->label_gif->raise();
        m_playButton->raise();
    } else {
        m_playButton->hide();
        ui->label_gif->hide();
    }
    raiseControls();
}

void Frame_PPTFullScreen::on_btn_playGif_clicked()
{
    if (!m_movie)
        return;
    m_playButton->hide();
    ui->label_gif->setGeometry(onScreen(kEnlargedBox));
    m_movie->setScaledSize(onScreen(kEnlargedMovie));
    // The label now covers the paging and back buttons too; shrink brings them up again.
    ui->label_gif->raise();
}

void Frame_PPTFullScreen::shrink()
{
    m_playButton->show();
    ui->label_gif->setGeometry(onScreen(kNormalBox));
    if (m_movie)
        m_movie->setScaledSize(onScreen(kNormalMovie));
    raiseControls();
}

void Frame_PPTFullScreen::on_btn_close_clicked()
{
    if (m_closing)
        return;
    // Set before close(), which runs closeEvent at once; otherwise the signal would go out a
    // second time from there.
    m_closing = true;
    emit signal_close(m_currentIndex);
    close();
    API_MyAPI::msleep(100);
    deleteLater();
}

void Frame_PPTFullScreen::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        if (!isEnlarged())
            on_btn_last_clicked();
        break;
    case Qt::Key_Right:
        if (!isEnlarged())
            on_btn_next_clicked();
        break;
    case Qt::Key_Escape:
        // Escape works in two steps: the first press shrinks an enlarged animation, the next one
        // closes the view.
        if (isEnlarged()) {
            shrink();
        } else {
            dropAnimation();
            on_btn_close_clicked();
        }
        break;
    default:
        break;
    }
}

void Frame_PPTFullScreen::mousePressEvent(QMouseEvent *event)
{
    // childAt gives the topmost visible child, so a press on something lying over the animation
    // does not shrink it.
    if (event->button() == Qt::LeftButton && isEnlarged()
        && childAt(event->pos()) == ui->label_gif)
        shrink();
}

void Frame_PPTFullScreen::closeEvent(QCloseEvent *event)
{
    // Closed by the window system: report the slide all the same.
    if (!m_closing) {
        m_closing = true;
        dropAnimation();
        emit signal_close(m_currentIndex);
        // Deferred, because this handler and the base class call below still use the object.
        deleteLater();
    }
    QWidget::closeEvent(event);
}
