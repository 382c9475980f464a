/*
 * Plays one animation file in a label that disposes of itself: the constructor starts the movie,
 * and a left press or Escape leads to dismiss(), which hides the label, frees the movie and
 * schedules the deletion.
 */
#include "slides/API_myGifLabel.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>

API_GifLabel::API_GifLabel(const QString &path, QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("background-color:#1d1d1d;"));
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);

    // The first frame tells the natural size of the animation.
    const QSize naturalSize = QImageReader(path).size();
    API_MyAPI::msleep(10);
    m_movie = new QMovie(path, QByteArray(), this);
    // A file whose size cannot be read leaves the movie unscaled.
    if (naturalSize.isValid())
        m_movie->setScaledSize(naturalSize);
    API_MyAPI::msleep(10);
    setMovie(m_movie);
    m_movie->start();
}

API_GifLabel::~API_GifLabel() = default;

void API_GifLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dismiss();
}

void API_GifLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        dismiss();
}

void API_GifLabel::dismiss()
{
    if (m_dismissed)
        return;
    // Set before the teardown starts, so a repeated call returns at once.
    m_dismissed = true;
    hide();
    API_MyAPI::msleep(20);
    if (m_movie) {
        m_movie->stop();
        // The label lets go of the movie before it is deleted.
        setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    deleteLater();
}
