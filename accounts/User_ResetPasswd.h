#pragma once

#include "accounts/API_MySQLite.h"
#include "accounts/AccountPanel.h"
#include "app/API_MyAPIs.h"

#include <QMainWindow>
#include <QScopedPointer>
#include <QString>

class QLineEdit;

namespace Ui {
class ResetPasswd;
}

// Sets a new password after the security answer has been checked. The
// opener (login panel or home page) is shown again when the window goes.
class User_ResetPasswd : public QMainWindow
{
    Q_OBJECT
public:
    // userName in display form (real quote characters).
    User_ResetPasswd(const QString &userName, QWidget *parent);
    ~User_ResetPasswd() override;

signals:
    void signal_back_home();
    void signal_back();

public slots:
    void on_btn_back_clicked();
    void on_btn_submit_clicked();
    void slot_timeout();
    void slot_lineTextChange();
    void on_btn_close_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Q_DISABLE_COPY(User_ResetPasswd)

    bool verify();
    void leave();

    static int s_flashSteps;

    QScopedPointer<Ui::ResetPasswd> m_ui;
    QString m_userName;
    AccountPanel m_panel{this, s_flashSteps, [this] { leave(); }};
    API_MySQLite m_db;
    API_MyAPI m_api;
};
