/*
 * Checks how accounts are stored and looked up: secrets are kept as salted hashes, names and
 * secrets match only in their exact case, plain values from older databases are hashed after a
 * successful match, and the log shows no secret. init() gives every test a new database file. The
 * tests act through API_MySQLite and then often read the row with rawValue(), so an error in the
 * API's own reading cannot hide one in its writing. Names and secrets with quotes are passed in
 * their stored form, whose mapping storedForm() pins down.
 */
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"

#include <QSqlError>

using namespace DatabaseFixture;

class TestDatabaseAccounts : public QObject
{
    Q_OBJECT

private slots:
    // reset() closes the connection and deletes the file, so start() must follow it to open a new
    // one with an empty account table. The course tree is empty here, so these tests concern the
    // account table alone.
    void init()
    {
        reset();
        start();
    }

    void registrationStoresHashedSecrets();
    void loginIsCaseSensitive();
    void questionOfUnknownName();
    void securityAnswer();
    void plainValueUpgradedAfterMatch_data();
    void plainValueUpgradedAfterMatch();
    void updateAccountColumn();
    void accountColumnReads();
    void debugOutputHoldsNoSecret();
    void storedForm_data();
    void storedForm();
};

void TestDatabaseAccounts::registrationStoresHashedSecrets()
{
    API_MySQLite db;
    // This is the stored form of O'Brien, with #mySymbol1 in place of the apostrophe.
    // AddUserRecord() expects texts already converted.
    const QString name = QStringLiteral("O#mySymbol1Brien");
    QCOMPARE(db.AddUserRecord(name, QStringLiteral("pa#mySymbol2ss"), QStringLiteral("Your pet?"),
                              QStringLiteral("Rex")),
             0);

    // Read straight from the table, since the login functions only tell whether a secret matches
    // and not how it is kept.
    const QString pwd =
        rawValue(QStringLiteral("account"), QStringLiteral("user_pwd"), name).toString();
    const QString answer =
        rawValue(QStringLiteral("account"), QStringLiteral("user_answer"), name).toString();
    // An encoded Argon2 hash names its variant at the front, followed by its parameters, the salt
    // and the digest, so the prefix shows that a hash was written and not the text. The question,
    // checked below, stays readable because it has to be shown to the user.
    QVERIFY2(pwd.startsWith(QLatin1String("$argon2id$")), qPrintable(pwd));
    QVERIFY(answer.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(!pwd.contains(QLatin1String("pa#mySymbol2ss")));
    QCOMPARE(rawValue(QStringLiteral("account"), QStringLiteral("user_question"), name).toString(),
             QStringLiteral("Your pet?"));

    // A second registration of the same password gets its own salt.
    QCOMPARE(db.AddUserRecord(QStringLiteral("other"), QStringLiteral("pa#mySymbol2ss"),
                              QStringLiteral("q"), QStringLiteral("a")),
             0);
    // Equal passwords must not give equal values, so a login cannot compare stored strings; it has
    // to hash the guess again with the salt held in the row.
    QVERIFY(rawValue(QStringLiteral("account"), QStringLiteral("user_pwd"), QStringLiteral("other"))
                .toString() != pwd);

    // The refused registration must leave the count at 2, the first name plus "other", and the old
    // password must still work in the login below.
    QCOMPARE(db.AddUserRecord(name, QStringLiteral("x"), QStringLiteral("q"), QStringLiteral("a")),
             int(API_MySQLite::NameTaken));
    QCOMPARE(rowCount(QStringLiteral("account")), 2);

    QCOMPARE(db.InquireDB_LOGIN(name, QStringLiteral("pa#mySymbol2ss")), 0);
    // A wrong password and an unknown name give different codes. The name O'Brien in the next
    // check is the typed form, which matches no row because the table holds the marked form and
    // the login does not convert.
    QCOMPARE(db.InquireDB_LOGIN(name, QStringLiteral("pa\"ss")), int(API_MySQLite::WrongPassword));
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("O'Brien"), QStringLiteral("pa#mySymbol2ss")),
             int(API_MySQLite::NoSuchAccount));
}

// "Ann" and "ann" are two accounts with different passwords. Crossing them over must fail with
// WrongPassword, which shows that the row was found by exact name, while "ANN" fits neither row
// and gives NoSuchAccount.
void TestDatabaseAccounts::loginIsCaseSensitive()
{
    API_MySQLite db;
    QCOMPARE(db.AddUserRecord(QStringLiteral("Ann"), QStringLiteral("Secret"), QStringLiteral("q"),
                              QStringLiteral("a")),
             0);
    QCOMPARE(db.AddUserRecord(QStringLiteral("ann"), QStringLiteral("other"), QStringLiteral("q"),
                              QStringLiteral("a")),
             0);
    QCOMPARE(rowCount(QStringLiteral("account")), 2);

    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("Ann"), QStringLiteral("Secret")), 0);
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("Ann"), QStringLiteral("secret")),
             int(API_MySQLite::WrongPassword));
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("ann"), QStringLiteral("Secret")),
             int(API_MySQLite::WrongPassword));
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("ann"), QStringLiteral("other")), 0);
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("ANN"), QStringLiteral("other")),
             int(API_MySQLite::NoSuchAccount));
}

void TestDatabaseAccounts::questionOfUnknownName()
{
    API_MySQLite db;
    // The text "null" is the answer for a name without an account, so callers have to compare with
    // that word and not test for an empty string.
    QCOMPARE(db.InquireDB_question(QStringLiteral("nobody")), QStringLiteral("null"));
    QCOMPARE(db.AddUserRecord(QStringLiteral("bo"), QStringLiteral("p"),
                              QStringLiteral("Mother#mySymbol1s name?"), QStringLiteral("a")),
             0);
    QCOMPARE(db.InquireDB_question(QStringLiteral("bo")),
             QStringLiteral("Mother#mySymbol1s name?"));
    // The name lookup is case-sensitive here as well: "Bo" does not find "bo".
    QCOMPARE(db.InquireDB_question(QStringLiteral("Bo")), QStringLiteral("null"));
}

// InquireDB_PWD() agrees only when name, question and answer all fit. Each failing call below
// changes one of the three: the case of the answer, then the question, then the name.
void TestDatabaseAccounts::securityAnswer()
{
    API_MySQLite db;
    QCOMPARE(db.AddUserRecord(QStringLiteral("cy"), QStringLiteral("p"), QStringLiteral("City?"),
                              QStringLiteral("Paris")),
             0);
    QVERIFY(
        db.InquireDB_PWD(QStringLiteral("cy"), QStringLiteral("City?"), QStringLiteral("Paris")));
    QVERIFY(
        !db.InquireDB_PWD(QStringLiteral("cy"), QStringLiteral("City?"), QStringLiteral("paris")));
    QVERIFY(
        !db.InquireDB_PWD(QStringLiteral("cy"), QStringLiteral("Pet?"), QStringLiteral("Paris")));
    QVERIFY(
        !db.InquireDB_PWD(QStringLiteral("dy"), QStringLiteral("City?"), QStringLiteral("Paris")));
}

void TestDatabaseAccounts::plainValueUpgradedAfterMatch_data()
{
    // The row's title is the name of the column under test; the flag chooses both that column and
    // the function that checks it.
    QTest::addColumn<bool>("password");
    QTest::newRow("user_pwd") << true;
    QTest::newRow("user_answer") << false;
}

void TestDatabaseAccounts::plainValueUpgradedAfterMatch()
{
    QFETCH(bool, password);
    // Both secret columns of the inserted row hold the same text, so a match made against the
    // wrong column, or an upgrade written to it, shows up in the last check.
    const QString column = password ? QStringLiteral("user_pwd") : QStringLiteral("user_answer");
    // Rows of an older database hold the stored form in the clear.
    QVERIFY(exec(QStringLiteral("INSERT INTO account(user_name,user_pwd,user_question,user_answer)"
                                " VALUES(?,?,?,?)"),
                 {QStringLiteral("old"), QStringLiteral("Tea#mySymbol1Time"), QStringLiteral("Q?"),
                  QStringLiteral("Tea#mySymbol1Time")}));
    API_MySQLite db;
    // Login returns 0 for success and the security answer returns true, so this turns both into
    // one yes or no.
    auto check = [&](const QString &secret) {
        return password ? db.InquireDB_LOGIN(QStringLiteral("old"), secret) == 0
                        : db.InquireDB_PWD(QStringLiteral("old"), QStringLiteral("Q?"), secret);
    };
    auto stored = [&] {
        return rawValue(QStringLiteral("account"), column, QStringLiteral("old")).toString();
    };

    // A failed guess must not rewrite the row. Wrong case and the typed form with a real
    // apostrophe are both refused, and the plain text is still there afterwards.
    QVERIFY(!check(QStringLiteral("tea#mySymbol1time")));
    QVERIFY(!check(QStringLiteral("Tea'Time")));
    QCOMPARE(stored(), QStringLiteral("Tea#mySymbol1Time"));

    // The first match compares with the plain text and replaces it by a hash; the same call two
    // lines down then has to succeed against that hash.
    QVERIFY(check(QStringLiteral("Tea#mySymbol1Time")));
    QVERIFY2(stored().startsWith(QLatin1String("$argon2id$")), qPrintable(stored()));
    QVERIFY(check(QStringLiteral("Tea#mySymbol1Time")));
    // The hash must be as strict as the plain comparison was: an added space or another letter
    // case still fails.
    QVERIFY(!check(QStringLiteral("Tea#mySymbol1Time ")));
    QVERIFY(!check(QStringLiteral("tea#mySymbol1time")));

    // The other secret of the row is left as it was.
    const QString other = password ? QStringLiteral("user_answer") : QStringLiteral("user_pwd");
    QCOMPARE(rawValue(QStringLiteral("account"), other, QStringLiteral("old")).toString(),
             QStringLiteral("Tea#mySymbol1Time"));
}

void TestDatabaseAccounts::updateAccountColumn()
{
    API_MySQLite db;
    QCOMPARE(db.AddUserRecord(QStringLiteral("di"), QStringLiteral("first"), QStringLiteral("q"),
                              QStringLiteral("a")),
             0);
    // UpdateRecord() hashes a value meant for a secret column, so callers pass the new password
    // itself. A hash passed in would be hashed again.
    QVERIFY(db.UpdateRecord(QStringLiteral("account"), QStringLiteral("di"),
                            QStringLiteral("user_pwd"), QStringLiteral("second")));
    QVERIFY(rawValue(QStringLiteral("account"), QStringLiteral("user_pwd"), QStringLiteral("di"))
                .toString()
                .startsWith(QLatin1String("$argon2id$")));
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("di"), QStringLiteral("second")), 0);
    // The new value replaces the old one, so the earlier password stops working at once.
    QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("di"), QStringLiteral("first")),
             int(API_MySQLite::WrongPassword));

    QVERIFY(db.UpdateRecord(QStringLiteral("account"), QStringLiteral("di"),
                            QStringLiteral("user_answer"), QStringLiteral("new answer")));
    QVERIFY(
        db.InquireDB_PWD(QStringLiteral("di"), QStringLiteral("q"), QStringLiteral("new answer")));

    // Other account columns take the value as given. Registration leaves user_first_login at 1, so
    // reading 0 proves that the write arrived.
    QVERIFY(db.UpdateRecord(QStringLiteral("account"), QStringLiteral("di"),
                            QStringLiteral("user_first_login"), QStringLiteral("0")));
    QCOMPARE(db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("di"),
                                                   QStringLiteral("user_first_login")),
             0);

    // To SQL, an UPDATE that matches no row is a success, but UpdateRecord() must report false for
    // it. An unknown column is refused as well, and neither call may add a row, hence the count of
    // 1.
    QVERIFY(!db.UpdateRecord(QStringLiteral("account"), QStringLiteral("nobody"),
                             QStringLiteral("user_pwd"), QStringLiteral("x")));
    QVERIFY(!db.UpdateRecord(QStringLiteral("account"), QStringLiteral("di"),
                             QStringLiteral("no_such_column"), QStringLiteral("x")));
    QCOMPARE(rowCount(QStringLiteral("account")), 1);
}

void TestDatabaseAccounts::accountColumnReads()
{
    API_MySQLite db;
    QCOMPARE(db.AddUserRecord(QStringLiteral("ed"), QStringLiteral("p"), QStringLiteral("q"),
                              QStringLiteral("a")),
             0);
    // A new account starts with mode 0, type 0 and first login 1.
    QCOMPARE(
        db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("ed"), QStringLiteral("user_mode")),
        0);
    QCOMPARE(
        db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("ed"), QStringLiteral("user_type")),
        0);
    QCOMPARE(db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("ed"),
                                                   QStringLiteral("user_first_login")),
             1);
    // Changes the type directly in the table, so the next read shows that the value comes from the
    // database and not from something remembered at registration.
    makeAdministrator(QStringLiteral("ed"));
    QCOMPARE(
        db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("ed"), QStringLiteral("user_type")),
        1);
    // The same int carries either the column's value or an error code, so a caller must know which
    // values the column can hold before reading it as one.
    QCOMPARE(
        db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("fay"), QStringLiteral("user_type")),
        int(API_MySQLite::NoSuchAccount));
    // Secrets are not readable through it.
    QCOMPARE(
        db.InquireDB_USERMODE_TYPE_FIRSTLOGIN(QStringLiteral("ed"), QStringLiteral("user_pwd")),
        int(QSqlError::StatementError));
}

void TestDatabaseAccounts::debugOutputHoldsNoSecret()
{
    // Typed texts and their stored forms (apostrophe and double quote marked).
    const QString pwdTyped = QStringLiteral("Zq'7\"wPass");
    // The typed Zq'7"wPass turns into this text: the apostrophe becomes #mySymbol1, the 7 stays,
    // and the double quote becomes #mySymbol2. Both forms are searched for, since a log line could
    // be written before or after the conversion.
    const QString pwd = QStringLiteral("Zq#mySymbol17#mySymbol2wPass");
    const QString answerTyped = QStringLiteral("Mrs O'Leary");
    const QString answer = QStringLiteral("Mrs O#mySymbol1Leary");
    const QString newPwd = QStringLiteral("N3wSecretXy");
    const QString newAnswer = QStringLiteral("Grandmas Kitchen");
    const QString wrong = QStringLiteral("Wr0ngGuessQ");
    const QString plainOld = QStringLiteral("PlainOldKey");
    QStringList storedValues;

    API_MySQLite db;
    // Collects the two hashes as they stand at the moment of the call. It runs before and after
    // the updates below, so the replaced hashes are looked for as well as the new ones.
    auto remember = [&](const QString &name) {
        for (const char *column : {"user_pwd", "user_answer"})
            storedValues
                << rawValue(QStringLiteral("account"), QLatin1String(column), name).toString();
    };
    {
        // The capture has to be alive during the operations and is read before this block ends.
        // The calls below cover success, refusal, change, upgrade and failing SQL, because each
        // could log something different.
        const LogCapture log;
        QCOMPARE(db.AddUserRecord(QStringLiteral("gus"), pwd, QStringLiteral("q"), answer), 0);
        remember(QStringLiteral("gus"));
        QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("gus"), pwd), 0);
        QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("gus"), wrong),
                 int(API_MySQLite::WrongPassword));
        QVERIFY(db.InquireDB_PWD(QStringLiteral("gus"), QStringLiteral("q"), answer));
        QVERIFY(!db.InquireDB_PWD(QStringLiteral("gus"), QStringLiteral("q"), wrong));
        QVERIFY(db.UpdateRecord(QStringLiteral("account"), QStringLiteral("gus"),
                                QStringLiteral("user_pwd"), newPwd));
        QVERIFY(db.UpdateRecord(QStringLiteral("account"), QStringLiteral("gus"),
                                QStringLiteral("user_answer"), newAnswer));
        remember(QStringLiteral("gus"));
        QCOMPARE(db.AddUserRecord(QStringLiteral("gus"), pwd, QStringLiteral("q"), answer),
                 int(API_MySQLite::NameTaken));

        // A plain value being upgraded.
        QVERIFY(exec(QStringLiteral("INSERT INTO account(user_name,user_pwd,user_question,"
                                    "user_answer) VALUES(?,?,?,?)"),
                     {QStringLiteral("hal"), plainOld, QStringLiteral("q"), plainOld}));
        QCOMPARE(db.InquireDB_LOGIN(QStringLiteral("hal"), plainOld), 0);
        // Needed before remember(): the login above upgrades only user_pwd, and a plain
        // user_answer would fail the prefix check made on the collected values.
        QVERIFY(db.InquireDB_PWD(QStringLiteral("hal"), QStringLiteral("q"), plainOld));
        remember(QStringLiteral("hal"));

        // Failing statements: an account table without the secret columns.
        QVERIFY(exec(QStringLiteral("ALTER TABLE account RENAME TO account_old")));
        QVERIFY(exec(QStringLiteral("CREATE TABLE account(user_name varchar)")));
        // The replacement table has only user_name, so the INSERT fails and with it the path that
        // logs database errors is taken.
        QCOMPARE(db.AddUserRecord(QStringLiteral("ivy"), pwd, QStringLiteral("q"), answer),
                 int(API_MySQLite::NotWritten));
        // The login reports the kind of SQL error, and the error types of QSqlError from
        // ConnectionError to UnknownError run from 1 to 4.
        QVERIFY(db.InquireDB_LOGIN(QStringLiteral("gus"), pwd) >= 1);
        QVERIFY(db.InquireDB_LOGIN(QStringLiteral("gus"), pwd) <= 4);
        QVERIFY(!db.UpdateRecord(QStringLiteral("account"), QStringLiteral("gus"),
                                 QStringLiteral("user_pwd"), newPwd));

        const QString text = log.text();
        // The capture saw the operations' lines...
        QVERIFY2(text.contains(QStringLiteral("新用户gus创建成功")), qPrintable(text));
        // These lines must be present, or an empty capture would pass the search for secrets
        // without proving anything.
        QVERIFY(text.contains(QStringLiteral("mysqlite: 创建失败！")));
        QVERIFY(text.contains(QStringLiteral("更新数据库account的字段user_pwd")));
        // ...and none of the secrets in any form.
        QStringList secrets{pwdTyped, pwd, answerTyped, answer, newPwd, newAnswer, wrong, plainOld};
        for (const QString &value : qAsConst(storedValues)) {
            QVERIFY(value.startsWith(QLatin1String("$argon2id$")));
            secrets << value;
            // Salt and digest on their own as well.
            for (const QString &piece : value.split(QLatin1Char('$'), Qt::SkipEmptyParts)) {
                // Splitting at "$" also gives short pieces such as "argon2id", 8 characters long,
                // which say nothing secret and could well appear in a log. Only pieces of 16
                // characters or more are searched for.
                if (piece.size() >= 16)
                    secrets << piece;
            }
        }
        for (const QString &secret : qAsConst(secrets))
            QVERIFY2(!text.contains(secret), qPrintable(secret));
    }
}

VERODESK_TEST_MAIN(TestDatabaseAccounts)
void TestDatabaseAccounts::storedForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("plain") << "Ann" << "Ann";
    QTest::newRow("apostrophe") << "O'Brien" << "O#mySymbol1Brien";
    QTest::newRow("double quotes") << "say \"hi\"" << "say #mySymbol2hi#mySymbol2";
    // Three typed characters, apostrophe, double quote, apostrophe, become three markers in a row,
    // so neighbouring markers must neither merge nor disturb each other.
    QTest::newRow("both, side by side") << "'\"'" << "#mySymbol1#mySymbol2#mySymbol1";
    QTest::newRow("empty") << "" << "";
}

// Checks both directions with the same pair, so a text shown again after storage is the one that
// was typed. Empty text stays empty.
void TestDatabaseAccounts::storedForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(API_MySQLite::storedForm(typed), stored);
    QCOMPARE(API_MySQLite::displayForm(stored), typed);
}

#include "tst_database_accounts.moc"
