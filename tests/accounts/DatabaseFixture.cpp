/*
 * Prepares the files behind the database tests and looks at the results without going through the
 * code under test. The usual order is reset(), then writeCatalog(), then start(), which builds the
 * subject tables from the catalogues on disk, and then registerLearner(), which adds rows only to
 * the tables existing by then. A test may change a catalogue and call start() again to see the
 * tables grow. Reads and raw statements share the connection API_MySQLite::QSQLDB.
 */
#include "DatabaseFixture.h"

#include "accounts/API_MySQLite.h"
#include "app/API_MyDataPool.h"
#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace DatabaseFixture
{

namespace
{
// A Qt message handler is a plain function without an object, so the lines and the earlier handler
// live in file-wide variables. Only one LogCapture may exist at a time: a second would clear the
// first one's lines and overwrite g_previous.
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_lines.append(message);
}
} // namespace

void reset()
{
    // The connection must be closed before its file is removed, or it would go on working with the
    // old file.
    API_MySQLite().CloseDB();
    const QString path = Settings::databasePath();
    // Gives the owner full rights again in case a test took them away; without them nothing in the
    // directory could be removed or created.
    QFile::setPermissions(Settings::sqliteDir(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(Settings::sqliteDir());
    // The journal goes too, because SQLite could roll a leftover one back into the new database.
    // Missing files are no problem, as the results are ignored.
    for (const QString &suffix : {QString(), QStringLiteral("-journal")}) {
        QFile::setPermissions(path + suffix, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path + suffix);
    }
    API_MyDataPool::language_G = QStringLiteral("en");
    QDir(Settings::courseRoot() + QStringLiteral("en")).removeRecursively();
    QDir().mkpath(Settings::courseRoot() + QStringLiteral("en"));
}

// Results are not checked here, so a failed start shows up only in the test's later checks.
void start()
{
    API_MySQLite db;
    db.OpenDB();
    db.CreatAccountTable();
    db.CreateSubjectTable();
}

QString subjectDir(const QString &subject)
{
    // Joins courseRoot() without a separator, so that path must end with its own slash.
    return Settings::courseRoot() + API_MyDataPool::language_G + QLatin1Char('/') + subject;
}

void writeCatalogBytes(const QString &subject, const QString &part, const QString &mode,
                       const QByteArray &bytes)
{
    QDir().mkpath(subjectDir(subject) + QLatin1Char('/') + part + QLatin1Char('/') + mode);
    QFile file(subjectDir(subject) + QLatin1Char('/') + part + QLatin1Char('/') + mode +
               QStringLiteral("/catalog.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void writeCatalog(const QString &subject, const QString &part, const QString &mode,
                  const QStringList &entries)
{
    // Every entry gets a line end, the last one too: {"a", "b"} becomes "a\nb\n".
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += entry.toUtf8() + '\n';
    writeCatalogBytes(subject, part, mode, bytes);
}

void registerLearner(const QString &name, const QString &password)
{
    API_MySQLite db;
    QCOMPARE(db.AddUserRecord(name, password, QStringLiteral("q"), QStringLiteral("a")), 0);
    for (const QString &table : db.GetSubjectTableList())
        QCOMPARE(db.AddUserRecordToSubjectTable(name, table), 0);
}

void makeAdministrator(const QString &name)
{
    // An UPDATE that matches no row also succeeds, so the name must be registered beforehand.
    QVERIFY(exec(QStringLiteral("UPDATE account SET user_type = 1 WHERE user_name = ?"), {name}));
}

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    // SQL writes a double quote inside a quoted identifier twice: a "b" becomes "a ""b""".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QVariant rawValue(const QString &table, const QString &column, const QString &name)
{
    // A double-quoted name that is not a column would be read as a string.
    QSqlQuery info(API_MySQLite::QSQLDB);
    // Column 1 of table_info is the column's name. The comparison is case-sensitive, so the name
    // must be given exactly as the table has it.
    if (!info.exec(QStringLiteral("PRAGMA table_info(") + quoted(table) + QLatin1Char(')')))
        return QVariant();
    bool found = false;
    while (info.next())
        found = found || info.value(1).toString() == column;
    if (!found)
        return QVariant();
    QSqlQuery query(API_MySQLite::QSQLDB);
    query.prepare(QStringLiteral("SELECT ") + quoted(column) + QStringLiteral(" FROM ") +
                  quoted(table) + QStringLiteral(" WHERE user_name = ?"));
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

int rowCount(const QString &table)
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ") + quoted(table)) || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

QByteArray fileBytes(const QString &path)
{
    // An unreadable file and an empty one both give empty bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LogCapture::LogCapture()
{
    g_lines.clear();
    g_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
}

QString LogCapture::text() const
{
    return g_lines.join(QLatin1Char('\n'));
}

} // namespace DatabaseFixture
