#include "app/Window_Home.h"
#include "app/FullScreen.h"
#include "app/FocusRing.h"

#include "accounts/API_MySQLite.h"
#include "accounts/DatabaseGuard.h"
#include "accounts/User_LoginNew.h"
#include "accounts/User_ResetPasswd.h"
#include "app/Frame_APPButton.h"
#include "app/MessageBox.h"
#include "app/PageBackground.h"
#include "app/SaveNotice.h"
#include "app/Settings.h"
#include "app/Translation.h"
#include "app/Version.h"
#include "app/Window_NoviceTutorial.h"
#include "course/CourseStore.h"
#include "course/Window_SubjectSelect.h"
#include "update/Frame_UpData.h"
#include "ui_Window_Home.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPainter>
#include <QRegion>
#include <QTimer>

namespace {

const char kTabStyle[] =
    "QTabBar::tab{ color:white;height:%1px;width:%2px;border-top-left-radius:%3px;"
    "border-top-right-radius:%3px;border:1px solid rgb(147,233,255);background-color:rgba(255,"
    "255,255,35);}QTabBar::tab:hover{background-color:rgba(255,255,255,70);border:1px solid "
    "rgb(147,233,255);}QTabBar::tab:selected{background-color:rgba(255,255,255,70);border-"
    "bottom:5px;}QTabWidget:pane{top: -1px;border: 1px solid rgb(147,233,255);background-"
    "color:rgba(255,255,255,70);border-bottom-left-radius:%3px;border-bottom-right-radius:10px;"
    "border-top-right-radius:%3px;border-top:0px;}";

const char kAccountMenuStyle[] =
    "QMenu {background-color : rgb(215,244,255);padding:0px;border-radius:10px;} "
    "QMenu::indicator{ image: none}QMenu::item {font-size:12pt;color: rgb(40,40,40);"
    "min-width:120px;padding :15px;padding-left:50px;background-color:rgb(215,244,255);margin: 0px "
    "0px;border-radius:10px;}QMenu::item:selected {font-size:12pt;left: 50px;color: "
    "rgb(19,186,255);background-color : rgb(255,255,255);}";

const char kListStyle[] = "QListWidget{background-color:rgb(255, 255, 255, 0);border: none;}";

// Launcher entries "id_name_icon", by tab.
const QList<QStringList> &launcherEntries()
{
    static const QList<QStringList> entries = {
        {QStringLiteral("quorvale_Qourvale_my-quorvale"), QStringLiteral("thonny_Thonny_thonny"),
         QStringLiteral("geany_Geany_geany"), QStringLiteral("arduino_Arduino_arduino")},
        {QStringLiteral("lxterminal_Terminal_lxterminal"),
         QStringLiteral("lxtask_Task Manager_utilities-system-monitor"),
         QStringLiteral("xarchiver_Archiver_xarchiver"),
         QStringLiteral("galculator_Calculator_galculator"),
         QStringLiteral("pcmanfm_File Manager_user-file-manager"),
         QStringLiteral("mousepad_Text Editor_mousepad")},
        {QStringLiteral("vlc_VLC Player_vlc"), QStringLiteral("chromium-browser_Chromium_chromium")},
        {QStringLiteral("forum_Forum_my-forum"), QStringLiteral("tambrel_Tambrel_my-tambrel")},
    };
    return entries;
}

// Tab titles, by the keys of app_category.
[[maybe_unused]] const char *const kTabTitles[] = {
    QT_TRANSLATE_NOOP("HomePage", "Programing"),
    QT_TRANSLATE_NOOP("HomePage", "Accessories"),
    QT_TRANSLATE_NOOP("HomePage", "Multimedia"),
    QT_TRANSLATE_NOOP("HomePage", "Link"),
};

// Names under the launcher buttons that have a name of their own in another
// language; the others (Thonny, Geany, ...) are names that stay.
[[maybe_unused]] const char *const kProgramNames[] = {
    QT_TRANSLATE_NOOP("APPButton", "Terminal"),
    QT_TRANSLATE_NOOP("APPButton", "Task Manager"),
    QT_TRANSLATE_NOOP("APPButton", "Archiver"),
    QT_TRANSLATE_NOOP("APPButton", "Calculator"),
    QT_TRANSLATE_NOOP("APPButton", "File Manager"),
    QT_TRANSLATE_NOOP("APPButton", "Text Editor"),
    QT_TRANSLATE_NOOP("APPButton", "VLC Player"),
    QT_TRANSLATE_NOOP("APPButton", "Forum"),
};

const QColor kWhite(255, 255, 255);
const QBrush kPanelFill(QColor(255, 255, 255, 50), Qt::SolidPattern);
const QColor kPanelBorder(147, 233, 255, 255);
// The colour of every pixel of the dimming picture "black.png".
const QColor kDimming(0, 0, 0, 150);
constexpr int kTutorialDelayMs = 1000;
// How soon the database start-up is tried again while another program
// holds the database.
constexpr int kDatabaseRetryMs = 3000;

// What the page paints beneath its widgets: the picture, the two panels and
// the band across the top.
void paintBackdrop(QPainter &painter, const QRect &page, float fx, float fy, const QBrush &uncovered)
{
    const QRect picture = PageBackground::paintPicture(painter, fx, fy);
    // What the picture leaves uncovered (a page larger than the screen it was
    // laid out for) gets what Qt would have cleared it to.
    if (!picture.contains(page)) {
        for (const QRect &part : QRegion(page).subtracted(picture))
            painter.fillRect(part, uncovered);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(kPanelBorder, 1));
    painter.setBrush(kPanelFill);
    for (int top : {110, 590})
        painter.drawRoundedRect(QRect(int(30 * fx), int(top * fy), int(552 * fx), int(462 * fy)),
                                8 * fx, 8 * fy);

    PageBackground::paintBand(painter, page.width(), fy, 80);
}

} // namespace

HomePage::HomePage(QWidget *parent) : QMainWindow(parent), ui(new Ui::Home)
{
    ui->setupUi(this);
    // The tray icon follows the first paint (finishStartup).
    // The program ends with this page alone: a lesson window closed while
    // every other window is hidden must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The picture covers the page: Qt need not clear its 8 MB first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);

    m_clickGuard = new clickTime(this);

    // Launched programs inherit it; machines without that folder keep ours.
    QDir::setCurrent(Settings::learnerHome());

    setSharedValues();
    if (!checkLanguage())
        return;

    centralWidget()->lower();

    // The database work follows the first paint (startDatabase).

    m_tutorialTimer = new QTimer(this);
    m_tutorialTimer->setInterval(kTutorialDelayMs);
    connect(m_tutorialTimer, &QTimer::timeout, this, &HomePage::slot_timeout);

    styleButtons();
    layoutTabWidget();
    prepareLauncher();
    buildAccountMenu();
    layoutPage();
    PutAPPs();
    m_ready = true;
}

HomePage::~HomePage() { delete m_trayMenu; }

void HomePage::setSharedValues()
{
    API_MyDataPool::current_page = QStringLiteral("home");
    API_MyDataPool::g_fontName = QStringLiteral("Nunito");
    API_MyDataPool::g_appName_font_size = int(m_api.fx * 20);
    API_MyDataPool::global_font_size_G = m_api.designFont(QStringLiteral("Nunito"), 12, 50);
    API_MyDataPool::catalog_font = QStringLiteral("Piboto");
    API_MyDataPool::software_version = QString::fromLatin1(Version::kNumber);
}

QString HomePage::detectLanguage(const QString &homePath, const QString &courseRoot,
                                 QString *error)
{
    return CourseStore::interfaceLanguage(homePath, courseRoot, error);
}

bool HomePage::checkLanguage()
{
    QString error;
    const QString language = detectLanguage(QDir::homePath(), Settings::courseRoot(), &error);
    if (language.isEmpty()) {
        MessageBox::critical(this, QStringLiteral("Error"), error);
        return false;
    }
    API_MyDataPool::language_G = language;
    // Before any other window exists, so every one is built in this language.
    Translation::install(language);
    ui->retranslateUi(this);
    return true;
}

void HomePage::styleButtons()
{
    // The dimming overlay waits for the first paint (ensureOverlay).
    m_api.btnStyleSheet(ui->btn_desktop, 31, 16, QStringLiteral(":/UI/homePage/desktop.png"),
                        QStringLiteral(":/UI/homePage/desktop-hover.png"),
                        QStringLiteral(":/UI/homePage/desktop.png"));
    styleAccountButton(false);
    m_api.btnStyleSheet(ui->btn_update, 1640, 20, QStringLiteral(":/UI/homePage/update.png"),
                        QStringLiteral(":/UI/homePage/update-hover.png"),
                        QStringLiteral(":/UI/homePage/update.png"));
    m_api.btnStyleSheet(ui->btn_poweroff, 1840, 16, QStringLiteral(":/UI/homePage/shutdown.png"),
                        QStringLiteral(":/UI/homePage/shutdown-hover.png"),
                        QStringLiteral(":/UI/homePage/shutdown.png"));
    const QString python = QStringLiteral(":/UI/homePage/Python .png");
    m_api.btnStyleSheet(ui->btn_python, 192, 191, python, python, python);
    const QString quorvale = QStringLiteral(":/UI/homePage/quorvale.png");
    m_api.btnStyleSheet(ui->btn_quorvale, 177, 666, quorvale, quorvale, quorvale);

    // Said by a screen reader, and reached with Tab: the tiles first.
    const struct {
        QPushButton *button;
        QString name;
    } named[] = {
        {ui->btn_python, tr("Python Lessons")},   {ui->btn_quorvale, tr("Quorvale Lessons")},
        {ui->btn_account, tr("Account")},         {ui->btn_desktop, tr("Desktop")},
        {ui->btn_update, tr("Update")},           {ui->btn_poweroff, tr("Power off")},
    };
    QWidget *previous = nullptr;
    for (const auto &n : named) {
        n.button->setAccessibleName(n.name);
        // Tab only: a tap leaves no ring behind.
        n.button->setFocusPolicy(Qt::TabFocus);
        FocusRing::attach(n.button);
        if (previous)
            setTabOrder(previous, n.button);
        previous = n.button;
    }
    ui->btn_python->setFocus();
}

void HomePage::layoutTabWidget()
{
    const float fx = m_api.fx;
    const float fy = m_api.fy;
    m_api.setSizePos(ui->tabW_APP, QStringLiteral("all"), 595, 110, 1295, 940);
    ui->tabW_APP->setFont(m_api.designFont(API_MyDataPool::g_fontName, 25, 55));
    ui->tabW_APP->setStyleSheet(QString::fromLatin1(kTabStyle)
                                    .arg(int(fy * 90))
                                    .arg(int(fx * 250))
                                    .arg(int(fx * 10)));
    ui->tabW_APP->setCurrentIndex(0);
}

void HomePage::layoutPage()
{
    const float fx = m_api.fx;

    m_pythonCaption = makeCaption(tr("Python Lessons"), ui->btn_python);
    m_quorvaleCaption = makeCaption(tr("Quorvale Lessons"), ui->btn_quorvale);

    // Right of the account button, which a small screen grows for a finger.
    ui->label_name->move(qMax(int(230 * fx), ui->btn_account->geometry().right() + 4),
                         int(20 * m_api.fy));
    showName(tr("Please Login!"));

    m_api.setlabelText(ui->label_version, kWhite, m_api.designFont(API_MyDataPool::g_fontName, 25, 50),
                       QStringLiteral("V") + API_MyDataPool::software_version);
    ui->label_version->move(qMax(int(fx * 1700), ui->btn_update->geometry().right() + 4),
                            int(fx * 20));
}

QLabel *HomePage::makeCaption(const QString &text, const QWidget *tile)
{
    auto *caption = new QLabel(ui->centralwidget);
    m_api.setlabelText(caption, kWhite, m_api.designFont(API_MyDataPool::g_fontName, 35, 50),
                       text);
    caption->move(tile->x() + (tile->width() - caption->width()) / 2,
                  tile->y() + tile->height() + 30);
    return caption;
}

void HomePage::showName(const QString &text)
{
    m_api.setlabelText(ui->label_name, kWhite,
                       m_api.designFont(API_MyDataPool::g_fontName, 20, 50), text);
}

void HomePage::styleAccountButton(bool loggedIn)
{
    const QString base = loggedIn ? QStringLiteral(":/UI/homePage/accounted")
                                  : QStringLiteral(":/UI/homePage/account");
    m_api.btnStyleSheet(ui->btn_account, 160, 16, base + QStringLiteral(".png"),
                        base + QStringLiteral("-hover.png"), base + QStringLiteral(".png"));
    ui->btn_account->setFocusPolicy(Qt::TabFocus); // the style took it
}

void HomePage::prepareLauncher()
{
    if (!m_launcherLists.isEmpty())
        return;
    const QMetaEnum categories = QMetaEnum::fromType<app_category>();
    const int tabs = qMin(ui->tabW_APP->count(), launcherEntries().size());
    for (int i = 0; i < tabs; ++i) {
        ui->tabW_APP->setTabText(i, tr(categories.key(i)));
        m_launcherLists.append(nullptr);
        m_launcherFilled.append(false);
    }
    // Only the visible tab needs its list before the first frame; a hidden
    // list would still be polished with the tab widget's style sheet.
    const int tab = ui->tabW_APP->currentIndex();
    if (tab >= 0 && tab < tabs)
        m_launcherLists[tab] = makeLauncherList(ui->tabW_APP->widget(tab));
}

void HomePage::PutAPPs()
{
    prepareLauncher();
    // The other tabs get their buttons after the first frame (finishStartup).
    fillLauncherTab(ui->tabW_APP->currentIndex());
    connect(ui->tabW_APP, &QTabWidget::currentChanged, this, &HomePage::fillLauncherTab);
}

QListWidget *HomePage::makeLauncherList(QWidget *page) const
{
    auto *list = new QListWidget(page);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setResizeMode(QListView::Adjust);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setSpacing(int(m_api.fx * 30));
    // Tab goes to the entries themselves; the list has nothing to select.
    list->setFocusPolicy(Qt::NoFocus);
    list->setStyleSheet(QString::fromLatin1(kListStyle));
    // Item views keep the application's own font instead of the page's; laying
    // out the items measures its line height, which would load that font for
    // nothing the list shows: its items have no text.
    list->setFont(page->font());
    auto *grid = new QGridLayout(page);
    grid->addWidget(list);
    // Made after the first frame, it would stay hidden on a page already shown.
    list->show();
    return list;
}

void HomePage::fillLauncherTab(int tab)
{
    if (tab < 0 || tab >= m_launcherLists.size())
        return;
    if (!m_launcherLists.at(tab))
        m_launcherLists[tab] = makeLauncherList(ui->tabW_APP->widget(tab));
    QListWidget *list = m_launcherLists.at(tab);
    if (!m_launcherFilled.at(tab)) {
        m_launcherFilled[tab] = true;
        for (const QString &entry : launcherEntries().at(tab)) {
            auto *button = new APPButton(entry, this);
            connect(button, &APPButton::signal_appEnter, this, &HomePage::on_btn_desktop_clicked);
            auto *item = new QListWidgetItem(list);
            item->setFlags(Qt::NoItemFlags);
            item->setSizeHint(button->size());
            list->setItemWidget(item, button);
        }
    }
    // Adding item widgets lays the list out at whatever size it had then;
    // once it is visible and sized, lay it out now rather than after the
    // view's own delayed re-layout (a visible jump of the scroll bar).
    if (list->isVisible())
        list->doItemsLayout();
}

void HomePage::buildAccountMenu()
{
    m_accountMenu = new QMenu(this);
    m_accountMenu->addAction(tr("Reset Password"), this,
                             &HomePage::slot_CreateResetPasswordWindow);
    m_accountMenu->addAction(tr("Exit"), this, &HomePage::slot_accountExit);
    m_accountMenu->setStyleSheet(QString::fromLatin1(kAccountMenuStyle));
    // The style sheet gives sizes only; the family is the interface's.
    m_accountMenu->setFont(QFont(API_MyDataPool::g_fontName));
    const QRect button = ui->btn_account->geometry();
    m_accountMenuPos = QPoint(button.right() + 1, button.bottom() + 1);
    m_accountMenu->move(m_accountMenuPos);
}

void HomePage::buildTray()
{
    if (m_trayIcon)
        return;
    m_trayMenu = new QMenu(QApplication::desktop());
    m_trayMenu->addAction(tr("Open"), this, &HomePage::slot_show);
    m_trayMenu->addAction(tr("update"), this, &HomePage::slot_update);
    m_trayMenu->addAction(tr("Exit"), this, &HomePage::close);

    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/UI/homePage/software_icon.png")), this);
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &HomePage::slot_iconActivated);
    m_trayIcon->show();
}

void HomePage::ensureOverlay()
{
    if (m_overlay)
        return;
    // Filled with the overlay picture's one colour instead of decoding a
    // whole-screen picture of it: the same look without 8 MiB and its decode.
    m_overlay = new QLabel(this);
    QPalette palette = m_overlay->palette();
    palette.setColor(QPalette::Window, kDimming);
    m_overlay->setPalette(palette);
    m_overlay->setAutoFillBackground(true);
    m_overlay->setGeometry(0, 0, int(float(Design::kWidth) * m_api.fx),
                           int(float(Design::kHeight) * m_api.fy));
    m_overlay->raise();
    m_overlay->hide();
}

void HomePage::finishStartup()
{
    if (m_startupFinished || !m_ready)
        return;
    m_startupFinished = true;
    startDatabase();
    buildTray();
    ensureOverlay();
    // One tab per turn of the event loop, so input is never held up long.
    for (int tab = 0; tab < m_launcherLists.size(); ++tab)
        QTimer::singleShot(0, this, [this, tab] { fillLauncherTab(tab); });
}

void HomePage::startDatabase()
{
    if (m_databaseStarted)
        return;
    API_MySQLite::setSaveFailedHandler(&SaveNotice::showSaveFailed);
    if (DatabaseGuard::startUp(m_db)) {
        m_databaseStarted = true;
        return;
    }
    // Another program holds the database: the page goes on, and the work is
    // tried again in a while.
    if (!m_databaseRetryPending) {
        m_databaseRetryPending = true;
        QTimer::singleShot(kDatabaseRetryMs, this, [this] {
            m_databaseRetryPending = false;
            startDatabase();
        });
    }
}

void HomePage::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    fillLauncherTab(ui->tabW_APP->currentIndex());
}

void HomePage::setTutorialDelay(int ms)
{
    if (m_tutorialTimer)
        m_tutorialTimer->setInterval(ms);
}

bool HomePage::isTutorialScheduled() const
{
    return m_tutorialTimer && m_tutorialTimer->isActive();
}

void HomePage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &HomePage::finishStartup);
    }
    QPainter painter(this);
    paintBackdrop(painter, rect(), m_api.fx, m_api.fy, palette().window());
}

void HomePage::on_btn_desktop_clicked()
{
    m_api.msleep(100);
    hide();
}

void HomePage::on_btn_python_clicked() { openLesson(QStringLiteral("python")); }

void HomePage::on_btn_quorvale_clicked() { openLesson(QStringLiteral("quorvale")); }

void HomePage::openLesson(const QString &subject)
{
    if (!m_clickGuard->isClick())
        return;
    if (API_MyDataPool::user_name_G.isEmpty()) {
        on_btn_account_clicked();
        return;
    }
    startDatabase();
    API_MyDataPool::current_subject_name_G = subject;
    auto *selection = new Window_SubjectSelect(this);
    FullScreen::show(selection);
    m_api.msleep(100);
    hide();
}

void HomePage::on_btn_account_clicked()
{
    if (!API_MyDataPool::user_name_G.isEmpty()) {
        m_accountMenu->popup(ui->centralwidget->mapToGlobal(m_accountMenuPos));
        return;
    }
    ensureOverlay();
    m_overlay->show();
    m_overlay->raise();
    slot_CreateLoginWindow();
}

void HomePage::slot_CreateLoginWindow()
{
    startDatabase();
    auto *login = new LoginNew(this);
    connect(login, &LoginNew::signal_login_success, this, &HomePage::slot_loginSuccess);
    connect(login, &LoginNew::signal_login_cancel, this, &HomePage::slot_loginCancel);
    login->setWindowModality(Qt::ApplicationModal);
    login->move(m_pool.screenWidth() / 2 - login->width() / 2,
                m_pool.screenHeight() / 2 - login->height() / 2);
    login->show();
}

void HomePage::slot_loginSuccess()
{
    styleAccountButton(true);
    showName(API_MySQLite::displayForm(API_MyDataPool::user_name_G));

    // A new account is offered the tutorial once it is logged in, if there is one.
    if (NoviceTutorial::hasPictures()
        && m_db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(API_MyDataPool::user_name_G,
                                                   QStringLiteral("user_first_login"))
               == 1)
        m_tutorialTimer->start();
}

void HomePage::slot_loginCancel()
{
    if (m_overlay)
        m_overlay->hide();
    setEnabled(true);
    // The panel had the keys; they come back to the first tile.
    activateWindow();
    ui->btn_python->setFocus();
}

void HomePage::slot_accountExit()
{
    m_tutorialTimer->stop();
    API_MyDataPool::user_name_G.clear();
    styleAccountButton(false);
    showName(tr("Login"));
}

void HomePage::slot_CreateResetPasswordWindow()
{
    auto *reset = new User_ResetPasswd(API_MySQLite::displayForm(API_MyDataPool::user_name_G), this);
    reset->setWindowModality(Qt::ApplicationModal);
    const API_MyDataPool pool;
    const QRect available = pool.availableRect();
    const int width = available.right() - available.left() + 1;
    const int height = available.bottom() - available.top() + 1;
    reset->move(width / 2 - reset->width() / 2, height / 2 - reset->height() / 2);
    reset->show();
}

void HomePage::on_btn_poweroff_clicked()
{
    if (confirmQuit())
        close();
}

bool HomePage::confirmQuit()
{
    if (!m_quitting) {
        const QMessageBox::StandardButton answer = MessageBox::information(
            this, tr("Exit"), tr("Whether to close the Verodesk?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        m_quitting = answer == QMessageBox::Yes;
    }
    return m_quitting;
}

void HomePage::closeEvent(QCloseEvent *event)
{
    // The window manager's close and the tray's "Exit" ask the power question too.
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

void HomePage::on_btn_update_clicked()
{
    QPointer<updata> update = new updata(this);
    // Its first step failed inside the constructor: it has closed itself.
    if (!update || update->isClosed())
        return;
    update->move(0, 0);
    // A child of the page: at the design size it would reach past a smaller
    // screen, with its download line off the centre or cut.
    update->resize(m_pool.screenWidth(), m_pool.screenHeight());
    FullScreen::show(update);
}

void HomePage::slot_update() { on_btn_update_clicked(); }

void HomePage::slot_show()
{
    if (API_MyDataPool::current_page == QLatin1String("home"))
        FullScreen::show(this);
}

void HomePage::slot_iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        slot_show();
}

void HomePage::slot_timeout()
{
    m_tutorialTimer->stop();
    // The learner has moved on (a lesson tile, the desktop): not now; the
    // next login offers it again.
    if (!isVisible())
        return;
    auto *tutorial = new NoviceTutorial(this);
    connect(tutorial, &NoviceTutorial::signal_close, this, &HomePage::slot_show);
    FullScreen::show(tutorial);
    hide();
}
