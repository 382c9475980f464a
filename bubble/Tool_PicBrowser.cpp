/*
 * Shows one lesson picture or GIF animation in a window of its own. The constructor chooses by
 * file name: a picture goes through a graphics scene into the view, an animation plays as a QMovie
 * in the label, and the widget not in use is hidden. Wheel events from either widget are filtered
 * into one zoom path that ends in the form's zoom actions and is shut off for animations. Escape,
 * the exit action and a close by the window system hide the window and emit a close code.
 */
#include "bubble/Tool_PicBrowser.h"
#include "ui_Tool_PicBrowser.h"

#include "bubble/LessonMarkup.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QScrollBar>
#include <QWheelEvent>

namespace
{
// Side of the square picture window in pixels; showPic shrinks it where the screen is too small.
const int kPictureWindowSide = 1000;
// Room a window manager's frame takes around the window.
const QSize kFrameRoom(16, 48);
} // namespace

PicBrowser::PicBrowser(const QString &classFolder, const QString &fileName, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::PicBrowser)
{
    // setupUi also connects the triggered slots to the form's actions by name, so renaming either
    // one breaks the link without a compile error.
    ui->setupUi(this);
    m_zoomAllowed = true;

    ui->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCursor(Qt::OpenHandCursor);
    ui->view->verticalScrollBar()->setEnabled(false);
    // The wheel zooms instead of scrolling, wherever the pointer is.
    ui->view->viewport()->installEventFilter(this);
    ui->label->installEventFilter(this);

    move(m_api.dataPool.screenWidth() - width(),
         m_api.dataPool.screenRect().height() - m_api.dataPool.availableRect().height());
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(API_MyDataPool::global_font_size_G);

    // Names come from the lesson document and must not leave their folder.
    if (fileName.contains(QLatin1String("gif"))) {
        m_zoomAllowed = false;
        QString path = LessonMarkup::resolveInFolder(classFolder + QStringLiteral("/gif"), fileName);
        showGif(path);
    } else {
        QString path =
            LessonMarkup::resolveInFolder(classFolder + QStringLiteral("/picture"), fileName);
        showPic(path);
    }
}

PicBrowser::~PicBrowser()
{
    // Must run while the label still exists: ui is destroyed only after this body.
    dropMovie();
}

void PicBrowser::showPic(QString &fileNamePath)
{
    qDebug() << "PIC";
    if (!m_scene)
        m_scene = new QGraphicsScene(this);
    // The scene is kept between calls and owns its items, so clear() deletes the previous picture.
    m_scene->clear();
    const QPixmap picture(fileNamePath);
    m_scene->addPixmap(picture);
    ui->view->setScene(m_scene);
    ui->view->show();
    ui->label->hide();
    // The form's central widget goes when the view takes its place; the label
    // stays with the window so its pointer remains valid.
    if (centralWidget() != ui->view) {
        ui->label->setParent(this);
        ui->label->hide();
        setCentralWidget(ui->view);
    }
    dropMovie();
    const QRect screen = m_api.dataPool.availableRect();
    const QSize designed(kPictureWindowSide, kPictureWindowSide);
    // With a free area of 1920 x 1040 the frame leaves 1904 x 992, so the window becomes 1000 x
    // 992 and is centred in that area instead of taking the designed position.
    const QSize fitting = designed.boundedTo(screen.size() - kFrameRoom);
    resize(fitting);
    if (fitting == designed)
        move(int(float((Design::kWidth - width()) / 2) * m_api.fx),
             int(float((Design::kHeight - height()) / 2) * m_api.fy));
    else
        move(screen.x() + (screen.width() - width()) / 2,
             screen.y() + (screen.height() - height()) / 2);

    // The whole picture at first; the wheel zooms from there.
    const int frame = 2 * ui->view->frameWidth();
    const QSize room(width() - frame, height() - frame);
    // Starting at 1 keeps a small picture at its own size. In a room of 1000 x 992, a 2000 x 500
    // picture gets min(0.5, 1.984) = 0.5. A null picture has no width to divide by.
    qreal k = 1.0;
    if (!picture.isNull())
        k = qMin(k, qMin(qreal(room.width()) / picture.width(),
                         qreal(room.height()) / picture.height()));
    ui->view->setTransform(QTransform::fromScale(k, k));
}

void PicBrowser::showGif(QString &fileNamePath)
{
    qDebug() << "GIF";
    dropMovie();
    m_movie = std::make_unique<QMovie>(fileNamePath);
    ui->label->setMovie(m_movie.get());
    ui->label->setScaledContents(true);
    ui->label->show();
    ui->view->hide();
    // An unreadable file gives an invalid size, which fitAnimation answers by filling the room.
    fitAnimation(QImageReader(fileNamePath).size());
    m_movie->start();
}

void PicBrowser::fitAnimation(const QSize &natural)
{
    // The label stretches the animation to the window: the window takes the
    // animation's shape, no larger than it was made and than the screen's
    // free area leaves beside a window manager's frame.
    const QRect screen = m_api.dataPool.availableRect();
    const QSize room = size().boundedTo(screen.size() - kFrameRoom);
    // scaled() also enlarges: 400 x 200 in a room of 800 x 600 becomes 800 x 400.
    const QSize fitting = natural.isEmpty() ? room : natural.scaled(room, Qt::KeepAspectRatio);
    resize(fitting);
    move(screen.x() + (screen.width() - width()) / 2,
         screen.y() + (screen.height() - height()) / 2);
}

void PicBrowser::dropMovie()
{
    if (!m_movie)
        return;
    // The label holds a bare pointer to the movie and has to let go before it is deleted.
    if (ui->label->movie() == m_movie.get())
        ui->label->clear();
    m_movie.reset();
}

void PicBrowser::on_actZoomIn_triggered()
{
    const QList<QGraphicsItem *> selected =
        m_scene ? m_scene->selectedItems() : QList<QGraphicsItem *>();
    // One selected item changes alone by a fixed step; otherwise the whole view is multiplied, so
    // steps compound.
    if (selected.size() == 1)
        selected.first()->setScale(selected.first()->scale() + 0.1);
    else
        ui->view->scale(1.1, 1.1);
}

void PicBrowser::on_actZoomOut_triggered()
{
    const QList<QGraphicsItem *> selected =
        m_scene ? m_scene->selectedItems() : QList<QGraphicsItem *>();
    if (selected.size() == 1)
        selected.first()->setScale(selected.first()->scale() - 0.1);
    else
        ui->view->scale(0.9, 0.9);
}

void PicBrowser::on_actExit_triggered()
{
    // The signal comes last because the opener may destroy the window in answer to it.
    hide();
    emit signal_pic_close(kCloseExit);
}

void PicBrowser::zoomByWheel(QWheelEvent *event)
{
    // Accepted even with zoom off, so the wheel does not travel on to a parent widget.
    event->accept();
    if (!m_zoomAllowed)
        return;
    const int delta = event->angleDelta().y();
    if (delta > 0)
        ui->actZoomIn->trigger();
    else if (delta < 0)
        ui->actZoomOut->trigger();
}

bool PicBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        zoomByWheel(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void PicBrowser::wheelEvent(QWheelEvent *event)
{
    zoomByWheel(event);
}

void PicBrowser::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        on_actExit_triggered();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void PicBrowser::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->ignore();
}

void PicBrowser::closeEvent(QCloseEvent *event)
{
    // Refusing the close leaves the object to its opener; only the movie is freed at once.
    event->ignore();
    dropMovie();
    hide();
    qDebug() << "隐藏图片查看器窗口，资源未释放。";
    emit signal_pic_close(kCloseBySystem);
}
