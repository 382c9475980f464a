/*
 * Shows the account's stored question, checks the answer and writes the new password. The
 * constructor fills in the name and question and locks both fields. Submitting runs verify(),
 * whose last step is the database update, so the success page appears only once a row has changed.
 * Success, Back, Close and Escape all end in m_panel.close(), and leave(), the callback given to
 * m_panel, brings the opener back and disposes of this window.
 */
#include "accounts/User_ResetPasswd.h"

#include "app/API_MyDataPool.h"

#include "ui_User_ResetPasswd.h"

#include <QKeyEvent>
#include <QPainter>

int User_ResetPasswd::s_flashSteps = 0;

User_ResetPasswd::User_ResetPasswd(const QString &userName, QWidget *parent)
    : QMainWindow(parent), m_ui(new Ui::ResetPasswd), m_userName(userName)
{
    // Connects on_btn_back_clicked(), on_btn_submit_clicked() and on_btn_close_clicked() by their
    // names, so these must keep matching the buttons in the form.
    m_ui->setupUi(this);
    setWindowFlags((windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
                   | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Pixels that paintBackground() leaves unpainted show what lies behind the window. On Windows
    // this works only together with the frameless flag set above.
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(API_MyDataPool::global_font_size_G);

    m_ui->label->setStyleSheet(QStringLiteral("color:rgb(18,196,255)"));
    m_ui->label->setFont(QFont(API_MyDataPool::g_fontName, 35));
    m_ui->btn_submit->setStyleSheet(AccountPanel::actionButtonStyle());
    m_api.btnStyleSheet(m_ui->btn_close, 0, 0, QStringLiteral(":/UI/account/close_icon.png"),
                        QStringLiteral(":/UI/account/close_hover.png"),
                        QStringLiteral(":/UI/account/close_icon.png"));
    m_api.btnStyleSheet(m_ui->btn_back, 0, 0, QStringLiteral(":/UI/account/back_icon.png"),
                        QStringLiteral(":/UI/account/back_hover.png"),
                        QStringLiteral(":/UI/account/back_icon.png"));
    m_ui->btn_close->setAccessibleName(tr("Close"));
    m_ui->btn_back->setAccessibleName(tr("Back"));

    const struct {
        QLineEdit *field;
        const char *icon;
    } fields[] = {
        {m_ui->lineEdit_name, ":/UI/account/account_icon.png"},
        {m_ui->lineEdit_question, ":/UI/account/question_icon.png"},
        {m_ui->lineEdit_answer, ":/UI/account/answer_icon.png"},
        {m_ui->lineEdit_newPwd, ":/UI/account/password_icon.png"},
        {m_ui->lineEdit_rePwd, ":/UI/account/password_icon.png"},
    };
    for (const auto &f : fields) {
        LineIcon::decorate(f.field, QString::fromLatin1(f.icon));
        connect(f.field, &QLineEdit::textChanged, this, &User_ResetPasswd::slot_lineTextChange);
    }
    m_ui->lineEdit_name->setText(m_userName);
    m_ui->lineEdit_name->setEnabled(false);
    // The field shows the name in display form, while the database is asked with the stored form.
    m_ui->lineEdit_question->setText(m_db.InquireDB_question(API_MySQLite::storedForm(m_userName)));
    m_ui->lineEdit_question->setEnabled(false);
    m_ui->lineEdit_answer->setPlaceholderText(tr("Please enter the answer"));
    m_ui->lineEdit_newPwd->setPlaceholderText(tr("Please enter new password"));
    m_ui->lineEdit_newPwd->setEchoMode(QLineEdit::Password);
    m_ui->lineEdit_rePwd->setPlaceholderText(tr("Please enter new password again"));
    m_ui->lineEdit_rePwd->setEchoMode(QLineEdit::Password);
    // The name and question are given: the child starts at the answer.
    m_ui->lineEdit_answer->setFocus();

    setStyleSheet(AccountPanel::transparentStyle());
    m_ui->stackedWidget->setCurrentIndex(0);
    AccountPanel::fitScreenHeight(this);
}

User_ResetPasswd::~User_ResetPasswd() = default;

// Returns true only after the new password is written. Each failure flashes the field to correct
// and leaves the database unchanged, so the user can simply submit again.
bool User_ResetPasswd::verify()
{
    const QString name = API_MySQLite::storedForm(m_ui->lineEdit_name->text());
    const QString answer = API_MySQLite::storedForm(m_ui->lineEdit_answer->text());
    const QString newPassword = API_MySQLite::storedForm(m_ui->lineEdit_newPwd->text());
    // Read afresh from the database and not from the locked field, so the answer is checked
    // against the question held there now.
    const QString question = m_db.InquireDB_question(name);

    if (answer.isEmpty()) {
        m_panel.flash(m_ui->lineEdit_answer);
        return false;
    }
    // The answer is checked before the new password is looked at, so a wrong answer is reported
    // even if the password fields are empty or differ.
    if (!m_db.InquireDB_PWD(name, question, answer)) {
        m_panel.flash(m_ui->lineEdit_answer, tr("The answer error"));
        return false;
    }
    if (newPassword.isEmpty()) {
        m_panel.flash(m_ui->lineEdit_newPwd, tr("Please enter password"));
        return false;
    }
    // Compares what was typed, not the stored forms.
    if (m_ui->lineEdit_newPwd->text() != m_ui->lineEdit_rePwd->text()) {
        m_panel.flash(m_ui->lineEdit_rePwd, tr("Password Inconsistency"));
        return false;
    }
    // No row changed (account gone, database read-only): the old password
    // still holds, so this must not look like success.
    if (!m_db.UpdateRecord(API_MySQLite::accountTable(), name, QStringLiteral("user_pwd"),
                           newPassword)) {
        m_panel.flash(m_ui->lineEdit_newPwd, tr("Password could not be saved!"));
        return false;
    }
    return true;
}

void User_ResetPasswd::on_btn_submit_clicked()
{
    if (!m_panel.accepting())
        return;
    if (verify()) {
        m_ui->label_text->setStyleSheet(QStringLiteral("color:rgb(51,51,51)"));
        m_ui->label_text->setFont(QFont(API_MyDataPool::g_fontName, 15));
        m_ui->label_text->setAlignment(Qt::AlignCenter);
        // With the button gone and page 1 showing, the form offers nothing more to submit.
        m_ui->btn_submit->hide();
        m_ui->stackedWidget->setCurrentIndex(1);
        m_api.lableStySheet(m_ui->label_icon, 0, 0,
                            QStringLiteral(":/UI/account/success_icon.png"));
        m_ui->label_text->setText(tr("Reset Successfully"));
        m_panel.holdSuccess(1500);
        // Success closes the window by itself and returns without settle(), which is for an
        // attempt that leaves the form open.
        m_panel.close();
        return;
    }
    m_panel.settle();
}

void User_ResetPasswd::on_btn_back_clicked()
{
    m_panel.close();
}

void User_ResetPasswd::on_btn_close_clicked()
{
    m_panel.close();
}

void User_ResetPasswd::slot_timeout() {}

void User_ResetPasswd::slot_lineTextChange()
{
    const QString plain = LineIcon::plainBorder();
    m_ui->lineEdit_answer->setStyleSheet(plain);
    m_ui->lineEdit_newPwd->setStyleSheet(plain);
    m_ui->lineEdit_rePwd->setStyleSheet(plain);
}

// The opener is shown before signal_back is emitted: its show event focuses the name field, and
// LoginNew::slot_update() must come after that to put the focus on the password. Without a parent,
// nothing is shown, but the signal still goes out.
void User_ResetPasswd::leave()
{
    if (QWidget *opener = parentWidget()) {
        opener->move(m_api.dataPool.screenWidth() / 2 - opener->width() / 2,
                     m_api.dataPool.screenHeight() / 2 - opener->height() / 2);
        opener->show();
    }
    emit signal_back();
    // deleteLater() acts only once control is back in the event loop, so the window is hidden here
    // to vanish at once.
    hide();
    deleteLater();
}

void User_ResetPasswd::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    AccountPanel::paintBackground(painter, rect());
}

// Return submits from whichever field has the focus, since a line edit passes that key on to its
// parent.
void User_ResetPasswd::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btn_back_clicked();
        return;
    }
    if (AccountPanel::isReturnKey(event)) {
        on_btn_submit_clicked();
        return;
    }
    event->ignore();
}
