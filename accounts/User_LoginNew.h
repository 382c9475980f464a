/*
 * Declares the panel as a thin layer of slots over three helpers: m_panel for flashing, holding
 * and closing, m_db for the accounts and m_api for scaled pictures.
 */
#pragma once

#include "accounts/API_MySQLite.h"
#include "accounts/AccountPanel.h"
#include "accounts/Frame_LineIcon.h"
#include "app/API_MyAPIs.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace Ui {
class LoginNew;
}

// The login and registration panel drawn over the home page. It emits
// signal_login_success (user_name_G already set) and signal_login_cancel when
// it goes, then destroys itself.
class LoginNew : public QWidget
{
    Q_OBJECT
public:
    explicit LoginNew(QWidget *parent = nullptr);
    // Defined in the .cpp, where Ui::LoginNew is complete; QScopedPointer cannot delete a type
    // that is only declared.
    ~LoginNew() override;

signals:
    void signal_login_cancel();
    void signal_login_success();

public slots:
    void on_btn_login_clicked();
    void on_btn_register_clicked();
    void on_btn_action_clicked();
    void slot_back_home();
    void slot_resetPWD();
    void slot_update();
    void slot_timeout();
    void slot_lineTextChange();
    void slot_questionChanged(int textIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Q_DISABLE_COPY(LoginNew)

    void styleWidgets();
    void login();
    void registerAccount();
    void showSuccess(const QString &message);
    void finishClose();

    static int s_flashSteps;

    QScopedPointer<Ui::LoginNew> m_ui;
    // Either "login" or "register"; set by the tab handlers, read by paintEvent() and showEvent().
    QString m_mode = QStringLiteral("login");
    // The callback captures this, which is why copying is disabled and finishClose() must stay
    // callable while m_panel lives.
    AccountPanel m_panel{this, s_flashSteps, [this] { finishClose(); }};
    API_MySQLite m_db;
    API_MyAPI m_api;
};
