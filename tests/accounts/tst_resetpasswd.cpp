/*
 * Drives the password reset window with real key strokes and clicks, then checks the result by
 * logging in against the database. Before each test the account fred is created afresh along with
 * an opener widget, and the test itself opens the window. A successful reset or a leave button
 * emits signal_back, shows the opener and destroys the window, while a refusal keeps it open with
 * one field marked. The window pointer clears itself on destruction, which is how the tests see
 * that the window has gone.
 */
#include "AccountFixture.h"
#include "TestSupport.h"

#include "accounts/User_ResetPasswd.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

using namespace AccountFixture;

namespace {
const QString kBook = QStringLiteral("What is your favorite book?");
const QString kOld = QStringLiteral("OldPw1");
} // namespace

class TestResetPasswd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { openDatabase(); }
    void init();
    void cleanup();

    void showsNameAndStoredQuestion();
    void refusals_data();
    void refusals();
    void emptyPasswordKeepsTheAnswer();
    void successReplacesPasswordAndShowsOpener();
    void failedWriteIsNotSuccess_data();
    void failedWriteIsNotSuccess();
    void unknownNameRefusesEveryAnswer();
    void onlyReturnAndEnterSubmit_data();
    void onlyReturnAndEnterSubmit();
    void backAndCloseLeave_data();
    void backAndCloseLeave();
    void closeDuringTheSuccessPageLeavesOnce();

private:
    // Ends the whole run when the field is missing, so callers can use the result without a null
    // check. QVERIFY would not compile here, because it returns without a value.
    QLineEdit *field(const char *name)
    {
        auto *edit = m_window->findChild<QLineEdit *>(QLatin1String(name));
        if (!edit)
            qFatal("no field %s", name);
        return edit;
    }
    void open(const QString &name);
    // Types at the cursor and does not clear the fields first, so a second call would add to text
    // already there.
    void fill(const QString &answer, const QString &password, const QString &repeat)
    {
        QTest::keyClicks(field("lineEdit_answer"), answer);
        QTest::keyClicks(field("lineEdit_newPwd"), password);
        QTest::keyClicks(field("lineEdit_rePwd"), repeat);
    }
    void submit() { QTest::keyClick(field("lineEdit_rePwd"), Qt::Key_Return); }
    // Returns 0 when the password matches. The password is passed on as given, so one with special
    // characters must already be in stored form.
    int login(const QString &password)
    {
        API_MySQLite db;
        return db.InquireDB_LOGIN(QStringLiteral("fred"), password);
    }

    QWidget *m_opener = nullptr;
    // A QPointer, because the window can be destroyed while a test is still running; a plain
    // pointer would then dangle.
    QPointer<User_ResetPasswd> m_window;
};

void TestResetPasswd::init()
{
    emptyDatabase();
    API_MySQLite db;
    // AddUserRecord reports success as 0. The tests rely on this exact question, answer and old
    // password.
    QCOMPARE(db.AddUserRecord(QStringLiteral("fred"), kOld, kBook, QStringLiteral("Dune")), 0);
    m_opener = new QWidget;
    m_opener->resize(300, 200);
}

void TestResetPasswd::cleanup()
{
    // When the window has already destroyed itself the pointer is null and this delete does
    // nothing. It goes before the opener, which was handed to the window's constructor.
    delete m_window;
    delete m_opener;
    m_opener = nullptr;
}

void TestResetPasswd::open(const QString &name)
{
    m_window = new User_ResetPasswd(name, m_opener);
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->show();
    // Waits until the window is on screen, so that key strokes and visibility checks do not run
    // too early.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestResetPasswd::showsNameAndStoredQuestion()
{
    open(QStringLiteral("fred"));
    QCOMPARE(field("lineEdit_name")->text(), QStringLiteral("fred"));
    QVERIFY(!field("lineEdit_name")->isEnabled());
    QCOMPARE(field("lineEdit_question")->text(), kBook);
    QVERIFY(!field("lineEdit_question")->isEnabled());
    QCOMPARE(field("lineEdit_newPwd")->echoMode(), QLineEdit::Password);
    QCOMPARE(field("lineEdit_rePwd")->echoMode(), QLineEdit::Password);
    QCOMPARE(m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(),
             0);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("忘记密码"));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
}

void TestResetPasswd::refusals_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("flashed");
    QTest::addColumn<QString>("placeholder");

    QTest::newRow("empty answer") << "" << "New1" << "New1" << "lineEdit_answer"
                                  << "Please enter the answer";
    QTest::newRow("wrong answer") << "Emma" << "New1" << "New1" << "lineEdit_answer"
                                  << "The answer error";
    // Answers are compared with case, so dune does not match the stored Dune.
    QTest::newRow("answer differs in case") << "dune" << "New1" << "New1" << "lineEdit_answer"
                                            << "The answer error";
    // Both passwords are empty and therefore equal, yet the reset is refused: matching alone is
    // not enough.
    QTest::newRow("empty password") << "Dune" << "" << "" << "lineEdit_newPwd"
                                    << "Please enter password";
    QTest::newRow("mismatch") << "Dune" << "New1" << "new1" << "lineEdit_rePwd"
                              << "Password Inconsistency";
    // An empty repeat has no message of its own and counts as a mismatch.
    QTest::newRow("empty repeat") << "Dune" << "New1" << "" << "lineEdit_rePwd"
                                  << "Password Inconsistency";
}

void TestResetPasswd::refusals()
{
    QFETCH(QString, answer);
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(QString, flashed);
    QFETCH(QString, placeholder);
    open(QStringLiteral("fred"));
    QSignalSpy back(m_window.data(), &User_ResetPasswd::signal_back);
    fill(answer, password, repeat);
    submit();

    // The temporary byte array lives until the end of this statement, long enough for field() to
    // use its characters.
    QLineEdit *edit = field(flashed.toLatin1().constData());
    // The refused field must be emptied, since a placeholder shows only while there is no text.
    QCOMPARE(edit->text(), QString());
    QCOMPARE(edit->placeholderText(), placeholder);
    QCOMPARE(edit->styleSheet(), QString::fromLatin1(redBorder()));
    QVERIFY(m_window && m_window->isVisible());
    QCOMPARE(back.count(), 0);
    // The old password still logs in, so the refusal came without a write.
    QCOMPARE(login(kOld), 0);
}

void TestResetPasswd::emptyPasswordKeepsTheAnswer()
{
    open(QStringLiteral("fred"));
    // The empty password also differs from the repeat x, so this input breaks two rules. The empty
    // password is reported first, and the answer and the repeat keep their text.
    fill(QStringLiteral("Dune"), QString(), QStringLiteral("x"));
    submit();
    QCOMPARE(field("lineEdit_answer")->text(), QStringLiteral("Dune"));
    QCOMPARE(field("lineEdit_rePwd")->text(), QStringLiteral("x"));
    QCOMPARE(field("lineEdit_newPwd")->styleSheet(), QString::fromLatin1(redBorder()));
    // A single typed character is enough to take the red border away.
    QTest::keyClicks(field("lineEdit_newPwd"), QStringLiteral("N"));
    QCOMPARE(field("lineEdit_newPwd")->styleSheet(), QString::fromLatin1(plainBorder()));
}

void TestResetPasswd::successReplacesPasswordAndShowsOpener()
{
    open(QStringLiteral("fred"));
    m_opener->hide();
    QSignalSpy back(m_window.data(), &User_ResetPasswd::signal_back);
    QSignalSpy home(m_window.data(), &User_ResetPasswd::signal_back_home);
    QString shownDuringWait;
    // The timer must be started before the click, because the click returns only after the success
    // page has been shown for a while. It fires inside that wait and reads the label then. If the
    // wait were shorter than 500 ms, the string would still be empty at the comparison below.
    QTimer::singleShot(500, m_window.data(), [this, &shownDuringWait] {
        shownDuringWait = m_window->findChild<QLabel *>(QStringLiteral("label_text"))->text();
    });
    fill(QStringLiteral("Dune"), QStringLiteral("New'1"), QStringLiteral("New'1"));
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("btn_submit")),
                      Qt::LeftButton);

    QCOMPARE(shownDuringWait, QStringLiteral("Reset Successfully"));
    QCOMPARE(back.count(), 1);
    QCOMPARE(home.count(), 0);
    QVERIFY(m_opener->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The opener is centred on the primary screen. At 300 by 200 on a 1920 by 1080 screen that is
    // x = 960 - 150 = 810 and y = 540 - 100 = 440.
    QCOMPARE(m_opener->pos(), QPoint(screen.width() / 2 - m_opener->width() / 2,
                                     screen.height() / 2 - m_opener->height() / 2));
    // Destruction may come only after control is back in the event loop, so this polls instead of
    // checking once.
    QTRY_VERIFY(!m_window);
    QCOMPARE(login(kOld), int(API_MySQLite::WrongPassword));
    // The typed New'1 is stored with the quote replaced by #mySymbol1, and its own final 1
    // follows, which gives the two ones at the end.
    QCOMPARE(login(QStringLiteral("New#mySymbol11")), 0);
    QVERIFY(PasswordHash::isHashed(
        accountColumn(QStringLiteral("fred"), QStringLiteral("user_pwd")).value(0)));
}

void TestResetPasswd::failedWriteIsNotSuccess_data()
{
    QTest::addColumn<QString>("trigger");
    // RAISE(IGNORE) drops the row's update without an error, so the statement succeeds and changes
    // nothing. RAISE(ABORT) makes the statement itself fail. The window has to notice both.
    QTest::newRow("row not written")
        << "CREATE TRIGGER keep BEFORE UPDATE OF user_pwd ON account BEGIN SELECT RAISE(IGNORE); END";
    QTest::newRow("statement refused")
        << "CREATE TRIGGER keep BEFORE UPDATE OF user_pwd ON account "
           "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END";
}

void TestResetPasswd::failedWriteIsNotSuccess()
{
    QFETCH(QString, trigger);
    open(QStringLiteral("fred"));
    // The trigger is added after fred was created and the window opened, and it acts only on
    // updates of user_pwd.
    QVERIFY(exec(trigger));
    QSignalSpy back(m_window.data(), &User_ResetPasswd::signal_back);
    fill(QStringLiteral("Dune"), QStringLiteral("New1"), QStringLiteral("New1"));
    submit();

    QVERIFY(m_window);
    QVERIFY(m_window->isVisible());
    QCOMPARE(back.count(), 0);
    QCOMPARE(m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(),
             0);
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("btn_submit"))->isVisibleTo(m_window));
    QCOMPARE(field("lineEdit_newPwd")->placeholderText(),
             QStringLiteral("Password could not be saved!"));
    QCOMPARE(field("lineEdit_newPwd")->styleSheet(), QString::fromLatin1(redBorder()));
    QCOMPARE(login(kOld), 0);

    // Once the database takes writes again, the same window succeeds.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER keep")));
    // Only the new password is typed again: the failed attempt emptied that field but left the
    // answer and the repeat in place.
    QTest::keyClicks(field("lineEdit_newPwd"), QStringLiteral("New1"));
    submit();
    QCOMPARE(back.count(), 1);
    QCOMPARE(login(QStringLiteral("New1")), 0);
}

void TestResetPasswd::unknownNameRefusesEveryAnswer()
{
    open(QStringLiteral("nobody"));
    // An unknown name shows the text null as its question. Typing that same word as the answer
    // must not pass as a match.
    QCOMPARE(field("lineEdit_question")->text(), QStringLiteral("null"));
    fill(QStringLiteral("null"), QStringLiteral("New1"), QStringLiteral("New1"));
    submit();
    QCOMPARE(field("lineEdit_answer")->placeholderText(), QStringLiteral("The answer error"));
    QVERIFY(m_window);
}

void TestResetPasswd::onlyReturnAndEnterSubmit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("submits");
    // Return is the main key and Enter the one on the keypad; Qt reports them as different keys.
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
}

void TestResetPasswd::onlyReturnAndEnterSubmit()
{
    QFETCH(int, key);
    QFETCH(bool, submits);
    open(QStringLiteral("fred"));
    QTest::keyClick(field("lineEdit_newPwd"), Qt::Key(key));
    // All the input fields are empty, so a submit shows itself by marking the answer field red.
    // For the other keys the border must not be red, and the window stays open, even on Escape.
    QCOMPARE(field("lineEdit_answer")->styleSheet() == QLatin1String(redBorder()), submits);
    QVERIFY(m_window);
}

void TestResetPasswd::backAndCloseLeave_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("close") << "btn_close";
    QTest::newRow("back") << "btn_back";
}

void TestResetPasswd::backAndCloseLeave()
{
    QFETCH(QString, button);
    open(QStringLiteral("fred"));
    m_opener->hide();
    QSignalSpy back(m_window.data(), &User_ResetPasswd::signal_back);
    QSignalSpy home(m_window.data(), &User_ResetPasswd::signal_back_home);
    m_window->findChild<QPushButton *>(button)->click();
    // Both buttons take the same way out: signal_back once, and not signal_back_home.
    QCOMPARE(back.count(), 1);
    QCOMPARE(home.count(), 0);
    QVERIFY(m_opener->isVisible());
    QTRY_VERIFY(!m_window);
    QCOMPARE(login(kOld), 0);
}

void TestResetPasswd::closeDuringTheSuccessPageLeavesOnce()
{
    open(QStringLiteral("fred"));
    QSignalSpy back(m_window.data(), &User_ResetPasswd::signal_back);
    auto *close = m_window->findChild<QPushButton *>(QStringLiteral("btn_close"));
    // The click lands during the success page, which the success test finds still showing after
    // 500 ms. Both the button and the end of the wait could then leave, but signal_back may be
    // emitted only once.
    QTimer::singleShot(100, close, [close] { close->click(); });
    fill(QStringLiteral("Dune"), QStringLiteral("New1"), QStringLiteral("New1"));
    submit();
    QCOMPARE(back.count(), 1);
    QTRY_VERIFY(!m_window);
    // Closing early does not undo the reset: the new password is already in force.
    QCOMPARE(login(QStringLiteral("New1")), 0);
}

VERODESK_TEST_MAIN(TestResetPasswd)
#include "tst_resetpasswd.moc"
