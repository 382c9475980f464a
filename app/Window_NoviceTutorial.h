#pragma once

#include "accounts/API_MySQLite.h"

#include <QMainWindow>
#include <QScopedPointer>
#include <QStringList>

class QPushButton;

namespace Ui {
class NoviceTutorial;
}

// Full-screen slideshow for a new learner: each left click (or Space, Return,
// Right) shows the next picture; a click on the last one marks the account and
// emits signal_close. The skip button, Escape and a close leave at once.
class NoviceTutorial : public QMainWindow
{
    Q_OBJECT
public:
    explicit NoviceTutorial(QWidget *parent = nullptr);
    ~NoviceTutorial() override;

    // File names of the tutorial pictures in showing order.
    static QStringList pictureList();
    // False when the tutorial folder holds no picture: nothing to offer.
    static bool hasPictures();

    int page() const { return m_page; }
    QStringList pictures() const { return m_pictures; }

public slots:
    void advance();
    void skip();

signals:
    void signal_close();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Q_DISABLE_COPY(NoviceTutorial)

    void showPicture(int index);
    void finish();

    QScopedPointer<Ui::NoviceTutorial> m_ui;
    API_MySQLite m_db;
    QStringList m_pictures;
    QPushButton *m_skip = nullptr;
    int m_page = 0;
    bool m_finished = false;
};
