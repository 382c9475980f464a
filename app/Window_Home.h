#pragma once

#include "accounts/API_MySQLite.h"
#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/API_myclicktime.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QSystemTrayIcon>

class APPButton;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;

namespace Ui {
class Home;
}

// The full-screen home page: lesson tiles, launcher, account and update
// buttons, and the tray icon that brings the page back when it is hidden.
class HomePage : public QMainWindow
{
    Q_OBJECT
public:
    enum app_category { Programing = 1, Accessories = 2, Multimedia = 3, Link = 4 };
    Q_ENUM(app_category)

    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    // False when the language could not be decided: the page must not be shown.
    bool isReady() const { return m_ready; }

    // Decides the language from the home directory name and the course root:
    // "en" or "zh", or empty with the message to show in *error.
    static QString detectLanguage(const QString &homePath, const QString &courseRoot,
                                  QString *error);

    // Work the first frame does not need (database start-up work, tray icon,
    // launcher tabs not shown, dimming overlay). Runs once after the first paint; safe to call again.
    void finishStartup();
    bool isStartupFinished() const { return m_startupFinished; }

    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *trayMenu() const { return m_trayMenu; }
    QMenu *accountMenu() const { return m_accountMenu; }
    QLabel *dimmingOverlay() const { return m_overlay; }
    QPoint accountMenuPosition() const { return m_accountMenuPos; }
    void setTutorialDelay(int ms);
    bool isTutorialScheduled() const;

public slots:
    void on_btn_desktop_clicked();
    void on_btn_python_clicked();
    void on_btn_account_clicked();
    void on_btn_quorvale_clicked();
    void on_btn_poweroff_clicked();
    void on_btn_update_clicked();
    void slot_loginSuccess();
    void slot_loginCancel();
    void slot_show();
    void slot_timeout();
    void slot_iconActivated(QSystemTrayIcon::ActivationReason reason);
    void slot_CreateResetPasswordWindow();
    void slot_CreateLoginWindow();
    void slot_accountExit();
    void slot_update();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Q_DISABLE_COPY(HomePage)

    void buildTray();
    // Asks the power question once; true when the program is to end.
    bool confirmQuit();
    void setSharedValues();
    bool checkLanguage();
    void styleButtons();
    void layoutTabWidget();
    void layoutPage();
    void prepareLauncher();
    void PutAPPs();
    void fillLauncherTab(int tab);
    QListWidget *makeLauncherList(QWidget *page) const;
    void startDatabase();
    void buildAccountMenu();
    void ensureOverlay();
    void openLesson(const QString &subject);
    void showName(const QString &text);
    void styleAccountButton(bool loggedIn);
    QLabel *makeCaption(const QString &text, const QWidget *tile);

    API_MySQLite m_db;
    API_MyAPI m_api;
    API_MyDataPool m_pool;
    QScopedPointer<Ui::Home> ui;
    clickTime *m_clickGuard = nullptr;
    QTimer *m_tutorialTimer = nullptr;
    QMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_accountMenu = nullptr;
    QPoint m_accountMenuPos;
    QLabel *m_overlay = nullptr;
    QLabel *m_pythonCaption = nullptr;
    QLabel *m_quorvaleCaption = nullptr;
    QList<QListWidget *> m_launcherLists;
    QList<bool> m_launcherFilled;
    bool m_ready = false;
    bool m_quitting = false; // the power question was answered with Yes
    bool m_painted = false;
    bool m_startupFinished = false;
    bool m_databaseStarted = false;
    bool m_databaseRetryPending = false;
};
