#pragma once

#include "app/API_MyAPIs.h"

#include <QScopedPointer>
#include <QStringList>
#include <QWidget>

class QMovie;
class QPushButton;

namespace Ui {
class Frame_PPTFullScreen;
}

// The slides of a class over the whole screen, paged with the arrow keys;
// reports the slide it ended on when it closes.
class Frame_PPTFullScreen : public QWidget
{
    Q_OBJECT
public:
    // The directory must end with a slash, as file names are appended directly. The index is
    // brought into range if slides are found.
    Frame_PPTFullScreen(const QString &slideDirectory, int index, QWidget *parent = nullptr);
    ~Frame_PPTFullScreen() override;

    int currentIndex() const { return m_currentIndex; }
    bool isEnlarged() const;

signals:
    void signal_close(int PicNum);

public slots:
    void on_btn_last_clicked();
    void on_btn_next_clicked();
    void on_btn_close_clicked();
    void on_btn_playGif_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Q_DISABLE_COPY(Frame_PPTFullScreen)

    void showSlide();
    void setUpAnimation();
    void dropAnimation();
    void shrink();
    // The back, previous and next buttons a tap reaches, over the slide.
    void setUpControls();
    void raiseControls();
    bool partnerExists() const;
    QRect onScreen(const QRect &design) const;
    QSize onScreen(const QSize &design) const;

    QScopedPointer<Ui::Frame_PPTFullScreen> ui;
    API_MyAPI m_api;
    QString m_slideDirectory;
    int m_currentIndex = 0;
    QStringList m_slideList;
    QStringList m_partnerList;
    QString m_slidePath;
    // Set by showSlide(), and empty when the slide has no animation name.
    QString m_partnerPath;
    // Null while the current slide has no animation; paging frees it early, otherwise it goes with
    // the view.
    QMovie *m_movie = nullptr;
    QPushButton *m_playButton = nullptr;
    bool m_closing = false;
};
