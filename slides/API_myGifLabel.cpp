#include "slides/API_myGifLabel.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>

API_GifLabel::API_GifLabel(const QString &path, QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("background-color:#1d1d1d;"));
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);

    // Any tap ends it; the back button shows a touch screen's child so.
    auto *back = new QPushButton(this);
    back->setObjectName(QStringLiteral("btn_back"));
    m_api.btnStyleSheet(back, 30, 30, QStringLiteral(":/UI/select/back.png"),
                        QStringLiteral(":/UI/select/back_hover.png"),
                        QStringLiteral(":/UI/select/back.png"));
    back->setFixedSize(back->size().expandedTo(QSize(48, 48)));
    back->setAccessibleName(tr("Back"));
    connect(back, &QPushButton::clicked, this, &API_GifLabel::dismiss);

    // The first frame tells the natural size of the animation.
    const QSize naturalSize = QImageReader(path).size();
    API_MyAPI::msleep(10);
    m_movie = new QMovie(path, QByteArray(), this);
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
