// Writes the learner databases of a class of laptops through the program's
// own start-up, registration and progress writes, against the course of a
// data root (e.g. one made by "verodesk-course sample DIR"):
//   bench_classdata DATA_ROOT OUT_DIR [laptops] [learners per laptop]
// OUT_DIR receives laptop-01.db ... as a teacher would copy them off.
#include "accounts/API_MySQLite.h"
#include "app/API_MyDataPool.h"
#include "app/Settings.h"
#include "course/CourseStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        QTextStream(stderr) << "usage: bench_classdata DATA_ROOT OUT_DIR [laptops] [learners]\n";
        return 2;
    }
    qputenv("VERODESK_DATA_ROOT", argv[1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const int laptops = argc > 3 ? atoi(argv[3]) : 30;
    const int learners = argc > 4 ? atoi(argv[4]) : 3;
    QDir().mkpath(out);
    QDir().mkpath(Settings::sqliteDir());
    // The course's one language folder, as the program would take it.
    API_MyDataPool::language_G = CourseStore::childFolders(Settings::courseRoot()).value(0);
    const QString language = Settings::courseRoot() + API_MyDataPool::language_G;

    // Every class of the course: table, part, class, slides.
    struct Class { QString subject, part, name; bool slides; };
    QList<Class> classes;
    for (const QString &subject : CourseStore::childFolders(language)) {
        for (const QString &part : CourseStore::readCatalog(language + '/' + subject)) {
            for (bool slides : {false, true}) {
                const QString mode = slides ? CourseStore::slideModeDir() : CourseStore::textModeDir();
                for (const QString &c :
                     CourseStore::readCatalog(CourseStore::modeFolder(language, subject, part, mode)))
                    classes.append({subject, part, c, slides});
            }
        }
    }
    QRandomGenerator random(33);
    int saves = 0;
    for (int laptop = 1; laptop <= laptops; ++laptop) {
        QFile::remove(Settings::databasePath());
        API_MySQLite db;
        db.OpenDB();
        db.CreatAccountTable();
        db.CreateSubjectTable();
        for (int l = 0; l < learners; ++l) {
            const QString name = QStringLiteral("learner %1-%2").arg(laptop).arg(l + 1);
            db.RegisterUser(name, QStringLiteral("pw"), QStringLiteral("q"), QStringLiteral("a"));
            for (const Class &c : qAsConst(classes)) {
                const quint32 roll = random.bounded(10);
                if (roll > 5)
                    continue; // not started
                const QString table = c.slides ? API_MySQLite::slideTable(c.subject) : c.subject;
                const QString prefix = c.part + '_' + c.name + '_';
                db.UpdateRecord(table, name, prefix + QStringLiteral("page"), QString::number(roll + 1));
                if (roll < 3)
                    db.UpdateRecord(table, name, prefix + QStringLiteral("status"), QStringLiteral("1"));
                if (!c.slides && roll < 4)
                    db.UpdateRecord(table, name, prefix + QStringLiteral("QA"), QString::number(roll));
                saves += 2;
            }
        }
        db.CloseDB();
        const QString target = QStringLiteral("%1/laptop-%2.db").arg(out).arg(laptop, 2, 10, QChar('0'));
        QFile::remove(target);
        if (!QFile::copy(Settings::databasePath(), target))
            return 1;
    }
    QTextStream(stdout) << laptops << " databases, " << learners << " learners each, "
                        << classes.size() << " classes in the course, about " << saves
                        << " progress saves\n";
    return 0;
}
