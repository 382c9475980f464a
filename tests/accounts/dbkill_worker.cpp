// Does the program's own database writes in a loop until it is killed, and
// reports each one on standard output once it has returned:
//   dbkill_worker register FIRST   registers learner<FIRST>, learner<FIRST+1>, ...
//   dbkill_worker progress FIRST K saves page FIRST, FIRST+1, ... of kim, in
//                                  class c<value % K> of part P1
//   dbkill_worker start            the home page's database start-up
//   dbkill_worker login            logs every account in
// It prints "go" when the timed part begins. The data root comes from
// VERODESK_DATA_ROOT, as for the program.
#include "accounts/API_MySQLite.h"
#include "accounts/DatabaseGuard.h"
#include "app/SharedState.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace
{

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void report(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString mode = args.at(0);
    const auto number = [&args](int i) { return i < args.size() ? args.at(i).toInt() : 0; };
    SharedState::language_G = QStringLiteral("en");

    API_MySQLite db;
    if (mode == QLatin1String("start")) {
        report(QStringLiteral("go"));
        db.OpenDB();
        DatabaseGuard::checkAtStartup(db);
        db.CreatAccountTable();
        db.CreateSubjectTable();
        report(QStringLiteral("started"));
        return 0;
    }

    if (!db.OpenDB())
        return 3;
    if (mode == QLatin1String("register")) {
        report(QStringLiteral("go"));
        for (int i = number(1);; ++i) {
            const QString name = QStringLiteral("learner%1").arg(i);
            if (db.RegisterUser(name, QStringLiteral("pw"), QStringLiteral("q"),
                                QStringLiteral("a")) == API_MySQLite::Done)
                report(QStringLiteral("registered ") + name);
        }
    }
    if (mode == QLatin1String("progress")) {
        const int classes = qMax(1, number(2));
        report(QStringLiteral("go"));
        for (int value = number(1);; ++value) {
            const QString field = QStringLiteral("P1_c%1_page").arg(value % classes);
            if (db.UpdateRecord(QStringLiteral("python"), QStringLiteral("kim"), field,
                                QString::number(value)))
                report(QStringLiteral("saved %1").arg(value));
        }
    }
    if (mode == QLatin1String("login")) {
        QStringList names;
        QSqlQuery query(API_MySQLite::QSQLDB);
        query.exec(QStringLiteral("SELECT user_name FROM account"));
        while (query.next())
            names.append(query.value(0).toString());
        query.finish();
        for (const QString &name : names) {
            if (db.InquireDB_LOGIN(name, QStringLiteral("pw")) == API_MySQLite::Done)
                report(QStringLiteral("logged in ") + name);
        }
        return 0;
    }
    return 2;
}
