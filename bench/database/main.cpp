// Times the database start-up work on a course of 2 subjects x 10 parts x 30
// classes in both trees, the growth of a large subject, and a start with a
// part beyond SQLite's column limit, the start-up's wait on a database another
// connection holds locked, in a private data root:
//   bench_database [runs] [data root]
// With a data root (e.g. one made by "verodesk-course sample DIR"), the
// start-up check and backup are also timed on that root's course tree.
#include "accounts/API_MySQLite.h"
#include "accounts/DatabaseGuard.h"
#include "app/API_MyDataPool.h"
#include "app/Settings.h"
#include "course/CourseStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVariant>

#include <algorithm>
#include <functional>

namespace
{

// Together 2 x 10 x 30 = 600 classes, each listed in a text and a slide catalog.
constexpr int kSubjects = 2;
constexpr int kParts = 10;
constexpr int kClasses = 30;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void writeCatalog(const QString &dir, const QStringList &entries)
{
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/catalog.txt"));
    // Truncating lets a shorter list replace a longer one, as when a part goes back from 31
    // classes to 30.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    for (const QString &entry : entries)
        file.write(entry.toUtf8() + '\n');
}

QString subjectName(int s)
{
    return s == 0 ? QStringLiteral("python") : QStringLiteral("quorvale");
}

// extraClasses counts the parts that gain one class, not the classes added to a part. With 3,
// parts 0 to 2 of each subject get 31 classes and the other seven keep 30, which makes 6 new
// classes over both subjects. The added class comes last, as "0.30-Lesson(30)" in part 0, so
// existing names stay the same.
void buildCourse(int extraClasses)
{
    const QString root = Settings::courseRoot() + API_MyDataPool::language_G + QLatin1Char('/');
    for (int s = 0; s < kSubjects; ++s) {
        for (int p = 0; p < kParts; ++p) {
            const QString part =
                root + subjectName(s) + QStringLiteral("/%1-Part_%2").arg(p).arg(p);
            QStringList classes;
            for (int c = 0; c < kClasses + (p < extraClasses ? 1 : 0); ++c)
                classes << QStringLiteral("%1.%2-Lesson(%3)").arg(p).arg(c).arg(c);
            writeCatalog(part + QLatin1Char('/') + CourseStore::textModeDir(), classes);
            writeCatalog(part + QLatin1Char('/') + CourseStore::slideModeDir(), classes);
        }
    }
}

// Leaves an open database that holds the account table but no subject tables yet. Callers go on
// with their own API_MySQLite objects afterwards, so this relies on those objects sharing one
// connection.
void freshDatabase()
{
    API_MySQLite db;
    // The connection is closed before its file is removed; an open one would keep working on the
    // deleted file or block the removal.
    db.CloseDB();
    QFile::remove(Settings::databasePath());
    // A rollback journal left behind could be taken by SQLite as belonging to the new file of the
    // same name.
    QFile::remove(Settings::databasePath() + QStringLiteral("-journal"));
    db.OpenDB();
    db.CreatAccountTable();
}

// Adds the account and then a row in each subject table that exists at this moment, so
// CreateSubjectTable has to run first; otherwise the learner has no progress rows.
void registerLearner(const QString &name, bool admin)
{
    API_MySQLite db;
    db.AddUserRecord(name, QStringLiteral("secret"), QStringLiteral("q"), QStringLiteral("a"));
    for (const QString &table : db.GetSubjectTableList())
        db.AddUserRecordToSubjectTable(name, table);
    if (admin) {
        QSqlQuery query(API_MySQLite::QSQLDB);
        query.prepare(QStringLiteral("UPDATE account SET user_type = 1 WHERE user_name = ?"));
        query.addBindValue(name);
        query.exec();
    }
}

// One subject "python" of `parts` parts of `classes` classes each, in both
// trees; the rest of the course tree is removed.
void buildSubject(int parts, int classes)
{
    const QString root = Settings::courseRoot() + API_MyDataPool::language_G + QLatin1Char('/');
    // Rewriting catalogs alone would not be enough: going from 10 parts to 1 would leave nine old
    // parts in the tree. This also removes the second subject, so buildCourse must run again
    // before the standard course is used.
    QDir(root).removeRecursively();
    for (int p = 0; p < parts; ++p) {
        const QString part = root + QStringLiteral("python/%1-Part_%2").arg(p).arg(p);
        QStringList entries;
        for (int c = 0; c < classes; ++c)
            entries << QStringLiteral("%1.%2-Lesson(%3)").arg(p).arg(c).arg(c);
        writeCatalog(part + QLatin1Char('/') + CourseStore::textModeDir(), entries);
        writeCatalog(part + QLatin1Char('/') + CourseStore::slideModeDir(), entries);
    }
}

// Median of runs of `timed`, each after an untimed `setup`.
double medianMs(int runs, const std::function<void()> &setup, const std::function<void()> &timed)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        setup();
        QElapsedTimer timer;
        timer.start();
        timed();
        // Nanoseconds divided by 1e6 give milliseconds with their fraction kept.
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // For an even number of runs this is the upper of the two middle values: with 4 runs, index 2,
    // the third smallest.
    return times.at(times.size() / 2);
}

// The home page's database start-up while another connection holds the
// database: how long the GUI thread waits before it gives up (it tries again
// later).
void timeLockedStart(QTextStream &out, int runs)
{
    freshDatabase();
    API_MySQLite db;
    db.CreateSubjectTable();
    registerLearner(QStringLiteral("learner0"), false);
    const QString name = QStringLiteral("bench_other");
    for (const char *lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(Settings::databasePath());
            other.open();
            QSqlQuery(other).exec(QString::fromLatin1(lock));
            const double held = medianMs(runs, [] {}, [&] { DatabaseGuard::startUp(db); });
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            other.close();
            out << "start-up, another connection ran " << lock << ": " << held
                << " ms until it gives up\n";
        }
        QSqlDatabase::removeDatabase(name);
    }
}

// The start-up check and backup of a database holding the course's columns
// and some learners with progress.
void timeGuard(QTextStream &out, int runs, const QString &label)
{
    // The columns come from whatever course tree is in place now, so the caller prepares the tree
    // before calling.
    freshDatabase();
    API_MySQLite db;
    db.CreateSubjectTable();
    for (int i = 0; i < 20; ++i)
        registerLearner(QStringLiteral("learner%1").arg(i), false);
    const qint64 size = QFileInfo(Settings::databasePath()).size();
    const double guard = medianMs(
        runs, [] {}, [&] { DatabaseGuard::checkAtStartup(db); });
    const double check = medianMs(runs, [] {}, [] {
        QSqlQuery query(API_MySQLite::QSQLDB);
        query.exec(QStringLiteral("PRAGMA quick_check"));
        // SQLite produces result rows as they are stepped through, so reading to the end makes
        // sure the whole check is inside the timing.
        while (query.next()) {
        }
    });
    out << "check and backup, " << label << ", 20 learners (" << size / 1024
        << " KiB):  " << guard << " ms (quick check alone " << check << " ms)\n";
    db.CloseDB();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary directory");
    qputenv("VERODESK_DATA_ROOT", dir.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    API_MyDataPool::language_G = QStringLiteral("en");
    QDir().mkpath(Settings::sqliteDir());
    QDir().mkpath(Settings::tempDir());
    buildCourse(0);
    qInstallMessageHandler(quiet);

    QTextStream out(stdout);
    out << "course: " << kSubjects << " subjects x " << kParts << " parts x " << kClasses
        << " classes, Text and PPT; median of " << runs << " runs\n";

    API_MySQLite db;
    const double created = medianMs(runs, freshDatabase, [&] { db.CreateSubjectTable(); });
    const int columns = db.GetFieldList(QStringLiteral("python")).size() +
                        db.GetFieldList(API_MySQLite::slideTable(QStringLiteral("python"))).size();
    out << "CreateSubjectTable, new database:       " << created << " ms (" << columns
        << " columns in python + pythonPPT)\n";

    const double unchanged = medianMs(
        runs, [] {}, [&] { db.CreateSubjectTable(); });
    out << "CreateSubjectTable, unchanged database: " << unchanged << " ms\n";

    registerLearner(QStringLiteral("kim"), false);
    const double login = medianMs(
        runs, [] {}, [&] { db.InquireDB_LOGIN(QStringLiteral("kim"), QStringLiteral("secret")); });
    out << "InquireDB_LOGIN (Argon2id verify):      " << login << " ms\n";

    // An update that adds one class to each of three parts of both subjects.
    for (const bool admin : {false, true}) {
        const double update = medianMs(
            runs,
            [&] {
                buildCourse(0);
                freshDatabase();
                db.CreateSubjectTable();
                registerLearner(QStringLiteral("adm"), admin);
                buildCourse(3);
            },
            [&] { db.CreateSubjectTable(); });
        out << "CreateSubjectTable, 6 new classes" << (admin ? ", 1 admin:  " : ":           ")
            << update << " ms\n";
    }

    // The same new database built one column at a time, for comparison.
    buildCourse(0);
    const double oneByOne = medianMs(qMin(runs, 3), freshDatabase, [&] {
        for (int s = 0; s < kSubjects; ++s) {
            const QString subject = subjectName(s);
            db.CreateTable(subject);
            db.CreateTable(API_MySQLite::slideTable(subject));
            for (int p = 0; p < kParts; ++p) {
                const QString part = QStringLiteral("%1-Part_%2").arg(p).arg(p);
                db.AddField(subject, API_MySQLite::modeColumn(part));
                for (int c = 0; c < kClasses; ++c) {
                    const QString className = QStringLiteral("%1.%2-Lesson(%3)").arg(p).arg(c).arg(c);
                    for (const QString &suffix : API_MySQLite::classSuffixes(false))
                        db.AddField(subject, API_MySQLite::progressColumn(part, className, suffix));
                    for (const QString &suffix : API_MySQLite::classSuffixes(true))
                        db.AddField(API_MySQLite::slideTable(subject),
                                    API_MySQLite::progressColumn(part, className, suffix));
                }
            }
        }
    });
    out << "same columns one ALTER each (reference): " << oneByOne << " ms\n";

    // A subject of 10 parts x 30 classes gains 30 classes in every part, with
    // a learner and an administrator holding progress.
    const double growth = medianMs(
        qMin(runs, 3),
        [&] {
            buildSubject(10, 30);
            freshDatabase();
            db.CreateSubjectTable();
            registerLearner(QStringLiteral("kim"), false);
            registerLearner(QStringLiteral("adm"), true);
            buildSubject(10, 60);
        },
        [&] { db.CreateSubjectTable(); });
    out << "CreateSubjectTable, 300 new classes on a 300-class subject: " << growth << " ms ("
        << db.GetFieldList(QStringLiteral("python")).size() << " columns in python)\n";

    // One part of 3000 classes: more columns than a table can hold.
    buildSubject(1, 3000);
    freshDatabase();
    db.CreateSubjectTable();
    registerLearner(QStringLiteral("kim"), false);
    const double full = medianMs(qMin(runs, 3), [] {}, [&] { db.CreateSubjectTable(); });
    out << "CreateSubjectTable, unchanged 3000-class part (tables full): " << full << " ms\n";
    db.CloseDB();

    buildCourse(0);
    timeGuard(out, runs, QStringLiteral("600-class tree"));
    timeLockedStart(out, runs);
    if (argc > 2) {
        QDir(Settings::courseRoot()).removeRecursively();
        QFile::link(QDir(QString::fromLocal8Bit(argv[2])).absoluteFilePath(QStringLiteral("course")),
                    QDir::cleanPath(Settings::courseRoot()));
        timeGuard(out, runs, QStringLiteral("given course"));
    }
    return 0;
}
