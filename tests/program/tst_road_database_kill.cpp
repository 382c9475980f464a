// The real program killed with SIGKILL while it writes the learner database:
// the start-up's schema growth, registration through the login panel and
// progress saves of a bubble lesson. After every kill the file must be whole,
// hold every learner and value written before, and the next complete start
// (or login) must bring it in line. VERODESK_KILL_SEED replays the moments.
#include "ProgramDriver.h"
#include "RoadSupport.h"
#include "SqlFile.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/Settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

const QString kPython = QStringLiteral("python");
const QString kPythonSlides = QStringLiteral("pythonPPT");
const QString kQuorvale = QStringLiteral("quorvale");
const QString kQuorvaleSlides = QStringLiteral("quorvalePPT");

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\""))
           + QLatin1Char('"');
}

// A read-write connection of the test's own, opened only while no program
// writes: opening it rolls back a journal the kill left, as the next start
// of the program would.
class Store : public TestSupport::SqlFile
{
public:
    explicit Store(const QString &path)
        : SqlFile(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"))
    {
    }
    int columnCount(const QString &table) const
    {
        return value(QStringLiteral("SELECT count(*) FROM pragma_table_info(?)"), {table}).toInt();
    }
    QStringList accounts() const
    {
        return column(QStringLiteral("SELECT user_name FROM account ORDER BY user_name"));
    }
    QString progress(const QString &table, const QString &column, const QString &name) const
    {
        return value(QStringLiteral("SELECT ") + quoted(column) + QStringLiteral(" FROM ")
                         + quoted(table) + QStringLiteral(" WHERE user_name = ?"),
                     {name});
    }
    // Accounts lacking a row in one of the subject tables, as "name/table".
    QStringList missingRows() const
    {
        QStringList missing;
        const QStringList names = accounts();
        const QStringList tables = API_MySQLite::subjectTables(column(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
        for (const QString &table : tables) {
            const QStringList rows = column(QStringLiteral("SELECT user_name FROM ") + quoted(table));
            for (const QString &name : names)
                if (!rows.contains(name))
                    missing.append(name + QLatin1Char('/') + table);
        }
        return missing;
    }
};

// One stored progress value that a kill must not take away.
struct Kept {
    QString table;
    QString column;
    QString name;
    QString value;
};

QStringList classNames(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i);
    return names;
}

} // namespace

class TestRoadDatabaseKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedStartUpGrowth();
    void killedRegistration();
    void killedProgressSaves();

private:
    void writeCatalog(const ProgramDriver &driver, const QString &subject, const QString &part,
                      const QString &mode, const QStringList &classes);
    // Kills the program at a random moment within the first `windowUs`
    // microseconds after now; true when it was still running then.
    bool killWithin(QProcess *program, qint64 windowUs);
    // Waits for the journal of a write to appear (up to the timeout), then
    // kills the program at a random moment within `windowUs` of it.
    bool killAroundJournal(QProcess *program, const QString &database, qint64 windowUs,
                           int timeoutMs = 10000);
    // Microseconds the next write's journal lives, or -1 when none came.
    static qint64 journalLifetimeUs(const QString &database, int timeoutMs = 10000);
    static bool hasHotJournal(const QString &database)
    {
        return QFile::exists(database + QStringLiteral("-journal"));
    }
    static void checkKept(const Store &store, const QVector<Kept> &kept);
    // Microseconds from now until the query gives the value, or -1.
    static qint64 timeUntil(const QString &database, const QString &sql,
                            const QVariantList &values, const QString &expected);
    // Starts the program and logs the learner in from the home page; the
    // started program, or null when the login did not go through.
    static QProcess *startAndLogIn(ProgramDriver &driver, const Road::Learner &learner);
    // Every file under a backup's name is a whole database.
    static void checkBackups(const ProgramDriver &driver);

    QRandomGenerator m_random;
};

void TestRoadDatabaseKill::initTestCase()
{
    TestSupport::seedReplayably(m_random);
}

void TestRoadDatabaseKill::writeCatalog(const ProgramDriver &driver, const QString &subject,
                                        const QString &part, const QString &mode,
                                        const QStringList &classes)
{
    const QString dir = driver.dataRoot() + QStringLiteral("course/en/") + subject
                        + QLatin1Char('/') + part + QLatin1Char('/') + mode;
    QVERIFY(TestSupport::writeFile(dir + QStringLiteral("/catalog.txt"),
                                   classes.join(QLatin1Char('\n')).toUtf8() + '\n'));
}

bool TestRoadDatabaseKill::killWithin(QProcess *program, qint64 windowUs)
{
    const qint64 delayUs = qint64(m_random.bounded(double(qMax<qint64>(windowUs, 1))));
    QElapsedTimer timer;
    timer.start();
    // Spinning: a sleep's slack is longer than a small write.
    while (timer.nsecsElapsed() / 1000 < delayUs) {
    }
    const bool running = program->state() == QProcess::Running;
    program->kill();
    program->waitForFinished(10000);
    return running;
}

bool TestRoadDatabaseKill::killAroundJournal(QProcess *program, const QString &database,
                                             qint64 windowUs, int timeoutMs)
{
    const QString journal = database + QStringLiteral("-journal");
    const QDeadlineTimer deadline(timeoutMs);
    bool seen = false;
    while (!(seen = QFile::exists(journal)) && !deadline.hasExpired()
           && program->state() == QProcess::Running) {
    }
    killWithin(program, windowUs);
    return seen;
}

qint64 TestRoadDatabaseKill::journalLifetimeUs(const QString &database, int timeoutMs)
{
    const QString journal = database + QStringLiteral("-journal");
    const QDeadlineTimer deadline(timeoutMs);
    // Spinning on the file: a one-row save keeps its journal well under a
    // millisecond, less than a sleep's slack.
    while (!QFile::exists(journal)) {
        if (deadline.hasExpired())
            return -1;
    }
    QElapsedTimer timer;
    timer.start();
    while (QFile::exists(journal) && !deadline.hasExpired()) {
    }
    return timer.nsecsElapsed() / 1000;
}

void TestRoadDatabaseKill::checkKept(const Store &store, const QVector<Kept> &kept)
{
    for (const Kept &k : kept)
        QVERIFY2(store.progress(k.table, k.column, k.name) == k.value,
                 qPrintable(QStringLiteral("%1.%2 of %3: %4, was %5")
                                .arg(k.table, k.column, k.name,
                                     store.progress(k.table, k.column, k.name), k.value)));
}

void TestRoadDatabaseKill::checkBackups(const ProgramDriver &driver)
{
    const QDir dir(Road::dataPath(driver, Settings::databaseBackupDir()));
    for (const QString &name : dir.entryList({QStringLiteral("info_laptop-*.db")}, QDir::Files))
        QCOMPARE(Store(dir.filePath(name)).integrity(), QStringLiteral("ok"));
}

void TestRoadDatabaseKill::killedStartUpGrowth()
{
    constexpr int kRounds = 30;
    ProgramDriver driver;
    const QString database = Road::dataPath(driver, Settings::databasePath());
    const QString pristine = database + QStringLiteral(".before-growth");

    // The course the database was written for.
    writeCatalog(driver, kPython, QStringLiteral("P1"), QStringLiteral("Text"),
                 classNames(QStringLiteral("c"), 5));
    writeCatalog(driver, kPython, QStringLiteral("P1"), QStringLiteral("PPT"),
                 classNames(QStringLiteral("s"), 3));
    writeCatalog(driver, kQuorvale, QStringLiteral("Q1"), QStringLiteral("PPT"),
                 classNames(QStringLiteral("q"), 2));
    const auto inLine = [](const Store &store, int textClasses, int slideClasses, int parts) {
        return store.columnCount(kPython) == 1 + parts + 3 * textClasses
               && store.columnCount(kPythonSlides) == 1 + 2 * slideClasses
               && store.columnCount(kQuorvaleSlides) == 1 + 2 * 2;
    };
    const auto completeStart = [&](int textClasses, int slideClasses, int parts) {
        QProcess *program = driver.start();
        if (driver.waitForHomePage().isEmpty())
            return -1.0;
        QElapsedTimer sinceHome;
        sinceHome.start();
        const QDeadlineTimer deadline(30000);
        bool done = false;
        while (!done && !deadline.hasExpired()) {
            QThread::usleep(500);
            if (hasHotJournal(database) || !QFile::exists(database))
                continue;
            const Store store(database);
            done = inLine(store, textClasses, slideClasses, parts);
        }
        const double ms = sinceHome.nsecsElapsed() / 1e6;
        program->kill();
        program->waitForFinished(10000);
        return done ? ms : -1.0;
    };
    QVERIFY(completeStart(5, 3, 1) >= 0);

    // Learners and values written before the course grew; an administrator
    // makes the growth give full progress as well.
    QVector<Kept> kept{
        {kPython, API_MySQLite::progressColumn("P1", "c0", "status"), "kim", "1"},
        {kPython, API_MySQLite::progressColumn("P1", "c1", "page"), "kim", "4"},
        {kPython, API_MySQLite::progressColumn("P1", "c1", "QA"), "kim", "2"},
        {kPython, API_MySQLite::progressColumn("P1", "c3", "page"), "ana", "7"},
        {kPython, QStringLiteral("_P1_mode"), "ana", "1"},
        {kPythonSlides, API_MySQLite::progressColumn("P1", "s2", "page"), "kim", "9"},
        {kQuorvaleSlides, API_MySQLite::progressColumn("Q1", "q1", "status"), "ana", "1"},
    };
    const QStringList learners{QStringLiteral("admin"), QStringLiteral("ana"), QStringLiteral("kim")};
    {
        const Store store(database);
        for (const QString &name : learners) {
            QVERIFY(store.exec(QStringLiteral("INSERT INTO account(user_name, user_pwd, "
                                              "user_question, user_answer, user_type) "
                                              "VALUES(?, 'pw', 'q', 'a', ?)"),
                               {name, name == QLatin1String("admin") ? 1 : 0}));
            for (const QString &table : {kPython, kPythonSlides, kQuorvale, kQuorvaleSlides})
                QVERIFY(store.exec(QStringLiteral("INSERT INTO ") + quoted(table)
                                       + QStringLiteral("(user_name) VALUES(?)"),
                                   {name}));
        }
        for (const Kept &k : qAsConst(kept))
            QVERIFY(store.exec(QStringLiteral("UPDATE ") + quoted(k.table) + QStringLiteral(" SET ")
                                   + quoted(k.column) + QStringLiteral(" = ? WHERE user_name = ?"),
                               {k.value, k.name}));
        QCOMPARE(store.integrity(), QStringLiteral("ok"));
    }
    QVERIFY(QFile::copy(database, pristine));

    // The course gains some 350 classes: a new part with text and slide
    // classes, and more classes in the old part.
    constexpr int kTextClasses = 5 + 50 + 200;
    constexpr int kSlideClasses = 3 + 100;
    writeCatalog(driver, kPython, QStringLiteral("P1"), QStringLiteral("Text"),
                 classNames(QStringLiteral("c"), 55));
    writeCatalog(driver, kPython, QStringLiteral("P2"), QStringLiteral("Text"),
                 classNames(QStringLiteral("t"), 200));
    writeCatalog(driver, kPython, QStringLiteral("P2"), QStringLiteral("PPT"),
                 classNames(QStringLiteral("p"), 100));
    const double growthMs = completeStart(kTextClasses, kSlideClasses, 2);
    QVERIFY2(growthMs >= 0, "the grown course was not brought in line");
    qInfo("home page to grown columns: %.1f ms", growthMs);
    const qint64 windowUs = qint64(growthMs * 1000 * 1.2);

    int mid = 0;
    int before = 0;
    int grown = 0;
    bool restore = true;
    for (int round = 0; round < kRounds; ++round) {
        if (restore) {
            QVERIFY(QFile::remove(database));
            QVERIFY(QFile::copy(pristine, database));
        }
        QProcess *program = driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        killWithin(program, windowUs);
        const bool hot = hasHotJournal(database);

        const Store store(database);
        QCOMPARE(store.integrity(), QStringLiteral("ok"));
        QCOMPARE(store.accounts(), learners);
        QCOMPARE(store.missingRows(), QStringList());
        checkKept(store, kept);
        // The growth is one transaction: all of its columns or none.
        const bool inLineNow = inLine(store, kTextClasses, kSlideClasses, 2);
        QVERIFY2(inLineNow || inLine(store, 5, 3, 1),
                 qPrintable(QStringLiteral("round %1: %2 and %3 columns")
                                .arg(round)
                                .arg(store.columnCount(kPython))
                                .arg(store.columnCount(kPythonSlides))));
        QVERIFY(!(hot && inLineNow));
        checkBackups(driver);
        mid += hot ? 1 : 0;
        grown += inLineNow ? 1 : 0;
        before += !hot && !inLineNow ? 1 : 0;
        // Grown: the next round starts again from the old file. Otherwise
        // the next start meets what this kill left.
        restore = inLineNow;
        if (inLineNow)
            QCOMPARE(store.progress(kPython, API_MySQLite::progressColumn("P2", "t199", "page"),
                                    QStringLiteral("admin")),
                     QStringLiteral("-1"));
    }
    qInfo("%d kills inside the growth's transaction, %d before it, %d after it", mid, before,
          grown);
    QVERIFY2(mid > 0, "no kill fell inside the growth");

    // The next complete start brings the columns in line.
    if (restore) {
        QVERIFY(QFile::remove(database));
        QVERIFY(QFile::copy(pristine, database));
    }
    QVERIFY(completeStart(kTextClasses, kSlideClasses, 2) >= 0);
    checkBackups(driver);
    QVERIFY(!QDir(Road::dataPath(driver, Settings::databaseBackupDir()))
                 .entryList({QStringLiteral("info_laptop-*.db")}, QDir::Files)
                 .isEmpty());
    const Store store(database);
    QCOMPARE(store.integrity(), QStringLiteral("ok"));
    QCOMPARE(store.accounts(), learners);
    checkKept(store, kept);
    QCOMPARE(store.progress(kPython, API_MySQLite::progressColumn("P2", "t0", "status"),
                            QStringLiteral("kim")),
             QStringLiteral("0"));
}

qint64 TestRoadDatabaseKill::timeUntil(const QString &database, const QString &sql,
                                      const QVariantList &values, const QString &expected)
{
    QElapsedTimer timer;
    timer.start();
    const QDeadlineTimer deadline(20000);
    const Store store(database);
    while (!deadline.hasExpired()) {
        if (store.value(sql, values) == expected)
            return timer.nsecsElapsed() / 1000;
        QThread::usleep(1000);
    }
    return -1;
}

QProcess *TestRoadDatabaseKill::startAndLogIn(ProgramDriver &driver, const Road::Learner &learner)
{
    QProcess *program = driver.start();
    if (driver.waitForHomePage().isEmpty())
        return nullptr;
    Road::waitForStillScreen();
    const bool in = Road::press(driver, Road::At::pythonTile)
                    && Road::waitForScreen(driver, Road::loginPanelShowsLogin)
                    && Road::logIn(driver, learner, false);
    return in ? program : nullptr;
}

void TestRoadDatabaseKill::killedRegistration()
{
    constexpr int kRounds = 6;
    ProgramDriver driver;
    QVERIFY(driver.makeSampleCourse());
    const QString database = Road::dataPath(driver, Settings::databasePath());
    const QString countSql = QStringLiteral("SELECT count(*) FROM account WHERE user_name = ?");

    // One registration to its end gives the earlier learner and how long the
    // write takes after the last key.
    const Road::Learner kim{QStringLiteral("Kim"), QStringLiteral("first1Pw"), QStringLiteral("Star")};
    QProcess *program = driver.start();
    QVERIFY(!driver.waitForHomePage().isEmpty());
    Road::waitForStillScreen();
    QVERIFY(Road::fillRegistration(driver, kim));
    QVERIFY(driver.key(QStringLiteral("Return")));
    const qint64 writeUs = journalLifetimeUs(database);
    QVERIFY(writeUs >= 0);
    QVERIFY(timeUntil(database, countSql, {kim.name}, QStringLiteral("1")) >= 0);
    qInfo("the registration's transaction: %.2f ms", writeUs / 1000.0);
    program->kill();
    program->waitForFinished(10000);

    const QVector<Kept> kept{
        {kPython, QStringLiteral("_Hello_Python_Printing_Numbers_page"), kim.name, "3"},
        {kPython, QStringLiteral("_Hello_Python_mode"), kim.name, "1"},
    };
    {
        const Store store(database);
        for (const Kept &k : kept)
            QVERIFY(store.exec(QStringLiteral("UPDATE ") + quoted(k.table) + QStringLiteral(" SET ")
                                   + quoted(k.column) + QStringLiteral(" = ? WHERE user_name = ?"),
                               {k.value, k.name}));
        checkKept(store, kept);
    }

    QStringList known{kim.name};
    int mid = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Road::Learner learner{QStringLiteral("Reg%1").arg(round), QStringLiteral("pw%1x").arg(round),
                                    QStringLiteral("Moon")};
        program = driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        Road::waitForStillScreen();
        QVERIFY(Road::fillRegistration(driver, learner));
        QVERIFY(driver.key(QStringLiteral("Return")));
        QVERIFY(killAroundJournal(program, database, writeUs * 5 / 2));
        mid += hasHotJournal(database) ? 1 : 0;

        const Store store(database);
        QCOMPARE(store.integrity(), QStringLiteral("ok"));
        const QStringList accounts = store.accounts();
        for (const QString &name : qAsConst(known))
            QVERIFY2(accounts.contains(name), qPrintable(QStringLiteral("lost ") + name));
        QVERIFY(accounts.size() == known.size()
                || (accounts.size() == known.size() + 1 && accounts.contains(learner.name)));
        // An account is there with its subject rows or not at all.
        QCOMPARE(store.missingRows(), QStringList());
        checkKept(store, kept);
        known = accounts;
    }
    qInfo("%d of %d registrations written, %d kills inside the transaction",
          int(known.size()) - 1, kRounds, mid);

    // An account written before registration was one transaction, without
    // its subject rows: the next login gives them.
    const Road::Learner old{QStringLiteral("Old"), QStringLiteral("old1pw"), QString()};
    {
        const Store store(database);
        QVERIFY(store.exec(QStringLiteral("INSERT INTO account(user_name, user_pwd, user_question, "
                                          "user_answer) VALUES(?, ?, 'q', 'a')"),
                           {old.name, old.password}));
        QCOMPARE(store.missingRows().size(), 4);
    }
    driver.start();
    QVERIFY(!driver.waitForHomePage().isEmpty());
    Road::waitForStillScreen();
    QVERIFY(Road::press(driver, Road::At::pythonTile));
    QVERIFY(Road::waitForScreen(driver, Road::loginPanelShowsLogin));
    QVERIFY(Road::logIn(driver, old, true));
    const Store store(database);
    QCOMPARE(store.integrity(), QStringLiteral("ok"));
    QCOMPARE(store.missingRows(), QStringList());
    checkKept(store, kept);
}

void TestRoadDatabaseKill::killedProgressSaves()
{
    constexpr int kRounds = 5;
    // Printing_Numbers: five items before its quiz; Next stores the index.
    constexpr int kItems = 6;
    constexpr int kLastPlainPage = 4;
    const QString page = QStringLiteral("_Hello_Python_Printing_Numbers_page");
    const Road::Learner ada{QStringLiteral("Ada"), QStringLiteral("loops4ever"), QStringLiteral("Grace")};
    ProgramDriver driver;
    QVERIFY(Road::startLoggedIn(driver, ada));
    const QString database = Road::dataPath(driver, Settings::databasePath());
    const QString pageSql = QStringLiteral("SELECT ") + quoted(page)
                            + QStringLiteral(" FROM python WHERE user_name = ?");

    const auto shows = [&](int shown) {
        driver.moveMouse(Road::At::nowhere.x(), Road::At::nowhere.y());
        return Road::waitForScreen(driver, [shown](const QImage &s) {
            return qAbs(Road::progressShare(s, Road::At::bubbleWindow) - double(shown) / kItems)
                   < 0.02;
        });
    };
    const auto enterClass = [&] {
        if (!Road::press(driver, Road::At::entrySlot(1).center())
            || !Road::waitForScreen(driver, [&](const QImage &s) {
                   return Road::showsIntroduction(driver, s, QStringLiteral("Printing_Numbers"));
               }))
            return false;
        QTest::qWait(1100); // past the class list's click guard
        return Road::press(driver, Road::At::enter)
               && !Road::waitForWindowSized(driver, QStringLiteral("^Lesson$"),
                                            Road::At::bubbleWindow.size())
                       .isEmpty();
    };
    const auto openLesson = [&] {
        if (Road::openFirstPythonPart(driver).isEmpty())
            return false;
        Road::waitForStillScreen();
        return enterClass();
    };

    // Bubble mode for the part, and one save to its end to time the write.
    QVERIFY(!Road::openFirstPythonPart(driver).isEmpty());
    Road::waitForStillScreen();
    QVERIFY(Road::press(driver, Road::At::bubbleHalf));
    QVERIFY(timeUntil(database, QStringLiteral("SELECT _Hello_Python_mode FROM python WHERE user_name = ?"),
                      {ada.name}, QStringLiteral("1")) >= 0);
    QVERIFY(enterClass());
    QVERIFY(shows(1));
    // The page is stored as soon as the click is handled, often before a
    // blocking click returns: the click goes on while the test watches.
    std::unique_ptr<QProcess> click = driver.startClick(Road::At::bubbleNext);
    const qint64 saveUs = journalLifetimeUs(database);
    QVERIFY(click->waitForFinished(10000));
    QVERIFY(saveUs >= 0);
    QVERIFY(timeUntil(database, pageSql, {ada.name}, QStringLiteral("1")) >= 0);
    qInfo("the page's save: %.2f ms", saveUs / 1000.0);
    driver.process()->kill();
    driver.process()->waitForFinished(10000);

    const QVector<Kept> kept{
        {kPython, QStringLiteral("_Hello_Python_mode"), ada.name, "1"},
        {kPython, QStringLiteral("_Hello_Python_Your_First_Program_status"), ada.name, "1"},
        {kPython, QStringLiteral("_Hello_Python_Your_First_Program_page"), ada.name, "6"},
    };
    {
        const Store store(database);
        for (const Kept &k : kept)
            QVERIFY(store.exec(QStringLiteral("UPDATE python SET ") + quoted(k.column)
                                   + QStringLiteral(" = ? WHERE user_name = ?"),
                               {k.value, k.name}));
    }

    int stored = 1;
    int mid = 0;
    int saved = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess *program = startAndLogIn(driver, ada);
        QVERIFY(program);
        QVERIFY(openLesson());
        QVERIFY(shows(stored + 1));
        click = driver.startClick(Road::At::bubbleNext);
        QVERIFY(killAroundJournal(program, database, saveUs * 5 / 2));
        QVERIFY(click->waitForFinished(10000));
        mid += hasHotJournal(database) ? 1 : 0;

        const Store store(database);
        QCOMPARE(store.integrity(), QStringLiteral("ok"));
        QCOMPARE(store.accounts(), QStringList{ada.name});
        QCOMPARE(store.missingRows(), QStringList());
        checkKept(store, kept);
        // The save in flight is there or not; the one before it is.
        const int now = store.value(pageSql, {ada.name}).toInt();
        QVERIFY2(now == stored || now == stored + 1,
                 qPrintable(QStringLiteral("round %1: page %2 after %3").arg(round).arg(now).arg(stored)));
        saved += now - stored;
        stored = now;
        // Past the last plain item Next would open the quiz.
        if (stored >= kLastPlainPage) {
            QVERIFY(store.exec(QStringLiteral("UPDATE python SET ") + quoted(page)
                                   + QStringLiteral(" = '1' WHERE user_name = ?"),
                               {ada.name}));
            stored = 1;
        }
    }
    qInfo("%d of %d saves written, %d kills inside the statement", saved, kRounds, mid);
}

VERODESK_TEST_MAIN(TestRoadDatabaseKill)
#include "tst_road_database_kill.moc"
