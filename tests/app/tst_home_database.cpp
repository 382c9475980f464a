/*
 * Plays a second program by opening the same database file through SqlFile and holding an
 * exclusive transaction on it. One test holds the lock while the home page starts and expects the
 * tables to follow once it is released; the other holds it during a progress save and expects a
 * refusal, a notice and the old value. Both wait for the page's start-up before they go on.
 */
#include "SqlFile.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"
#include "app/API_MyDataPool.h"
#include "app/SaveNotice.h"
#include "app/Settings.h"
#include "app/Window_Home.h"

#include <QDir>
#include <QLabel>

// The home page's database start-up against a database another program
// holds, and what the learner sees when a save fails.
namespace
{
const QString kPython = QStringLiteral("python");

void writeCourse()
{
    const QString mode = Settings::courseRoot() + QStringLiteral("en/python/P1/Text/");
    QVERIFY(TestSupport::writeFile(mode + QStringLiteral("catalog.txt"), "a\n"));
}

void registerKim()
{
    API_MySQLite db;
    QCOMPARE(db.RegisterUser(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral("q"),
                             QStringLiteral("a")),
             int(API_MySQLite::Done));
}
} // namespace

class TestHomeDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { writeCourse(); }

    void lockedDatabaseIsStartedLater()
    {
        // The connection is closed before the file goes, since an open one could keep working on
        // the deleted file.
        API_MySQLite().CloseDB();
        QFile::remove(Settings::databasePath());
        // Made, and then held by another program as the page starts.
        TestSupport::SqlFile other(Settings::databasePath());
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        HomePage page;
        QVERIFY(page.isReady());
        page.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.isStartupFinished());
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
        // Start-up ends despite the lock, but without tables. They must then come without another
        // call to the page.
        QVERIFY(!API_MySQLite().GetTableList().contains(kPython));

        QTRY_VERIFY_WITH_TIMEOUT(API_MySQLite().GetTableList().contains(kPython), 15000);
        QVERIFY(API_MySQLite().GetTableList().contains(QStringLiteral("account")));
    }

    void failedProgressSaveShowsNotice()
    {
        HomePage page;
        page.showFullScreen();
        QTRY_VERIFY(page.isStartupFinished());
        // The account and the progress row need these tables, so registering waits for them.
        QTRY_VERIFY_WITH_TIMEOUT(API_MySQLite().GetTableList().contains(kPython), 15000);
        registerKim();
        API_MySQLite db;
        QVERIFY(db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_page"),
                                QStringLiteral("2")));
        QVERIFY(!SaveNotice::current());

        {
            const TestSupport::SqlFile other(Settings::databasePath());
            QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(!db.UpdateRecord(kPython, QStringLiteral("kim"), QStringLiteral("P1_a_page"),
                                     QStringLiteral("3")));
            QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        }
        QLabel *notice = SaveNotice::current();
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Progress could not be saved!"));
        QVERIFY(notice->isVisible());
        // The notice must not take the keyboard away from the window in use.
        QVERIFY(!notice->isActiveWindow());
        // Still the 2 saved before the lock; the refused 3 left no trace.
        QCOMPARE(db.InquireDB_CLASS(QStringLiteral("kim"), kPython, QStringLiteral("P1"),
                                    QStringLiteral("a"), QStringLiteral("page")),
                 2);
        // It goes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!SaveNotice::current(), SaveNotice::kShownMs + 5000);
    }
};

VERODESK_TEST_MAIN(TestHomeDatabase)
#include "tst_home_database.moc"
