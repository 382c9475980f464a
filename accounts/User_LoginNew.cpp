/*
 * Runs sign-in and account creation as three pages of one stacked widget: 0 for login, 1 for
 * registration, 2 for the success message. The two tab handlers switch pages and set m_mode, which
 * decides where paintEvent() draws the underline and which field showEvent() focuses. The action
 * button goes through m_panel's accepting() and settle() pair to login() or registerAccount(),
 * which check their fields in order and stop at the first one that fails. Closing is left to
 * m_panel, which was given finishClose() as its callback. The password reset opens as a separate
 * window, with this panel hidden meanwhile.
 */
#include "accounts/User_LoginNew.h"

#include "accounts/User_ResetPasswd.h"
#include "app/API_MyDataPool.h"
#include "app/FocusRing.h"
#include "app/MessageBox.h"

#include "ui_User_LoginNew.h"

#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The chosen tab is told apart by size as well as colour: 30px blue here against 20px dark grey in
// kInactiveTab.
const char kActiveTab[] =
    "QPushButton{min-height:44px;font-size:30px;color:rgba(19,186,255,1);border-radius:0px;}"
    "QPushButton:hover{font-size:30px;color:rgba(19,186,255,1);border-radius:0px;}"
    "QPushButton:pressed{font-size:30px;color:rgba(19,186,255,1);border-radius:0px;"
    "background:rgba(255,255,255,0);}";

const char kInactiveTab[] =
    "QPushButton{min-height:44px;font-size:20px;color:rgba(50,50,50,1);border-radius:0px;}"
    "QPushButton:hover{font-size:20px;color:rgba(19,186,255,1);border-radius:0px;}"
    "QPushButton:pressed{font-size:20px;color:rgba(19,186,255,1);border-radius:0px;"
    "background:rgba(255,255,255,0);}";

// slot_questionChanged() searches for the opening "QComboBox{color:#888888;" literally. If that
// part is respelled here, even by a space, the replacement finds nothing and a chosen question
// stays grey.
const char kQuestionStyle[] =
    "QComboBox{color:#888888;border:1px solid rgb(221,221,221);border-radius:4px;"
    "background:rgba(255,255,255,0);}"
    "QComboBox QAbstractItemView {height:50px;border: 1px solid rgb(221,221,221); "
    "background-color:rgb(255,255,255);}"
    "QListView::item{font:18px;height:60px;padding-left:0px;background:rgb(255,255,255);"
    "color:rgb(51,51,51);}"
    "QListView::item:hover{height:60px;background:rgba(255,255,255,0);color:rgb(19,186,255);}"
    "QComboBox::drop-down{border: 0px;}"
    "QComboBox::down-arrow {left:-20px;image: url(:/UI/account/under_icon.png);}";

const char kNamePattern[] = R"([^\\/':*?"<>|-]*)";
// Looser than the name pattern: a password may contain : * ? < and >.
const char kPasswordPattern[] = R"([^\\/'"|-]*)";

const char kAccountIcon[] = ":/UI/account/account_icon.png";
const char kPasswordIcon[] = ":/UI/account/password_icon.png";
const char kAnswerIcon[] = ":/UI/account/answer_icon.png";
const char kCloseIcon[] = ":/UI/account/close_icon.png";
const char kSuccessIcon[] = ":/UI/account/success_icon.png";

// InquireDB_question() answers with this text, not with an empty string, for a name that has no
// account. login(), registerAccount() and slot_resetPWD() use that as their test of existence.
const QString kNull = QStringLiteral("null");

} // namespace

int LoginNew::s_flashSteps = 0;

LoginNew::LoginNew(QWidget *parent) : QWidget(parent), m_ui(new Ui::LoginNew)
{
    // The generated setupUi() ends by connecting slots by name, so on_btn_login_clicked(),
    // on_btn_register_clicked() and on_btn_action_clicked() need no connect() here. Renaming one
    // of them or its button drops the connection without a compile error.
    m_ui->setupUi(this);
    // The style sheets give sizes only; the family is the interface's.
    setFont(QFont(API_MyDataPool::g_fontName));
    setWindowFlags(Qt::FramelessWindowHint);
    connect(m_ui->btn_back, &QPushButton::clicked, this, &LoginNew::slot_back_home);
    // Connected after setupUi(), so index changes made while the form is being filled do not reach
    // the slot.
    connect(m_ui->question, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LoginNew::slot_questionChanged);
    // The target is never used: any activation opens the reset window.
    m_ui->label_resetPassword->setTextFormat(Qt::RichText);
    m_ui->label_resetPassword->setText(
        QStringLiteral("<a href=\"reset\">%1</a>").arg(tr("Forget Password？")));
    connect(m_ui->label_resetPassword, &QLabel::linkActivated, this, &LoginNew::slot_resetPWD);
    // Tab reaches the two tabs, every field, the link and the action button.
    m_ui->label_resetPassword->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                                       | Qt::LinksAccessibleByKeyboard);
    m_ui->label_resetPassword->setFocusPolicy(Qt::StrongFocus);
    // btn_back is not in this list: btnStyleSheet() gives it Qt::NoFocus, and the keyboard closes
    // the panel with Escape instead.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->btn_login),
                       static_cast<QWidget *>(m_ui->btn_register),
                       static_cast<QWidget *>(m_ui->btn_action)})
        w->setFocusPolicy(Qt::StrongFocus);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->btn_login),
                       static_cast<QWidget *>(m_ui->btn_register),
                       static_cast<QWidget *>(m_ui->btn_action),
                       static_cast<QWidget *>(m_ui->label_resetPassword),
                       static_cast<QWidget *>(m_ui->question)})
        FocusRing::attach(w);
    m_ui->stackedWidget->setCurrentIndex(0);
    styleWidgets();
    // Puts the panel into its starting state by the same path as a click on the login tab, so the
    // two cannot drift apart.
    on_btn_login_clicked();
    AccountPanel::fitScreenHeight(this);
}

LoginNew::~LoginNew() = default;

void LoginNew::styleWidgets()
{
    m_ui->btn_action->setStyleSheet(AccountPanel::actionButtonStyle());
    const QString close = QString::fromLatin1(kCloseIcon);
    m_api.btnStyleSheet(m_ui->btn_back, 0, 0, close, close, close);
    m_ui->btn_back->setAccessibleName(tr("Close"));

    // QT_TR_NOOP only marks the texts for translation; the lookup happens in the loop, through
    // tr(), in the language loaded by then.
    const struct {
        QLineEdit *field;
        const char *icon;
        const char *placeholder;
        bool secret;
    } fields[] = {
        {m_ui->username, kAccountIcon, QT_TR_NOOP("Please enter user name"), false},
        {m_ui->password, kPasswordIcon, QT_TR_NOOP("Please enter password"), true},
        {m_ui->new_username, kAccountIcon, QT_TR_NOOP("Please enter user name"), false},
        {m_ui->new_password, kPasswordIcon, QT_TR_NOOP("Please enter password"), true},
        {m_ui->rePWD, kPasswordIcon, QT_TR_NOOP("Please enter password again"), true},
        {m_ui->answer, kAnswerIcon, QT_TR_NOOP("Please select the question"), false},
    };
    for (const auto &f : fields) {
        LineIcon::decorate(f.field, QString::fromLatin1(f.icon));
        f.field->setPlaceholderText(tr(f.placeholder));
        f.field->setEchoMode(f.secret ? QLineEdit::Password : QLineEdit::Normal);
        // Typing in one field takes the marking off all six, since slot_lineTextChange() does not
        // look at the sender.
        connect(f.field, &QLineEdit::textChanged, this, &LoginNew::slot_lineTextChange);
    }
    // Selecting index 0 when it is already current emits no signal, so slot_questionChanged()
    // cannot be relied on to disable the answer at the start.
    m_ui->answer->setEnabled(false);

    // The fields own their validators. rePWD has none and needs none: it must equal new_password,
    // so a refused character there can never match.
    m_ui->new_username->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromLatin1(kNamePattern)), m_ui->new_username));
    m_ui->new_password->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromLatin1(kPasswordPattern)), m_ui->new_password));

    const QFont font(API_MyDataPool::g_fontName, 18);
    auto *view = new QListView(m_ui->question);
    view->setFont(font);
    // The combo box takes ownership of the view.
    m_ui->question->setView(view);
    m_ui->question->setFont(font);
    m_ui->question->setStyleSheet(QString::fromLatin1(kQuestionStyle));

    // Where this sheet and a widget's own sheet disagree, the widget's own wins, so the styles set
    // above stay in force.
    setStyleSheet(AccountPanel::transparentStyle());
}

// Runs on a tab click, from the constructor and after a registration. It empties both pages and
// undoes what showSuccess() hid and disabled.
void LoginNew::on_btn_login_clicked()
{
    m_ui->btn_login->setEnabled(true);
    m_ui->btn_register->setEnabled(true);
    m_ui->btn_action->show();
    m_ui->new_username->clear();
    m_ui->new_password->clear();
    m_ui->rePWD->clear();
    // If another question was chosen, this runs slot_questionChanged(0), which also empties and
    // disables the answer.
    m_ui->question->setCurrentIndex(0);
    m_ui->answer->clear();
    m_mode = QStringLiteral("login");
    m_ui->btn_login->setStyleSheet(QString::fromLatin1(kActiveTab));
    m_ui->btn_register->setStyleSheet(QString::fromLatin1(kInactiveTab));
    m_ui->stackedWidget->setCurrentIndex(0);
    m_ui->username->clear();
    m_ui->password->clear();
    m_ui->btn_action->setText(tr("Login"));
    m_ui->username->setFocus();
    // The underline is not a widget: paintEvent() places it from m_mode, so a change of mode needs
    // a repaint.
    update();
}

// Empties the login fields but keeps what stands in the registration fields, so clicking this tab
// again while registering loses nothing. Going through the login tab does empty them.
void LoginNew::on_btn_register_clicked()
{
    m_ui->username->clear();
    m_ui->password->clear();
    // A refused login may have left its message here, such as "Password Error"; the prompts must
    // be back when the login page shows again.
    m_ui->username->setPlaceholderText(tr("Please enter user name"));
    m_ui->password->setPlaceholderText(tr("Please enter password"));
    m_ui->btn_action->show();
    m_ui->btn_login->setEnabled(true);
    m_ui->btn_register->setEnabled(true);
    m_mode = QStringLiteral("register");
    m_ui->btn_register->setStyleSheet(QString::fromLatin1(kActiveTab));
    m_ui->btn_login->setStyleSheet(QString::fromLatin1(kInactiveTab));
    m_ui->stackedWidget->setCurrentIndex(1);
    m_ui->btn_action->setText(tr("Register"));
    m_ui->new_username->setFocus();
    update();
}

void LoginNew::on_btn_action_clicked()
{
    // No second action while the success page shows, nor after a close.
    if (!m_panel.accepting())
        return;
    // The question box is on the registration page, so this asks which page is current.
    // isVisibleTo() gives the answer even while the panel itself is hidden.
    if (m_ui->question->isVisibleTo(this))
        registerAccount();
    else
        login();
    // Reached after success too. login() may have closed the panel by now, but finishClose() uses
    // deleteLater(), so m_panel still exists.
    m_panel.settle();
}

// The order of checks decides the message: an unknown name is reported before an empty or wrong
// password.
void LoginNew::login()
{
    // Both values must go through storedForm(), as registerAccount() does before writing them; a
    // raw name holding a converted character would not be found.
    const QString name = API_MySQLite::storedForm(m_ui->username->text());
    const QString password = API_MySQLite::storedForm(m_ui->password->text());
    if (name.isEmpty()) {
        m_panel.flash(m_ui->username);
        return;
    }
    if (m_db.InquireDB_question(name) == kNull) {
        m_panel.flash(m_ui->username, tr("The user doesn't exist"));
        return;
    }
    if (password.isEmpty()) {
        m_panel.flash(m_ui->password);
        return;
    }
    if (m_db.InquireDB_LOGIN(name, password) != API_MySQLite::Done) {
        m_panel.flash(m_ui->password, tr("Password Error"));
        return;
    }
    showSuccess(tr("Login Successfully"));
    // Set before the signal, so that slots connected to it can read the name. It is the stored
    // form, not the text as typed.
    API_MyDataPool::user_name_G = name;
    emit signal_login_success();
    slot_back_home();
}

// Writes nothing until all checks have passed. A success does not log the user in: user_name_G is
// untouched and the login page comes up empty.
void LoginNew::registerAccount()
{
    const QString name = API_MySQLite::storedForm(m_ui->new_username->text());
    const QString password = API_MySQLite::storedForm(m_ui->new_password->text());
    // The question is handed on as its shown text, not as its index in the list.
    const QString question = API_MySQLite::storedForm(m_ui->question->currentText());
    const QString answer = API_MySQLite::storedForm(m_ui->answer->text());

    if (name.isEmpty()) {
        m_panel.flash(m_ui->new_username, tr("Please enter user name"));
        return;
    }
    if (m_db.InquireDB_question(name) != kNull) {
        m_panel.flash(m_ui->new_username, tr("The user name already exists"));
        return;
    }
    if (password.isEmpty()) {
        m_panel.flash(m_ui->new_password, tr("Please enter password"));
        return;
    }
    if (m_ui->rePWD->text().isEmpty()) {
        m_panel.flash(m_ui->rePWD, tr("Please enter password"));
        return;
    }
    // Compares the texts as typed, before any conversion.
    if (m_ui->new_password->text() != m_ui->rePWD->text()) {
        m_panel.flash(m_ui->rePWD, tr("Password inconsistency"));
        return;
    }
    // Entry 0 is the prompt, not a question. No message is passed, because the answer field's
    // placeholder already asks to select one.
    if (m_ui->question->currentText() == m_ui->question->itemText(0)) {
        m_panel.flash(m_ui->answer);
        return;
    }
    if (answer.isEmpty()) {
        m_panel.flash(m_ui->answer, tr("Please enter answer"));
        return;
    }

    const int result = m_db.RegisterUser(name, password, question, answer);
    if (result == API_MySQLite::NotWritten) {
        MessageBox::critical(this, tr("Error"),
                             tr("Could not create the user in the database!"), QMessageBox::Cancel);
        return;
    }
    // The typed fields stay as they are unless the result is Done.
    if (result != API_MySQLite::Done)
        return;
    showSuccess(tr("Registered Successfully"));
    // This leaves page 2 at once, so the success page lasts just as long as holdSuccess() keeps
    // control.
    on_btn_login_clicked();
}

// Hides the action button and disables both tabs, so the page cannot be switched by them while the
// message shows. on_btn_login_clicked() reverses this.
void LoginNew::showSuccess(const QString &message)
{
    m_ui->label_text->setStyleSheet(QStringLiteral("color:rgb(51,51,51)"));
    m_ui->label_text->setFont(QFont(API_MyDataPool::g_fontName, 18));
    m_ui->label_text->setAlignment(Qt::AlignCenter);
    m_ui->btn_action->hide();
    m_ui->btn_login->setEnabled(false);
    m_ui->btn_register->setEnabled(false);
    m_ui->stackedWidget->setCurrentIndex(2);
    m_api.lableStySheet(m_ui->label_icon, 0, 0, QString::fromLatin1(kSuccessIcon));
    m_ui->label_text->setText(message);
    m_panel.holdSuccess(1500);
}

void LoginNew::slot_back_home()
{
    m_panel.close();
}

// Emits signal_login_cancel after a successful login as well, where signal_login_success has come
// first. A receiver must not read it as a refusal.
void LoginNew::finishClose()
{
    emit signal_login_cancel();
    deleteLater();
}

void LoginNew::slot_resetPWD()
{
    if (!m_panel.accepting())
        return;
    // Kept as typed, because User_ResetPasswd expects the display form; the lookup below converts
    // its own copy.
    const QString typed = m_ui->username->text();
    if (typed.isEmpty()) {
        m_panel.flash(m_ui->username);
    } else if (m_db.InquireDB_question(API_MySQLite::storedForm(typed)) == kNull) {
        m_panel.flash(m_ui->username, tr("The user doesn't exist"));
    } else {
        // As the parent, this panel is what User_ResetPasswd::leave() moves back to the centre and
        // shows again.
        auto *reset = new User_ResetPasswd(typed, this);
        connect(reset, &User_ResetPasswd::signal_back_home, this, &LoginNew::slot_back_home);
        connect(reset, &User_ResetPasswd::signal_back, this, &LoginNew::slot_update);
        reset->setWindowModality(Qt::ApplicationModal);
        // Centres the window: on a screen 1920 wide, a window 800 wide gets x = 960 - 400 = 560.
        reset->move(m_api.dataPool.screenWidth() / 2 - reset->width() / 2,
                    m_api.dataPool.screenHeight() / 2 - reset->height() / 2);
        reset->show();
        hide();
    }
    m_panel.settle();
}

void LoginNew::slot_update()
{
    // Back from the reset window: an old "Password Error" no longer holds.
    m_ui->password->clear();
    m_ui->password->setPlaceholderText(tr("Please enter password"));
    // clear() emits textChanged only if there was text, so the borders are reset directly.
    slot_lineTextChange();
    m_ui->password->setFocus();
    update();
}

void LoginNew::slot_timeout() {}

void LoginNew::slot_lineTextChange()
{
    const QString plain = LineIcon::plainBorder();
    for (QLineEdit *field : {m_ui->username, m_ui->password, m_ui->new_username,
                             m_ui->new_password, m_ui->rePWD, m_ui->answer})
        field->setStyleSheet(plain);
}

// The answer belongs to the question before it, so each change of question empties it. It can be
// typed in only while a real question is chosen.
void LoginNew::slot_questionChanged(int textIndex)
{
    // A chosen question reads like typed text, the prompt stays grey.
    QString style = QString::fromLatin1(kQuestionStyle);
    if (textIndex != 0)
        style.replace(QStringLiteral("QComboBox{color:#888888;"),
                      QStringLiteral("QComboBox{color:rgb(51,51,51);"));
    m_ui->question->setStyleSheet(style);
    m_ui->answer->clear();
    m_ui->answer->setStyleSheet(LineIcon::plainBorder());
    if (textIndex == 0) {
        m_ui->answer->setPlaceholderText(tr("Please select the question"));
        m_ui->answer->setEnabled(false);
    } else {
        m_ui->answer->setEnabled(true);
        m_ui->answer->setPlaceholderText(tr("Please enter the answer"));
    }
}

void LoginNew::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    AccountPanel::paintBackground(painter, rect());

    const QPushButton *tab =
        m_mode == QLatin1String("register") ? m_ui->btn_register : m_ui->btn_login;
    // mapTo() turns the button's own origin into panel coordinates, whatever layouts lie between.
    // QRect::right() is one less than left plus width, hence 31 against 30 below: a tab at x 100,
    // 120 wide, has right() 219 and gets a line from 70 to 250, 30 past either edge.
    const QRect area(tab->mapTo(this, QPoint(0, 0)), tab->size());
    painter.setPen(QPen(QColor(19, 186, 255), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int y = area.bottom() + 11;
    painter.drawLine(area.left() - 30, y, area.right() + 31, y);
}

// Runs again when the reset window shows this panel. signal_back follows that show, so
// slot_update() then moves the focus on to the password.
void LoginNew::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The name comes first: the child types it at once.
    QLineEdit *name = m_mode == QLatin1String("register") ? m_ui->new_username : m_ui->username;
    name->setFocus();
}

// Receives the keys that the focused child did not consume. The tabs and the link are tested
// before the general Return case, which would otherwise submit the form from them.
void LoginNew::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        slot_back_home();
        return;
    }
    // Return on a focused tab chooses that tab, as Space does.
    auto *tab = qobject_cast<QPushButton *>(focusWidget());
    // If the focused widget is no push button, the cast gave null, which equals neither tab.
    if (AccountPanel::isReturnKey(event) && (tab == m_ui->btn_login || tab == m_ui->btn_register)) {
        tab->click();
        return;
    }
    // The link, when the label has not taken the key itself.
    if ((AccountPanel::isReturnKey(event) || event->key() == Qt::Key_Space)
        && focusWidget() == m_ui->label_resetPassword) {
        slot_resetPWD();
        return;
    }
    if (AccountPanel::isReturnKey(event)) {
        on_btn_action_clicked();
        return;
    }
    event->ignore();
}
