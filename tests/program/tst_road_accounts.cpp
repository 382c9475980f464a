/*
 * Drives the program through one learner's whole visit with mouse and keys, judging each step from
 * screenshots and then reading the database for what was stored. One test slot does it all, so
 * each step starts from the page the previous one left. Pictures taken early, such as the
 * logged-out account button, are the references for later steps. The database is opened twice:
 * briefly after registration, and again once the program has exited.
 */
#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include "app/Settings.h"

#include <QImage>

namespace {

// Wide enough for every text the label is tested for; only the white ink inside it is measured.
constexpr QRect kNameLabel{225, 15, 700, 50};
constexpr QRect kAccountButton{160, 16, 48, 48};
constexpr QPoint kPowerButton{1863, 38};
// Contains At::accountMenuExit (273, 138), so the menu seen here is the one pressed next.
constexpr QRect kAccountMenu{212, 66, 180, 96};

// The name label's text, told by the width of its white ink.
bool nameLabelReads(const QImage &screen, const QString &text)
{
    // Compares widths, not letters: ink 120 wide against 117 expected differs by 3 and passes, a
    // difference of 5 fails. The texts told apart this way must therefore differ in width by more
    // than the tolerance.
    return qAbs(Road::whiteInkWidth(screen, kNameLabel) - Road::nameInkWidth(text)) <= 4;
}

} // namespace

// A learner registers, logs in, sees the name, logs out; the account row
// holds hashed secrets.
class TestRoadAccounts : public QObject
{
    Q_OBJECT

private slots:
    void registerLogInLogOut()
    {
        // Password and answer differ from each other, which the hash checks at the end rely on.
        const Road::Learner mia{QStringLiteral("Mia"), QStringLiteral("apple7Tree"),
                                QStringLiteral("Robo")};
        ProgramDriver driver;
        QVERIFY(driver.makeSampleCourse());
        QProcess *program = driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        // The label may be painted after the window maps (slowly when emulated).
        QImage screen;
        QVERIFY2(Road::waitForScreen(driver,
                                     [](const QImage &s) {
                                         return nameLabelReads(s, QStringLiteral("Please Login!"));
                                     },
                                     10000, &screen),
                 qPrintable(QString::number(Road::whiteInkWidth(screen, kNameLabel))));
        // The wait above ends as soon as the label matches, when other parts may still be
        // painting. The reference picture of the button needs a finished page.
        screen = Road::waitForStillScreen();
        const QImage loggedOutButton = screen.copy(kAccountButton);

        // The tile asks for a login first; the panel registers the learner.
        QVERIFY(Road::registerLearner(driver, mia));
        {
            // Lives only in this block, so this view of the database is gone before the login
            // starts.
            Road::Database db(Road::dataPath(driver, Settings::databasePath()));
            QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM account WHERE user_name = ?"),
                              {mia.name})
                         .toInt(),
                     1);
        }

        // True because this is the first login: the tutorial is clicked through, and
        // user_first_login is expected to be 0 afterwards.
        QVERIFY(Road::logIn(driver, mia, true));
        QVERIFY2(Road::waitForScreen(
                     driver,
                     [&](const QImage &s) { return nameLabelReads(s, mia.name); }, 5000, &screen),
                 qPrintable(QString::number(Road::whiteInkWidth(screen, kNameLabel))));
        QVERIFY(screen.copy(kAccountButton) != loggedOutButton); // the "accounted" picture

        // Account menu, "Exit": logged out, the label reads "Login".
        QVERIFY(Road::press(driver, Road::At::accountButton));
        QVERIFY(Road::waitForScreen(
            driver,
            [](const QImage &s) {
                // The menu counts as open when over half its area has its light blue background:
                // more than 8640 of 180 x 96 = 17280 pixels. The remainder leaves room for the
                // entries' text.
                return Road::countPixels(s, kAccountMenu, [](QRgb p) {
                           return Road::isNear(p, qRgb(215, 244, 255), 6);
                       }) > kAccountMenu.width() * kAccountMenu.height() / 2;
            },
            5000));
        QVERIFY(Road::press(driver, Road::At::accountMenuExit));
        QVERIFY2(Road::waitForScreen(
                     driver,
                     [](const QImage &s) { return nameLabelReads(s, QStringLiteral("Login")); },
                     5000, &screen),
                 qPrintable(QString::number(Road::whiteInkWidth(screen, kNameLabel))));
        // An exact pixel comparison, on the same screenshot in which the label already read
        // "Login".
        QCOMPARE(screen.copy(kAccountButton), loggedOutButton);

        // Logged out, the tile asks for a login again.
        QTest::qWait(1100); // past the tiles' click guard
        QVERIFY(Road::press(driver, Road::At::pythonTile));
        QVERIFY(Road::waitForScreen(driver, Road::loginPanelShowsLogin, 5000));
        QVERIFY(!driver.isWindowVisible(QStringLiteral("^Course$")));
        // An offset inside the panel: with 560 x 630 centred on 1920 x 1080 the origin is (680,
        // 225), so the press lands at (1211, 252).
        QVERIFY(Road::press(driver, Road::loginPanelOrigin() + QPoint(531, 27))); // close
        QVERIFY(Road::waitForScreen(driver, Road::loginPanelGone, 5000));

        // The power button ends the program after its question.
        QVERIFY(Road::press(driver, kPowerButton));
        const QString box = driver.waitForWindow(QStringLiteral("^Exit$"));
        QVERIFY(!box.isEmpty());
        QVERIFY(driver.key(QStringLiteral("Return"), box));
        // Must come before the exit status and code are read, as QProcess has valid ones only
        // after the process has finished. It also means the rows below are final.
        QVERIFY(ProgramDriver::waitForExit(program));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);

        Road::Database db(Road::dataPath(driver, Settings::databasePath()));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Counts without a name, so a second account under any other name would fail here too.
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM account")).toInt(), 1);
        // Starts with a space because it is appended directly to "SELECT column"; the name is
        // bound to the question mark.
        const QString where = QStringLiteral(" FROM account WHERE user_name = ?");
        const QString pwd = db.value(QStringLiteral("SELECT user_pwd") + where, {mia.name}).toString();
        const QString answer =
            db.value(QStringLiteral("SELECT user_answer") + where, {mia.name}).toString();
        // An encoded Argon2 hash starts with its variant's name, so the prefix tells a hash from
        // plain text.
        QVERIFY2(pwd.startsWith(QLatin1String("$argon2id$")), qPrintable(pwd));
        QVERIFY2(answer.startsWith(QLatin1String("$argon2id$")), qPrintable(answer));
        QVERIFY(!pwd.contains(mia.password));
        QVERIFY(!answer.contains(mia.answer));
        QVERIFY(pwd != answer);
        QCOMPARE(db.value(QStringLiteral("SELECT user_question") + where, {mia.name}).toString(),
                 QStringLiteral("Who is your favorite star?"));
        QCOMPARE(db.value(QStringLiteral("SELECT user_type") + where, {mia.name}).toInt(), 0);
        // Gone through the tutorial at the first login.
        QCOMPARE(db.value(QStringLiteral("SELECT user_first_login") + where, {mia.name}).toInt(), 0);
        // A progress row in every subject table.
        for (const char *table : {"python", "pythonPPT", "quorvale", "quorvalePPT"})
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE user_name = ?")
                                  .arg(QLatin1String(table)),
                              {mia.name})
                         .toInt(),
                     1);
    }
};

VERODESK_TEST_MAIN(TestRoadAccounts)
#include "tst_road_accounts.moc"
