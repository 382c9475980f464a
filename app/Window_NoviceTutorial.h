#pragma once

#include "accounts/API_MySQLite.h"

#include <QMainWindow>
#include <QScopedPointer>
#include <QStringList>

namespace Ui {
class NoviceTutorial;
}

// Full-screen slideshow for a new learner: each left click shows the next
// picture; a click on the last one marks the account and emits signal_close.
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

signals:
    void signal_close();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    Q_DISABLE_COPY(NoviceTutorial)

    void showPicture(int index);

    QScopedPointer<Ui::NoviceTutorial> m_ui;
    API_MySQLite m_db;
    QStringList m_pictures;
    int m_page = 0;
    bool m_finished = false;
};
