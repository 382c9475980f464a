#pragma once

#include "app/API_MyAPIs.h"
#include "bubble/CloseCodes.h"

#include <QMainWindow>
#include <QScopedPointer>
#include <QString>

#include <memory>

class QCloseEvent;
class QGraphicsScene;
class QKeyEvent;
class QMouseEvent;
class QMovie;
class QWheelEvent;

namespace Ui {
class PicBrowser;
}

// Full view of a bubble's picture (zoomed with the wheel, dragged by hand) or
// animation (played). Reports 1100 when the learner exits, 1101 when the
// window system closes it; the opener destroys it.
class PicBrowser : public QMainWindow
{
    Q_OBJECT
public:
    PicBrowser(const QString &classFolder, const QString &fileName, QWidget *parent = nullptr);
    ~PicBrowser() override;

    bool zoomAllowed() const { return m_zoomAllowed; }
    QMovie *movie() const { return m_movie.get(); }

    static constexpr int kCloseExit = CloseCode::kPictureExit;
    static constexpr int kCloseBySystem = CloseCode::kPictureBySystem;

signals:
    void signal_pic_close(int closeCode);

public slots:
    void showPic(QString &fileNamePath);
    void showGif(QString &fileNamePath);
    void on_actZoomIn_triggered();
    void on_actZoomOut_triggered();
    void on_actExit_triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Q_DISABLE_COPY(PicBrowser)

    void zoomByWheel(QWheelEvent *event);
    void dropMovie();
    void fitAnimation(const QSize &natural);

    QScopedPointer<Ui::PicBrowser> ui;
    bool m_zoomAllowed = true;
    API_MyAPI m_api;
    QGraphicsScene *m_scene = nullptr;
    // Deliberately without a parent; owned here so it goes with the browser.
    std::unique_ptr<QMovie> m_movie;
};
