/*
 * Drives the login panel as a user would, with typed keys and clicks, and checks its fields, its
 * signals and the rows it leaves in the database. Each test starts with an emptied database and a
 * new LoginNew; page 0 of its stacked widget is the login form and page 1 the registration form.
 * The panel's actions run the event loop while they flash or wait and return only when done, so
 * most checks follow a key press directly. The panel's own deletion comes later, and tests wait
 * for m_panel to turn null.
 */
#include "AccountFixture.h"
#include "TestSupport.h"

#include "app/FocusRing.h"

#include "accounts/User_LoginNew.h"
#include "accounts/User_ResetPasswd.h"
#include "app/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace AccountFixture;

namespace {
// Security questions as the combo box shows them: kStar is entry 1 and kFood entry 2, while entry
// 0 is only a prompt.
const QString kStar = QStringLiteral("Who is your favorite star?");
const QString kFood = QStringLiteral("What is your favorite food?");
} // namespace

class TestLoginNew : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { openDatabase(); }
    void init();
    void cleanup();

    // Qt Test does not run a slot ending in _data as a test of its own; it fills the table, and
    // the slot of the same name then runs once for each row.
    void validatorsRejectForbiddenCharacters_data();
    void validatorsRejectForbiddenCharacters();
    void refusedLoginKeepsNameAndShowsPasswordError();
    void loginRefusals_data();
    void loginRefusals();
    void flashesAlternateAndKeepThePhase();
    void onlyReturnAndEnterAct_data();
    void onlyReturnAndEnterAct();
    void registrationRefusals_data();
    void registrationRefusals();
    void registrationCreatesAccountWithHashedSecrets();
    void failedInsertShowsError_data();
    void failedInsertShowsError();
    void promptQuestionDisablesAnswer();
    void loginEmitsSuccessThenCancelAndGoes();
    void closeButtonCancelsAndGoes();
    void closeDuringAWaitGoesOnceItEnds_data();
    void closeDuringAWaitGoesOnceItEnds();
    void resetLinkWithEmptyNameOpensNothing();
    void quotesRegisterLogInAndReset();
    void everythingByKeys();

private:
    // Finds a widget of the panel by its object name, a line edit unless another type is given. A
    // wrong name, or a panel already gone, ends the whole run through qFatal, so callers need no
    // null check.
    template<typename T = QLineEdit>
    T *child(const char *name)
    {
        T *widget = m_panel ? m_panel->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // Sends the key straight to the named field, whether or not it has the focus. It returns when
    // the panel has handled the key, including a flash that the key set off.
    void press(const char *field, Qt::Key key = Qt::Key_Return)
    {
        QTest::keyClick(child(field), key);
    }
    void fillRegistration(const QString &name, const QString &password, const QString &repeat,
                          int question, const QString &answer);
    // Puts an account in the database without going through the registration form. A failed
    // QCOMPARE here returns only from this helper: the test is marked as failed but goes on with
    // its next line.
    void addAccount(const QString &name, const QString &password, const QString &answer)
    {
        API_MySQLite db;
        QCOMPARE(db.AddUserRecord(name, password, kStar, answer), 0);
    }

    // Turns null when the panel deletes itself after a login or a close. Tests use that to see it
    // go, and the delete in cleanup then does nothing.
    QPointer<LoginNew> m_panel;
};

void TestLoginNew::init()
{
    emptyDatabase();
    m_panel = new LoginNew(nullptr);
    m_panel->show();
    // Mouse clicks need a window that is really on screen, so no test begins before the panel is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

void TestLoginNew::cleanup()
{
    delete m_panel;
}

// Opens the registration page and fills it in without submitting; the caller presses Return in a
// field of its choice. Question 0 leaves the prompt selected.
void TestLoginNew::fillRegistration(const QString &name, const QString &password,
                                    const QString &repeat, int question, const QString &answer)
{
    QTest::mouseClick(child<QPushButton>("btn_register"), Qt::LeftButton);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    // setText is not filtered by the validators, which only guard typing.
    child("new_username")->setText(name);
    // Set directly like the name, so that a test can use quotes that the validator would stop from
    // being typed.
    child("new_password")->setText(password);
    QTest::keyClicks(child("rePWD"), repeat);
    child<QComboBox>("question")->setCurrentIndex(question);
    // The answer field is disabled while the prompt is selected, so rows without an answer leave
    // it alone.
    if (!answer.isEmpty())
        QTest::keyClicks(child("answer"), answer);
}

// The name field refuses eleven characters and the password field six of them. The row label
// carries the character, which shows at once which one failed.
void TestLoginNew::validatorsRejectForbiddenCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("accepted");

    for (const char *c : {"\\", "/", "'", ":", "*", "?", "\"", "<", ">", "|", "-"})
        QTest::addRow("name %s", c) << "new_username" << QString::fromLatin1(c) << false;
    for (const char *c : {"\\", "/", "'", "\"", "|", "-"})
        QTest::addRow("password %s", c) << "new_password" << QString::fromLatin1(c) << false;
    // The password field is less strict than the name field.
    for (const char *c : {":", "*", "?", "<", ">", "_", "#"})
        QTest::addRow("password allows %s", c) << "new_password" << QString::fromLatin1(c) << true;
    QTest::addRow("name allows _") << "new_username" << "_" << true;
    QTest::addRow("name allows space") << "new_username" << " " << true;
    // Login fields take anything; stored form handles the quotes.
    QTest::addRow("login name allows '") << "username" << "'" << true;
    QTest::addRow("login password allows -") << "password" << "-" << true;
}

void TestLoginNew::validatorsRejectForbiddenCharacters()
{
    QFETCH(QString, field);
    QFETCH(QString, character);
    QFETCH(bool, accepted);
    // The new_ fields are on the registration page, which has to be open before they can take
    // keys; the login fields are on the page shown at the start.
    if (field.startsWith(QLatin1String("new_")))
        QTest::mouseClick(child<QPushButton>("btn_register"), Qt::LeftButton);
    QLineEdit *edit = child(field.toLatin1().constData());
    QTest::keyClicks(edit, QStringLiteral("ab") + character + QStringLiteral("cd"));
    // A refused character is dropped alone and typing goes on after it: a dash in new_username
    // leaves abcd, while a colon in new_password gives ab:cd.
    QCOMPARE(edit->text(), accepted ? QStringLiteral("ab") + character + QStringLiteral("cd")
                                    : QStringLiteral("abcd"));
}

// The password differs from the stored one only in the case of its first letter, so this also
// checks that the comparison respects case. The name stays for another try, but the password is
// emptied so that its placeholder can show the notice.
void TestLoginNew::refusedLoginKeepsNameAndShowsPasswordError()
{
    addAccount(QStringLiteral("alice"), QStringLiteral("Secret1"), QStringLiteral("Bowie"));
    QTest::keyClicks(child("username"), QStringLiteral("alice"));
    QTest::keyClicks(child("password"), QStringLiteral("secret1"));
    QSignalSpy success(m_panel.data(), &LoginNew::signal_login_success);
    press("password");

    QCOMPARE(child("username")->text(), QStringLiteral("alice"));
    QCOMPARE(child("password")->text(), QString());
    QCOMPARE(child("password")->placeholderText(), QStringLiteral("Password Error"));
    QCOMPARE(child("password")->styleSheet(), QString::fromLatin1(redBorder()));
    QCOMPARE(success.count(), 0);
    QVERIFY(API_MyDataPool::user_name_G.isEmpty());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);

    // The red border lasts only until the user types again; one letter is enough to bring back the
    // plain one.
    QTest::keyClicks(child("password"), QStringLiteral("S"));
    QCOMPARE(child("password")->styleSheet(), QString::fromLatin1(plainBorder()));
}

// The flashed column names the field that must carry the notice. The Alice row expects the same
// text as an unknown name, since alice is the stored spelling and names are matched by case.
void TestLoginNew::loginRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("flashed");
    QTest::addColumn<QString>("placeholder");

    QTest::newRow("empty name") << "" << "Secret1" << "username" << "Please enter user name";
    QTest::newRow("unknown name") << "bob" << "Secret1" << "username" << "The user doesn't exist";
    QTest::newRow("name differs in case") << "Alice" << "Secret1" << "username"
                                          << "The user doesn't exist";
    QTest::newRow("empty password") << "alice" << "" << "password" << "Please enter password";
}

void TestLoginNew::loginRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, flashed);
    QFETCH(QString, placeholder);
    addAccount(QStringLiteral("alice"), QStringLiteral("Secret1"), QStringLiteral("Bowie"));
    QTest::keyClicks(child("username"), name);
    QTest::keyClicks(child("password"), password);
    // Return in the name field submits the whole form, so the row with an empty password can be
    // refused from here too.
    press("username");

    QLineEdit *field = child(flashed.toLatin1().constData());
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->placeholderText(), placeholder);
    QCOMPARE(field->styleSheet(), QString::fromLatin1(redBorder()));
    QVERIFY(API_MyDataPool::user_name_G.isEmpty());
}

// Records each style sheet that the field is given during two refusals of an empty name, and so
// pins down the exact order of the borders.
void TestLoginNew::flashesAlternateAndKeepThePhase()
{
    StyleRecorder recorder(child("username"));
    press("username");
    const QStringList first = recorder.styles;
    // Emptied so that the second list holds only the second flash.
    recorder.styles.clear();
    press("username");
    const QStringList second = recorder.styles;

    const QString plain = QString::fromLatin1(plainBorder());
    const QString red = QString::fromLatin1(redBorder());
    // Five steps, then the steady red border; the next flash starts where
    // the last one left the phase.
    QCOMPARE(first, (QStringList{plain, red, plain, red, plain, red}));
    // Five steps are an odd number, so the phase ends flipped: the first flash starts plain and
    // the second red. The second list therefore ends in two reds, its fifth step and the steady
    // border.
    QCOMPARE(second, (QStringList{red, plain, red, plain, red, red}));
}

void TestLoginNew::onlyReturnAndEnterAct_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("acts");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << false;
}

// Here, to act means to submit the page. The key goes to one field on each page, and the refusal
// notice is the sign that the submit ran.
void TestLoginNew::onlyReturnAndEnterAct()
{
    QFETCH(int, key);
    QFETCH(bool, acts);
    // Login page: an unknown name is refused in the name field.
    QTest::keyClicks(child("username"), QStringLiteral("nobody"));
    press("username", Qt::Key(key));
    // Comparing the test with acts checks both directions: the notice must appear for Return and
    // Enter, and must be absent for the other keys.
    QCOMPARE(child("username")->placeholderText() == QLatin1String("The user doesn't exist"),
             acts);

    // Registration page: an empty name is refused in the name field.
    QTest::mouseClick(child<QPushButton>("btn_register"), Qt::LeftButton);
    // Pressed in the password field while the notice is expected at the name, because the checks
    // begin with the name wherever the key was pressed.
    press("new_password", Qt::Key(key));
    QCOMPARE(child("new_username")->styleSheet() == QLatin1String(redBorder()), acts);
    QVERIFY(m_panel);
}

// Later columns often hold further errors on purpose. The row for a taken name also lacks a
// password and a question, yet the name must be flagged, which proves that it is checked first.
void TestLoginNew::registrationRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("flashed");
    QTest::addColumn<QString>("placeholder");

    // Each row is refused by the first failing check, in the checking order.
    QTest::newRow("empty name") << "" << "" << "" << 0 << "" << "new_username"
                                << "Please enter user name";
    QTest::newRow("name taken") << "alice" << "" << "" << 0 << "" << "new_username"
                                << "The user name already exists";
    QTest::newRow("empty password") << "carol" << "" << "x" << 1 << "Bowie" << "new_password"
                                    << "Please enter password";
    QTest::newRow("empty repeat") << "carol" << "Pw1" << "" << 1 << "Bowie" << "rePWD"
                                  << "Please enter password";
    QTest::newRow("repeat differs in case") << "carol" << "Pw1" << "pw1" << 1 << "Bowie"
                                            << "rePWD" << "Password inconsistency";
    // Without a question the notice appears in the answer field, though that field is disabled at
    // the time.
    QTest::newRow("no question") << "carol" << "Pw1" << "Pw1" << 0 << "" << "answer"
                                 << "Please select the question";
    QTest::newRow("empty answer") << "carol" << "Pw1" << "Pw1" << 2 << "" << "answer"
                                  << "Please enter answer";
}

// Fills the form from the row, submits it and expects a single outcome: the flagged field is
// emptied, shows its notice and keeps the red border.
void TestLoginNew::registrationRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(int, question);
    QFETCH(QString, answer);
    QFETCH(QString, flashed);
    QFETCH(QString, placeholder);
    addAccount(QStringLiteral("alice"), QStringLiteral("Secret1"), QStringLiteral("Bowie"));
    fillRegistration(name, password, repeat, question, answer);
    press("rePWD");

    QLineEdit *field = child(flashed.toLatin1().constData());
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->placeholderText(), placeholder);
    QCOMPARE(field->styleSheet(), QString::fromLatin1(redBorder()));
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    // Only alice, added above, may be there; a refused form must not store an account.
    QCOMPARE(accountCount(), 1);
}

void TestLoginNew::registrationCreatesAccountWithHashedSecrets()
{
    // The password holds a colon and a star, which the name field would refuse, and question 3 is
    // the last entry of the list.
    fillRegistration(QStringLiteral("dora"), QStringLiteral("Pw:1*x"), QStringLiteral("Pw:1*x"), 3,
                     QStringLiteral("Dune"));
    QSignalSpy success(m_panel.data(), &LoginNew::signal_login_success);
    press("answer");

    // Registering does not log the user in: the panel stays, no success is signalled, no current
    // user is set, and the login page comes back.
    QVERIFY(m_panel);
    QCOMPARE(success.count(), 0);
    QVERIFY(API_MyDataPool::user_name_G.isEmpty());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(child<QPushButton>("btn_action")->text(), QStringLiteral("Login"));
    QVERIFY(!child<QPushButton>("btn_action")->isHidden());
    // The fields of both pages must be empty, so that no password or answer stays behind in the
    // form.
    for (const char *name : {"username", "password", "new_username", "new_password", "rePWD",
                             "answer"})
        QCOMPARE(child(name)->text(), QString());
    QCOMPARE(child<QComboBox>("question")->currentIndex(), 0);

    QCOMPARE(accountColumn(QStringLiteral("dora"), QStringLiteral("user_question")),
             QStringList{QStringLiteral("What is your favorite book?")});
    // value(0) gives an empty string if there is no such row, so a missing account fails the hash
    // checks below instead of reading past the end of the list.
    const QString pwd = accountColumn(QStringLiteral("dora"), QStringLiteral("user_pwd")).value(0);
    const QString answer =
        accountColumn(QStringLiteral("dora"), QStringLiteral("user_answer")).value(0);
    QVERIFY(PasswordHash::isHashed(pwd));
    QVERIFY(PasswordHash::isHashed(answer));
    QVERIFY(!pwd.contains(QLatin1String("Pw:1*x")));
    // The stored text can't be compared with the password directly; verify has to check the typed
    // password against the stored hash.
    QVERIFY(PasswordHash::verify(QStringLiteral("Pw:1*x"), pwd));
    QVERIFY(PasswordHash::verify(QStringLiteral("Dune"), answer));
    // A new account also gets exactly one row in each subject table, not just its row in account.
    for (const QString &table : subjectTables())
        QCOMPARE(rowsFor(table, QStringLiteral("dora")), 1);

    API_MySQLite db;
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("dora"), QStringLiteral("Pw:1*x")), 0);
    QCOMPARE(db.InquireDB_MODE(QStringLiteral("dora"), QStringLiteral("python"),
                               QStringLiteral("Basics")),
             0);
}

// Two places for the insert to fail: the account table itself, or one of the subject tables that
// get a row for the same user.
void TestLoginNew::failedInsertShowsError_data()
{
    QTest::addColumn<QString>("refusing");
    QTest::newRow("account row") << QStringLiteral("account");
    QTest::newRow("subject row") << QStringLiteral("pythonPPT");
}

void TestLoginNew::failedInsertShowsError()
{
    QFETCH(QString, refusing);
    // The trigger makes SQLite refuse each insert into the chosen table, while the other tables
    // still accept theirs.
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON \"%1\" "
                                "BEGIN SELECT RAISE(ABORT, 'read-only'); END")
                     .arg(refusing)));
    MessageBox::reset();
    // The answer is planned before the submit, so that the error box is answered without a user.
    // That plannedAnswers is 0 afterwards shows that it was used.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    fillRegistration(QStringLiteral("erin"), QStringLiteral("Pw1"), QStringLiteral("Pw1"), 1,
                     QStringLiteral("Bowie"));
    press("answer");

    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::plannedAnswers(), 0);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Error"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Could not create the user in the database!"));
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
    // The form stays open with its input, so the user can try again without typing everything
    // anew.
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QCOMPARE(child("new_username")->text(), QStringLiteral("erin"));
    QCOMPARE(child("answer")->text(), QStringLiteral("Bowie"));
    // Registration is all or nothing. In the pythonPPT row the account table itself would take the
    // insert, yet no account may remain, nor a row in another subject table.
    QCOMPARE(accountCount(), 0);
    for (const QString &table : subjectTables())
        QCOMPARE(rowsFor(table, QStringLiteral("erin")), 0);
}

// Goes from the prompt to a real question and back, checking that the answer field and the text
// colour follow the choice both ways.
void TestLoginNew::promptQuestionDisablesAnswer()
{
    QTest::mouseClick(child<QPushButton>("btn_register"), Qt::LeftButton);
    auto *question = child<QComboBox>("question");
    QLineEdit *answer = child("answer");
    QVERIFY(!answer->isEnabled());
    QCOMPARE(question->count(), 4);
    QCOMPARE(question->itemText(0), QStringLiteral("Please select the question..."));
    QCOMPARE(question->itemText(2), kFood);

    // Read before a question is chosen, to be compared with the colour after the return to the
    // prompt.
    const QColor prompt = question->palette().color(QPalette::Text);
    question->setCurrentIndex(2);
    QVERIFY(answer->isEnabled());
    QCOMPARE(answer->placeholderText(), QStringLiteral("Please enter the answer"));
    // The chosen question reads as text, no longer in the prompt's grey.
    question->ensurePolished();
    QCOMPARE(prompt, QColor(0x88, 0x88, 0x88));
    QCOMPARE(question->palette().color(QPalette::Text), QColor(51, 51, 51));
    QTest::keyClicks(answer, QStringLiteral("Pasta"));
    // Going back to the prompt throws away the typed answer, since it belonged to a question that
    // is no longer chosen.
    question->setCurrentIndex(0);
    QCOMPARE(answer->text(), QString());
    QVERIFY(!answer->isEnabled());
    question->ensurePolished();
    QCOMPARE(question->palette().color(QPalette::Text), prompt);
    QCOMPARE(answer->placeholderText(), QStringLiteral("Please select the question"));
}

// The success handler reads the global user name inside the signal, so the name must be set before
// the signal goes out. The cancel signal follows success on a normal login too, so it can't be
// taken to mean that the login failed.
void TestLoginNew::loginEmitsSuccessThenCancelAndGoes()
{
    addAccount(QStringLiteral("alice"), QStringLiteral("Secret1"), QStringLiteral("Bowie"));
    QStringList events;
    connect(m_panel.data(), &LoginNew::signal_login_success, this, [&events] {
        events << QStringLiteral("success:") + API_MyDataPool::user_name_G;
    });
    connect(m_panel.data(), &LoginNew::signal_login_cancel, this,
            [&events] { events << QStringLiteral("cancel"); });
    QTest::keyClicks(child("username"), QStringLiteral("alice"));
    QTest::keyClicks(child("password"), QStringLiteral("Secret1"));
    press("password", Qt::Key_Enter);

    QCOMPARE(events, (QStringList{QStringLiteral("success:alice"), QStringLiteral("cancel")}));
    QCOMPARE(API_MyDataPool::user_name_G, QStringLiteral("alice"));
    // The panel is not deleted within the key press; QTRY_VERIFY runs the event loop until the
    // pointer turns null.
    QTRY_VERIFY(!m_panel);
}

void TestLoginNew::closeButtonCancelsAndGoes()
{
    QSignalSpy cancel(m_panel.data(), &LoginNew::signal_login_cancel);
    QSignalSpy success(m_panel.data(), &LoginNew::signal_login_success);
    child<QPushButton>("btn_back")->click();
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(success.count(), 0);
    QTRY_VERIFY(!m_panel);
}

// The two waits that a close can interrupt: the flash after a wrong password and the page shown
// after a login. The second must still report success before cancel.
void TestLoginNew::closeDuringAWaitGoesOnceItEnds_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("refusal flash") << "wrong" << QStringList{QStringLiteral("cancel")};
    QTest::newRow("success page") << "Secret1"
                                  << QStringList{QStringLiteral("success"), QStringLiteral("cancel")};
}

void TestLoginNew::closeDuringAWaitGoesOnceItEnds()
{
    QFETCH(QString, password);
    QFETCH(QStringList, expected);
    addAccount(QStringLiteral("alice"), QStringLiteral("Secret1"), QStringLiteral("Bowie"));
    QStringList events;
    connect(m_panel.data(), &LoginNew::signal_login_success, this,
            [&events] { events << QStringLiteral("success"); });
    connect(m_panel.data(), &LoginNew::signal_login_cancel, this,
            [&events] { events << QStringLiteral("cancel"); });
    QTest::keyClicks(child("username"), QStringLiteral("alice"));
    QTest::keyClicks(child("password"), password);
    // The close press arrives while the action still waits (events run).
    auto *close = child<QPushButton>("btn_back");
    // Two clicks, at 20 and 40 milliseconds, both fall within the wait, yet only one cancel is
    // expected. The button is the timers' context, so a timer that outlives it does not fire.
    QTimer::singleShot(20, close, [close] { close->click(); });
    QTimer::singleShot(40, close, [close] { close->click(); });
    // Does not return until the wait is over; the clicks above are delivered from inside this
    // call.
    press("password");

    QCOMPARE(events, expected);
    QTRY_VERIFY(!m_panel);
}

// Tries the reset link first with no name and then with an unknown one. Both are refused at the
// name field, and no reset window may be created.
void TestLoginNew::resetLinkWithEmptyNameOpensNothing()
{
    auto *link = child<QLabel>("label_resetPassword");
    QVERIFY(link->text().contains(QStringLiteral("Forget Password？")));
    // The link sits at the right end of its label.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 20, link->height() / 2));
    QCOMPARE(child("username")->styleSheet(), QString::fromLatin1(redBorder()));
    QVERIFY(!m_panel->findChild<User_ResetPasswd *>());
    QVERIFY(m_panel->isVisible());

    QTest::keyClicks(child("username"), QStringLiteral("ghost"));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 20, link->height() / 2));
    QCOMPARE(child("username")->placeholderText(), QStringLiteral("The user doesn't exist"));
    QVERIFY(!m_panel->findChild<User_ResetPasswd *>());
}

// Follows a name with both kinds of quotes through registration, reset and login. In the stored
// form ' becomes #mySymbol1 and \" becomes #mySymbol2, which turns O'Neil \"Jr\" into the value of
// stored.
void TestLoginNew::quotesRegisterLogInAndReset()
{
    const QString name = QStringLiteral("O'Neil \"Jr\"");
    const QString stored = QStringLiteral("O#mySymbol1Neil #mySymbol2Jr#mySymbol2");
    const QString password = QStringLiteral("it's \"ok\"");
    const QString answer = QStringLiteral("Bob's");
    fillRegistration(name, password, password, 1, answer);
    press("answer");
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(accountColumn(stored, QStringLiteral("user_question")), QStringList{kStar});
    // No row may exist under the name as typed; the database knows only the stored form.
    QVERIFY(accountColumn(name, QStringLiteral("user_question")).isEmpty());
    for (const QString &table : subjectTables())
        QCOMPARE(rowsFor(table, stored), 1);

    // Forgotten password: the reset window opens over the hidden panel.
    QTest::keyClicks(child("username"), name);
    auto *link = child<QLabel>("label_resetPassword");
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 20, link->height() / 2));
    // The reset window is a child of the panel, which is how it can be found here. A QPointer is
    // needed because the window deletes itself when it is finished.
    QPointer<User_ResetPasswd> reset = m_panel->findChild<User_ResetPasswd *>();
    QVERIFY(reset);
    QVERIFY(!m_panel->isVisible());
    QVERIFY(reset->isVisible());
    QCOMPARE(reset->windowModality(), Qt::ApplicationModal);
    auto *resetName = reset->findChild<QLineEdit *>(QStringLiteral("lineEdit_name"));
    // The window shows the name as the user typed it, not its stored form.
    QCOMPARE(resetName->text(), name);
    QCOMPARE(reset->findChild<QLineEdit *>(QStringLiteral("lineEdit_question"))->text(), kStar);

    const QString newPassword = QStringLiteral("new'\"pw");
    QTest::keyClicks(reset->findChild<QLineEdit *>(QStringLiteral("lineEdit_answer")), answer);
    QTest::keyClicks(reset->findChild<QLineEdit *>(QStringLiteral("lineEdit_newPwd")), newPassword);
    QLineEdit *repeat = reset->findChild<QLineEdit *>(QStringLiteral("lineEdit_rePwd"));
    QTest::keyClicks(repeat, newPassword);
    QTest::keyClick(repeat, Qt::Key_Return);
    QTRY_VERIFY(!reset);
    QVERIFY(m_panel->isVisible());

    // Logging in with the old password fails, with the new one it succeeds.
    child("username")->clear();
    QTest::keyClicks(child("username"), name);
    QTest::keyClicks(child("password"), password);
    press("password");
    QCOMPARE(child("password")->placeholderText(), QStringLiteral("Password Error"));
    // Created after the refused login, so the count of 1 belongs to the new password alone.
    QSignalSpy success(m_panel.data(), &LoginNew::signal_login_success);
    QTest::keyClicks(child("password"), newPassword);
    press("password");
    QCOMPARE(success.count(), 1);
    // The global holds the stored form, so text meant for the user has to go through displayForm
    // first.
    QCOMPARE(API_MyDataPool::user_name_G, stored);
    QCOMPARE(API_MySQLite::displayForm(API_MyDataPool::user_name_G), name);
}

// Walks through login, reset and registration without the mouse. Keys go to whichever widget has
// the focus, so a wrong tab order or a lost focus fails the test.
void TestLoginNew::everythingByKeys()
{
    addAccount(QStringLiteral("kim"), QStringLiteral("pw1"), QStringLiteral("blue"));
    m_panel->activateWindow();
    // There is no focus widget until the application has an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_panel));
    // Asks anew at each call, since almost every key press below moves the focus.
    const auto focused = [] { return QApplication::focusWidget(); };
    // The name field first; a wrong password leaves its red notice.
    QTRY_COMPARE(focused(), static_cast<QWidget *>(child("username")));
    QTest::keyClicks(focused(), QStringLiteral("kim"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(focused(), static_cast<QWidget *>(child("password")));
    QTest::keyClicks(focused(), QStringLiteral("nope"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(child("password")->placeholderText(), QStringLiteral("Password Error"));

    // Tab reaches the link; Return opens the reset window, Escape leaves it.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<QWidget *>(child<QLabel>("label_resetPassword")));
    QTest::keyClick(focused(), Qt::Key_Return);
    QPointer<User_ResetPasswd> reset = m_panel->findChild<User_ResetPasswd *>();
    QVERIFY(reset && reset->isVisible());
    QTRY_COMPARE(focused(),
                 static_cast<QWidget *>(reset->findChild<QLineEdit *>(QStringLiteral("lineEdit_answer"))));
    // Escape closes only the reset window, and the panel behind it becomes visible again.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!reset);
    QVERIFY(m_panel->isVisible());
    // The old notice is gone.
    QCOMPARE(child("password")->placeholderText(), QStringLiteral("Please enter password"));

    // Tab goes round to the Register tab; Return chooses it.
    for (int i = 0; i < 8 && focused() != child<QPushButton>("btn_register"); ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    // The loop gives up after eight tabs, so a button that can't be reached fails here instead of
    // looping for ever.
    QCOMPARE(focused(), static_cast<QWidget *>(child<QPushButton>("btn_register")));
    QVERIFY(FocusRing::ringOf(child<QPushButton>("btn_register"))->isVisible());
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    // Choosing the page by key also moves the focus to its first field, ready for typing.
    QCOMPARE(focused(), static_cast<QWidget *>(child("new_username")));

    QSignalSpy cancel(m_panel.data(), &LoginNew::signal_login_cancel);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(cancel.count(), 1);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VERODESK_TEST_MAIN(TestLoginNew)
#include "tst_loginnew.moc"
