/*
 * Declares the slide window, which ties a filtered list of slides to the widgets that show them.
 * m_currentIndex is the state they share: paging, the number reported by the full-screen view and
 * the saved progress go through it. Between calls it stays from 0 to the last slide, or at 0
 * without slides.
 */
#pragma once

#include "accounts/API_MySQLite.h"
#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/API_myclicktime.h"

#include <QMainWindow>
#include <QScopedPointer>
#include <QStringList>

class QLabel;
class QMovie;
class QPushButton;

namespace Ui {
class PowerPointMode;
}

// One class in slide mode: pages through the slide pictures, shows each
// slide's animation partner beside it, saves the reached slide on close.
class PowerPointMode : public QMainWindow
{
    Q_OBJECT
public:
    PowerPointMode(const QString &subject, const QString &part, const QString &className,
                   QStringList &slideList, QWidget *parent = nullptr);
    ~PowerPointMode() override;

    int currentIndex() const { return m_currentIndex; }
    int slideCount() const { return m_slideCount; }

signals:
    // True only for a close on the last slide while the stored status was still 0.
    void signal_close(bool finished);

public slots:
    void on_btn_first_clicked();
    void on_btn_last_clicked();
    void on_btn_next_clicked();
    void on_btn_end_clicked();
    void on_btn_back_clicked();
    void on_btn_PPTFUllscreen_clicked();
    void on_btn_playGif_clicked();
    void slot_closeFullscreenWindow(int currentPicNum);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Q_DISABLE_COPY(PowerPointMode)

    void fitToScreen();
    QRect scaled(const QRect &design) const;
    void applyStyles();
    void showCurrentSlide();
    void stopAnimation();
    QString progressField(const QString &suffix) const;

    QScopedPointer<Ui::PowerPointMode> ui;
    API_MyAPI m_api;
    API_MyDataPool m_dataPool;
    API_MySQLite m_db;
    clickTime *m_clickGuard = nullptr;

    QString m_subject;
    QString m_part;
    QString m_className;
    QStringList m_slideList;
    QString m_slideDirectory;
    int m_currentIndex = 0;
    int m_slideCount = 0;
    // Zero means not finished yet; closeEvent() sets it to 1 after recording completion.
    int m_storedStatus = 0;
    // Size of the window against its design size; below 1 on small screens.
    qreal m_slideScale = 1.0;
    // Where the current slide's animation is looked for; the file need not exist.
    QString m_partnerPath;

    // Null while no animation is loaded, and freed through stopAnimation().
    QMovie *m_movie = nullptr;
    QLabel *m_gifLabel = nullptr;
    QPushButton *m_playButton = nullptr;

};
