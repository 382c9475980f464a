/*
 * Runs the course tool against the data root of a real home screen, first while that program is up
 * and then after it has stopped. The pack is a copy of the sample course with one class added, so
 * the installed course lacks that class until the tool succeeds. Between the steps the test reads
 * the learner database through its own short-lived connections, and a page value stored before the
 * install shows whether old progress survives.
 */
#include "ProgramDriver.h"
#include "SqlFile.h"
#include "TestSupport.h"

#include "accounts/API_MySQLite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

QString courseTool()
{
    return QStringLiteral(VERODESK_COURSE_TOOL);
}

} // namespace

// A teacher installs a corrected course pack on a laptop of the class.
class TestRoadCourseInstall : public QObject
{
    Q_OBJECT

private slots:
    // Refused while the home screen runs, taken after it closed; the next
    // start gives the new class its progress columns and keeps the rest.
    void installWaitsForTheHomeScreen()
    {
        ProgramDriver driver;
        QVERIFY(driver.makeSampleCourse());
        QTemporaryDir work;
        const QString pack = work.filePath("course");
        QVERIFY(TestSupport::copyTree(driver.dataRoot() + "course", pack));
        const QString part = pack + "/en/python/Loops/PPT/";
        // The new class is a copy of an existing one under another name. Its icon carries the
        // class name, so it is renamed too, and the catalogue gets the name as a further line.
        QVERIFY(TestSupport::copyTree(part + "The_for_Loop", part + "Loops_Again"));
        QVERIFY(QDir().rename(part + "Loops_Again/icon/The_for_Loop.png.et",
                              part + "Loops_Again/icon/Loops_Again.png.et"));
        QFile catalogue(part + "catalog.txt");
        QVERIFY(catalogue.open(QIODevice::Append));
        catalogue.write("Loops_Again\n");
        catalogue.close();

        const QString database = driver.dataRoot() + "sqlite/info_laptop.db";
        // The progress column of a class, once the start-up has made it.
        auto column = [&](const QString &c) {
            const TestSupport::SqlFile db(database, "QSQLITE_BUSY_TIMEOUT=5000");
            const QString name = API_MySQLite::progressColumn("Loops", c, "page");
            // Look the column up first: SQLite can read an unknown name in double quotes as a
            // string, so the SELECT below would give back the name itself instead of failing.
            if (!db.column("SELECT name FROM pragma_table_info('pythonPPT')").contains(name))
                return QString("<missing>");
            return db.value("SELECT \"" + name + "\" FROM pythonPPT WHERE user_name = 'kim'");
        };
        driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        // The home page may show before the start-up has written the database, so wait for both.
        // The file is tested first so that column() does not open it too early.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(database)
                                     && column("The_for_Loop") != "<missing>",
                                 20000);
        const TestSupport::ProgramRun refused =
            TestSupport::runProgram(courseTool(), {"install", pack, driver.dataRoot()});
        QCOMPARE(refused.code, 4);
        QVERIFY2(refused.errors.contains("a home screen is running"), qPrintable(refused.errors));
        // A refusal must leave the course as it was: no set-aside copy and no new class.
        QVERIFY(!QFileInfo::exists(driver.dataRoot() + "course.previous"));
        QVERIFY(!QFileInfo::exists(driver.dataRoot() + "course/en/python/Loops/PPT/Loops_Again"));
        driver.stop();
        {
            // Written while no program runs, and scoped so that this connection object is gone
            // before the tool starts.
            const TestSupport::SqlFile db(database);
            QVERIFY(db.exec("INSERT INTO pythonPPT(user_name, _Loops_The_for_Loop_page) "
                            "VALUES('kim', '3')"));
        }

        const TestSupport::ProgramRun installed =
            TestSupport::runProgram(courseTool(), {"install", pack, driver.dataRoot()});
        QVERIFY2(installed.code == 0, qPrintable(installed.errors));
        QVERIFY(QFileInfo(driver.dataRoot() + "course/en/python/Loops/PPT/Loops_Again").isDir());
        // Installing alone adds no column; that is left to the next start.
        QCOMPARE(column("Loops_Again"), QString("<missing>"));
        driver.start();
        QVERIFY(!driver.waitForHomePage().isEmpty());
        // The row of kim is older than this column, so "0" shows that existing learners get a
        // start value too.
        QTRY_COMPARE_WITH_TIMEOUT(column("Loops_Again"), QString("0"), 20000);
        driver.stop();
        QCOMPARE(column("The_for_Loop"), QString("3"));
    }
};

VERODESK_TEST_MAIN(TestRoadCourseInstall)
#include "tst_road_courseinstall.moc"
