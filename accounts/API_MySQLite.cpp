#include "accounts/API_MySQLite.h"

#include "accounts/PasswordHash.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "course/CourseStore.h"

#include <QDebug>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

// The one connection that the helpers below use as well as the class; it is unusable until OpenDB
// has assigned and opened it.
QSqlDatabase API_MySQLite::QSQLDB;

namespace
{

int g_busyTimeoutMs = API_MySQLite::kBusyTimeoutMs;
std::function<void()> g_saveFailed;

// SQLite's primary result codes for a lock held by another connection.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

const QString kAccount = QStringLiteral("account");
const QString kSequence = QStringLiteral("sqlite_sequence");
const QString kUserName = QStringLiteral("user_name");
// SQLite refuses to add a NOT NULL column without a non-null default. The default also fills rows
// that exist already, so a user who never opened a new class reads '0' for it.
const QLatin1String kColumnType(" TEXT NOT NULL DEFAULT '0'");

void log(const QString &line)
{
    qDebug().noquote() << line;
}

// SQL identifier: double quotes around it, an embedded double quote doubled.
QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// SQLite matches table and column names ignoring the case of ASCII letters
// only; two names it takes for one must be one name here as well.
QString nameKey(const QString &name)
{
    QString key = name;
    for (QChar &c : key) {
        // The distance is 32, so 'P' (80) becomes 'p' (112), while a letter such as 'É' stays as
        // it is. QString::toLower would fold that one too and merge two names that SQLite keeps
        // apart.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return key;
}

// Compares the folded name, so "USER_PWD" counts as a secret just like "user_pwd" and is hashed
// before UpdateRecord stores it.
bool isSecretColumn(const QString &column)
{
    const QString key = nameKey(column);
    return key == QLatin1String("user_pwd") || key == QLatin1String("user_answer");
}

// The result is returned in the same int as the login codes, so a failed query must not come out
// as NoError (0); it is turned into UnknownError instead.
int failureCode(const QSqlQuery &query)
{
    const int type = int(query.lastError().type());
    return type == int(QSqlError::NoError) ? int(QSqlError::UnknownError) : type;
}

// Prepares, binds and runs; on failure lastError() tells whether the
// statement could not be prepared or not be run.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return false;
    // Values are bound by position, so the list must follow the order of the question marks in the
    // statement. Table and column names cannot be bound, which is why they go through quoted() or
    // come from fixed text.
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// Undoes an account row by hand where no transaction could hold it.
void removeAccount(const QString &name)
{
    // Only the account row goes. Subject rows written before the failure stay, and
    // AddUserRecordToSubjectTable accepts an existing row, so they do not block a later
    // registration under the same name.
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!run(query, QStringLiteral("DELETE FROM account WHERE user_name = ?"), {name}))
        log(QStringLiteral("mysqlite: 删除未完成的账户失败！ ") + query.lastError().text());
}

// Table and column lists of the one connection, read once and kept current
// by our own CREATE/ALTER statements, so that bringing a large course in line
// costs one list read per table rather than one per class. SQLite's schema
// cookie tells when anything else changed the schema; the lists are then
// read again.
class SchemaCache
{
public:
    void reset()
    {
        m_version = -1;
        clearLists();
    }

    // Called at the start of every public operation; false when the schema
    // could not be read (no database, a lock held elsewhere).
    bool revalidate()
    {
        const qint64 version = readVersion();
        if (version < 0 || version != m_version)
            clearLists();
        m_version = version;
        return version >= 0;
    }

    // The reference points into the cache and its contents change with the next clearing, so a
    // caller that needs the list for longer must copy it.
    const QStringList &tables()
    {
        // A flag of its own is needed because an empty list is also a valid answer for a new
        // database.
        if (!m_tablesLoaded) {
            m_tables = API_MySQLite::QSQLDB.tables(QSql::Tables);
            m_tableKeys.clear();
            for (const QString &table : qAsConst(m_tables))
                m_tableKeys.insert(nameKey(table));
            m_tablesLoaded = true;
        }
        return m_tables;
    }

    bool hasTable(const QString &table)
    {
        // Called for its side effect: it fills m_tableKeys if the list has not been read yet.
        tables();
        return m_tableKeys.contains(nameKey(table));
    }

    const QStringList &columns(const QString &table)
    {
        const QString key = nameKey(table);
        auto it = m_columns.find(key);
        if (it == m_columns.end()) {
            // A table that does not exist yields no rows here, and that empty result is cached as
            // well. tableCreated therefore has to remove the entry once the table is made.
            Columns read;
            QSqlQuery query(API_MySQLite::QSQLDB);
            if (query.exec(QLatin1String("PRAGMA table_info(") + quoted(table) +
                           QLatin1Char(')'))) {
                const int nameField = query.record().indexOf(QStringLiteral("name"));
                while (query.next()) {
                    const QString column = query.value(nameField).toString();
                    read.names.append(column);
                    read.keys.insert(nameKey(column));
                }
            }
            it = m_columns.insert(key, read);
        }
        return it->names;
    }

    bool hasColumn(const QString &table, const QString &column)
    {
        // Loads the entry if needed, so the lookup on the next line finds it.
        columns(table);
        return m_columns.value(nameKey(table)).keys.contains(nameKey(column));
    }

    // Also called after a table was rebuilt under its own name; then the name is already listed
    // and only the column list is discarded.
    void tableCreated(const QString &table)
    {
        if (m_tablesLoaded && !m_tableKeys.contains(nameKey(table))) {
            m_tables.append(table);
            m_tableKeys.insert(nameKey(table));
        }
        m_columns.remove(nameKey(table));
        // Takes our own change into account, or the next revalidate would see a new version and
        // throw all lists away. The cache must have been revalidated beforehand: otherwise this
        // would mark lists as current that miss someone else's change.
        m_version = readVersion();
    }

    void columnAdded(const QString &table, const QString &column)
    {
        auto it = m_columns.find(nameKey(table));
        // When the columns of this table were not read yet there is nothing to keep current; the
        // later read will include the new one. Appending matches SQLite, which puts an added
        // column last.
        if (it != m_columns.end() && !it->keys.contains(nameKey(column))) {
            it->names.append(column);
            it->keys.insert(nameKey(column));
        }
        m_version = readVersion();
    }

private:
    // The names keep the table's order and spelling for SQL and for callers, the folded keys
    // answer lookups.
    struct Columns {
        QStringList names;
        QSet<QString> keys;
    };

    static qint64 readVersion()
    {
        QSqlQuery query(API_MySQLite::QSQLDB);
        if (!query.exec(QStringLiteral("PRAGMA schema_version")) || !query.next())
            return -1;
        return query.value(0).toLongLong();
    }

    void clearLists()
    {
        m_tablesLoaded = false;
        m_tables.clear();
        m_tableKeys.clear();
        m_columns.clear();
    }

    // -1 stands for an unknown version. A successful read of a real database does not equal it, so
    // the first revalidate after a reset records the version afresh.
    qint64 m_version = -1;
    bool m_tablesLoaded = false;
    QStringList m_tables;
    QSet<QString> m_tableKeys;
    QHash<QString, Columns> m_columns;
};

SchemaCache &schema()
{
    // One cache for the process, matching the one connection; it is created at the first call.
    static SchemaCache cache;
    return cache;
}

// Makes the bare table with only the user name. IF NOT EXISTS lets the call succeed on a table
// that is already there, and its columns are then left as they are.
bool createTable(const QString &table)
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!query.exec(QLatin1String("CREATE TABLE IF NOT EXISTS ") + quoted(table) +
                    QLatin1String("(user_name TEXT NOT NULL)"))) {
        log(QStringLiteral("创建数据表：") + table + QStringLiteral(" 失败！ ") +
            query.lastError().text());
        return false;
    }
    log(QStringLiteral("创建数据表：") + table);
    schema().tableCreated(table);
    return true;
}

// `error`, when given, receives the database's message of a failure.
bool addField(const QString &table, const QString &column, QString *error = nullptr)
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!query.exec(QLatin1String("ALTER TABLE ") + quoted(table) + QLatin1String(" ADD COLUMN ") +
                    quoted(column) + kColumnType)) {
        const QString message = query.lastError().text();
        if (error)
            *error = message;
        log(QStringLiteral("向数据表") + table + QStringLiteral("中添加字段") + column +
            QStringLiteral(" 失败！ ") + message);
        return false;
    }
    log(QStringLiteral("向数据表") + table + QStringLiteral("中添加字段") + column);
    schema().columnAdded(table, column);
    return true;
}

// The columns that bringing one table in line adds, queued and added in one
// step at the end: SQLite reads its whole schema again after every ALTER, so
// adding the columns of a large course one by one grows with the square of
// their number. A new table is made with all of them; an existing one that
// gains many is rebuilt with them, keeping its columns and rows. Columns past
// SQLite's limit are not tried: the classes left without stored progress are
// logged once.
class TableColumns
{
public:
    // Usage runs in two phases: has, hasClass and the add methods while the course folders are
    // scanned, then one apply that touches the database. `exists` decides between creating the
    // table and altering it.
    TableColumns(const QString &table, bool exists) : m_table(table), m_exists(exists) {}

    bool has(const QString &column)
    {
        // Looks at the queue before the database, so a column asked for twice in one scan counts
        // as present the second time.
        return m_keys.contains(nameKey(column)) ||
               (m_exists && schema().hasColumn(m_table, column));
    }

    // `label` names the class (or part) whose progress the column holds.
    void add(const QString &column, bool classColumn, const QString &label)
    {
        // Different names can lead to one column: classes "A.1" and "A_1" both become "A_1" in it.
        // The key makes the second one count as present, since a repeated column would make the
        // whole CREATE TABLE fail.
        m_keys.insert(nameKey(column));
        m_queued.append({column, classColumn, label});
    }

    // A start killed between two of a class's columns leaves the class
    // partly there; every column is looked at, not only "page".
    bool hasClass(const QString &part, const QString &className, const QStringList &suffixes)
    {
        for (const QString &suffix : suffixes) {
            if (!has(API_MySQLite::progressColumn(part, className, suffix)))
                return false;
        }
        return true;
    }

    // Queues the columns of one class that are not there yet; true when any.
    bool addClass(const QString &part, const QString &className, const QStringList &suffixes)
    {
        bool added = false;
        for (const QString &suffix : suffixes) {
            const QString column = API_MySQLite::progressColumn(part, className, suffix);
            // Only what is missing is queued, so a class that has its status column but lacks page
            // gets page alone and keeps its stored values.
            if (!has(column)) {
                add(column, true, part + QLatin1Char('/') + className);
                added = true;
            }
        }
        return added;
    }

    // Adds what was queued; true when a class column was added.
    bool apply()
    {
        // A new table starts with one column, user_name. Were the limit 2000, with 1990 columns
        // present and 25 queued, room and fitting would both be 10: those ten are added and the
        // other 15 end up in leaveOut.
        const int present = m_exists ? schema().columns(m_table).size() : 1;
        const int room = qMax(0, API_MySQLite::kColumnLimit - present);
        const int fitting = qMin(m_queued.size(), room);
        bool classAdded = false;
        int next = 0;
        if (!m_exists) {
            // Returns either all of `fitting` or 0. After 0 the loop below adds the columns one by
            // one to the bare table.
            next = create(fitting, classAdded);
        } else if (fitting >= kRebuildFrom && rebuild(fitting)) {
            for (; next < fitting; ++next)
                classAdded = classAdded || m_queued.at(next).classColumn;
        }
        // A column that fails for another reason than the limit is logged by addField and skipped,
        // and the loop goes on with the rest.
        for (; next < fitting && !m_full; ++next) {
            if (addField(m_table, m_queued.at(next).name, &m_lastError)) {
                classAdded = classAdded || m_queued.at(next).classColumn;
            } else if (tooManyColumns()) {
                // A limit lower than ours: what is left cannot go in either.
                m_full = true;
                // Leaves `next` on the column that was refused, so leaveOut reports it along with
                // those after it.
                break;
            }
        }
        // When everything had room and no limit was hit, the start index equals the queue's size
        // and leaveOut logs nothing.
        leaveOut(fitting < m_queued.size() || m_full ? next : m_queued.size());
        m_queued.clear();
        return classAdded;
    }

private:
    struct Queued {
        QString name;
        bool classColumn;
        QString label;
    };

    // Below this an ALTER per column costs less than copying the table.
    static constexpr int kRebuildFrom = 8;

    static QString declaration(const QString &column)
    {
        return quoted(column) + kColumnType;
    }

    bool tooManyColumns() const
    {
        // Goes by SQLite's message because the error type of QSqlError does not tell this failure
        // from other statement errors. It is meaningful only right after a failed addField, which
        // is what fills m_lastError.
        return m_lastError.contains(QLatin1String("too many columns"), Qt::CaseInsensitive);
    }

    // Makes the new table with the first `count` queued columns; returns how
    // many of them went in (the rest are then added one by one).
    int create(int count, bool &classAdded)
    {
        QString sql = QLatin1String("CREATE TABLE ") + quoted(m_table) +
                      QLatin1String("(user_name TEXT NOT NULL");
        for (int i = 0; i < count; ++i)
            sql += QLatin1String(", ") + declaration(m_queued.at(i).name);
        sql += QLatin1Char(')');
        QSqlQuery query(API_MySQLite::QSQLDB);
        if (!query.exec(sql)) {
            log(QStringLiteral("创建数据表：") + m_table + QStringLiteral(" 失败！ ") +
                query.lastError().text());
            // The wide statement failed as a whole, so the table is made with user_name alone.
            // Returning 0 lets apply try the columns singly, where one bad column costs only
            // itself.
            createTable(m_table);
            return 0;
        }
        log(QStringLiteral("创建数据表：") + m_table);
        schema().tableCreated(m_table);
        for (int i = 0; i < count; ++i) {
            logAdded(m_queued.at(i).name);
            classAdded = classAdded || m_queued.at(i).classColumn;
        }
        return count;
    }

    // Copies the table into one with the first `count` queued columns added
    // after its own, all in one savepoint; false (and nothing changed) on
    // any failure.
    bool rebuild(int count)
    {
        QSqlQuery info(API_MySQLite::QSQLDB);
        if (!info.exec(QLatin1String("PRAGMA table_info(") + quoted(m_table) + QLatin1Char(')')))
            return false;
        QStringList declarations;
        QStringList names;
        while (info.next()) {
            const QString name = info.value(1).toString();
            QString line = quoted(name);
            if (!info.value(2).toString().isEmpty())
                line += QLatin1Char(' ') + info.value(2).toString();
            if (info.value(3).toInt() != 0)
                line += QLatin1String(" NOT NULL");
            // SQLite reports the default as SQL text with its quotes, so it is inserted as it
            // stands. Null means that none was declared, which differs from a default of an empty
            // string.
            if (!info.value(4).isNull())
                line += QLatin1String(" DEFAULT ") + info.value(4).toString();
            // With a key over several columns this marks more than one as PRIMARY KEY. The CREATE
            // then fails, the savepoint is undone and apply falls back to ALTER.
            if (info.value(5).toInt() != 0)
                line += QLatin1String(" PRIMARY KEY");
            declarations.append(line);
            names.append(quoted(name));
        }
        // Ends the read, so that it cannot hold the table when it is dropped further down.
        info.finish();
        // No columns means that the table is not there, and there is nothing to copy.
        if (names.isEmpty())
            return false;

        QString temporary = m_table + QLatin1String("_rebuild");
        // Finds a free name: "Math_rebuild", then "Math_rebuild_" if the first is taken, and so
        // on.
        while (schema().hasTable(temporary))
            temporary += QLatin1Char('_');
        for (int i = 0; i < count; ++i)
            declarations.append(declaration(m_queued.at(i).name));
        // The old columns are named on both sides of the copy, so each value lands in its own
        // column whatever the position, and the new columns take their default '0'.
        const QString kept = names.join(QLatin1String(", "));
        // The order matters: the rows are copied before the old table is dropped, and the drop
        // frees the name for the rename. A savepoint is used because CreateSubjectTable may
        // already hold a transaction and SQLite does not nest BEGIN; without an outer transaction
        // it acts as one itself.
        const QStringList steps{
            QStringLiteral("SAVEPOINT grow_table"),
            QLatin1String("CREATE TABLE ") + quoted(temporary) + QLatin1Char('(') +
                declarations.join(QLatin1String(", ")) + QLatin1Char(')'),
            QLatin1String("INSERT INTO ") + quoted(temporary) + QLatin1Char('(') + kept +
                QLatin1String(") SELECT ") + kept + QLatin1String(" FROM ") + quoted(m_table),
            QLatin1String("DROP TABLE ") + quoted(m_table),
            QLatin1String("ALTER TABLE ") + quoted(temporary) + QLatin1String(" RENAME TO ") +
                quoted(m_table),
            QStringLiteral("RELEASE grow_table")};
        QSqlQuery query(API_MySQLite::QSQLDB);
        for (const QString &step : steps) {
            if (!query.exec(step)) {
                log(QStringLiteral("重建数据表") + m_table + QStringLiteral("失败！ ") +
                    query.lastError().text());
                QSqlQuery undo(API_MySQLite::QSQLDB);
                // ROLLBACK TO undoes the steps but leaves the savepoint open; the RELEASE after it
                // closes it, so that the outer transaction can go on as before.
                undo.exec(QStringLiteral("ROLLBACK TO grow_table"));
                undo.exec(QStringLiteral("RELEASE grow_table"));
                // Starts the lists afresh after the rollback. Revalidating at once records the
                // present version, so lists read from here on are kept by the next operation.
                schema().reset();
                schema().revalidate();
                return false;
            }
        }
        // The steps raised the schema version several times, and the cached column list lacks the
        // new columns; this call settles both.
        schema().tableCreated(m_table);
        for (int i = 0; i < count; ++i)
            logAdded(m_queued.at(i).name);
        return true;
    }

    void logAdded(const QString &column) const
    {
        log(QStringLiteral("向数据表") + m_table + QStringLiteral("中添加字段") + column);
    }

    // One line for the queued columns from `from` on, which the table cannot hold.
    void leaveOut(int from)
    {
        QStringList labels;
        // A class has up to three columns in the queue but is named once.
        for (int i = from; i < m_queued.size(); ++i) {
            if (!labels.contains(m_queued.at(i).label))
                labels.append(m_queued.at(i).label);
        }
        if (labels.isEmpty())
            return;
        log(QStringLiteral("数据表") + m_table +
            QStringLiteral("已达到%1列上限，").arg(API_MySQLite::kColumnLimit) +
            QStringLiteral("以下课程的进度不会保存：") + labels.join(QLatin1Char(',')));
    }

    QString m_table;
    bool m_exists;
    bool m_full = false;
    QString m_lastError;
    // Starts with user_name because create writes that column itself; queuing it again would give
    // the new table the same column twice.
    QSet<QString> m_keys{nameKey(kUserName)};
    QList<Queued> m_queued;
};

// Progress read shared by the mode and the class reads: 0 on every failure.
int readProgress(const QString &name, const QString &table, const QString &column,
                 const QString &noRowLine, const QString &foundLine)
{
    SchemaCache &cache = schema();
    cache.revalidate();
    // Without this check a missing column could go unnoticed: by default SQLite takes a
    // double-quoted name that matches no column as a plain string and would return the name itself
    // as the value.
    if (!cache.hasTable(table) || !cache.hasColumn(table, column)) {
        log(QStringLiteral("查询失败，数据表不存在！"));
        return 0;
    }
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!run(query,
             QLatin1String("SELECT ") + quoted(column) + QLatin1String(" FROM ") + quoted(table) +
                 QLatin1String(" WHERE user_name = ? LIMIT 1"),
             {name})) {
        log(QStringLiteral("查询失败，数据表不存在！") + query.lastError().text());
        return 0;
    }
    if (!query.next()) {
        log(noRowLine + QStringLiteral("没有用户记录 ") + query.lastError().text());
        return 0;
    }
    bool ok = false;
    // Progress is stored as text. "12" gives 12 and the administrators' "-1" gives -1, while text
    // that is not a whole decimal number gives 0.
    const int value = query.value(0).toString().toInt(&ok, 10);
    log(foundLine + QString::number(ok ? value : 0));
    return ok ? value : 0;
}

// Verifies a secret against its stored value; a matching plain value is
// replaced by its hash (rowFilter selects the row, its values come first).
bool checkSecret(const QString &column, const QString &secret, const QString &stored,
                 const QString &rowFilter, const QVariantList &rowValues)
{
    if (!PasswordHash::verify(secret, stored))
        return false;
    if (PasswordHash::isHashed(stored))
        return true;
    const QString hashed = PasswordHash::hash(secret);
    // An empty hash means that hashing failed. The secret did match, so the answer stays true and
    // the plain value is left for a later attempt.
    if (hashed.isEmpty()) {
        log(QStringLiteral("字段") + column + QStringLiteral("无法改为散列存储"));
        return true;
    }
    QSqlQuery query(API_MySQLite::QSQLDB);
    // The order follows the statement: new hash, the row filter's values, old value. Requiring the
    // old value in the WHERE clause keeps this from overwriting a secret that was changed since it
    // was read. `column` goes in unquoted, so it must be a fixed column name, as both callers
    // pass.
    const QVariantList values = QVariantList{hashed} + rowValues + QVariantList{stored};
    if (!run(query,
             QLatin1String("UPDATE account SET ") + column + QLatin1String(" = ? WHERE ") +
                 rowFilter + QLatin1String(" AND ") + column + QLatin1String(" = ?"),
             values))
        log(QStringLiteral("我更新数据时出错了！ ") + query.lastError().text());
    else
        log(QStringLiteral("字段") + column + QStringLiteral("已改为散列存储"));
    return true;
}

} // namespace

// The enumerator's value is the index into the list, so the two must stay in the same order. These
// strings are part of the column names on disk; changing one would cut users off from progress
// already stored.
QString API_MySQLite::suffix(Suffix which)
{
    static const QStringList names{QStringLiteral("status"), QStringLiteral("page"),
                                   QStringLiteral("QA"), QStringLiteral("mode")};
    return names.at(which);
}

// Slides have no quiz column, so a class there takes two columns instead of three.
QStringList API_MySQLite::classSuffixes(bool slides)
{
    if (slides)
        return {suffix(Status), suffix(Page)};
    return {suffix(Status), suffix(Page), suffix(Quiz)};
}

QString API_MySQLite::accountTable()
{
    return kAccount;
}

// Compares the folded name, so a course folder called "Account" is refused too: SQLite would take
// it for the account table. Names starting with "sqlite_" are reserved by SQLite.
bool API_MySQLite::isSubjectName(const QString &subject)
{
    const QString key = nameKey(subject);
    return key != kAccount && !key.startsWith(QLatin1String("sqlite_"));
}

QString API_MySQLite::slideTable(const QString &subject)
{
    return subject + QLatin1String("PPT");
}

QString API_MySQLite::modeField(const QString &part)
{
    return part + QLatin1Char('_') + suffix(Mode);
}

QString API_MySQLite::progressField(const QString &part, const QString &className,
                                    const QString &suffix)
{
    return part + QLatin1Char('_') + className + QLatin1Char('_') + suffix;
}

// Turns a field into the column that holds it. Part "P1", class "1.2(a)" and suffix "page" give
// the field "P1_1.2(a)_page" and the column "_P1_1_2_a__page". It must be applied once only, since
// a second pass would add another leading underscore.
QString API_MySQLite::fieldColumn(const QString &field)
{
    QString column = QLatin1Char('_') + field;
    column.replace(QLatin1Char('.'), QLatin1Char('_'));
    column.replace(QLatin1Char('('), QLatin1Char('_'));
    column.replace(QLatin1Char(')'), QLatin1Char('_'));
    return column;
}

QString API_MySQLite::modeColumn(const QString &part)
{
    return fieldColumn(modeField(part));
}

QString API_MySQLite::progressColumn(const QString &part, const QString &className,
                                     const QString &suffix)
{
    return fieldColumn(progressField(part, className, suffix));
}

// Whatever is left is treated as a subject or slides table, and callers write user rows into all
// of them. sqlite_sequence is in the list because the account table uses AUTOINCREMENT, for which
// SQLite creates it.
QStringList API_MySQLite::subjectTables(QStringList tables)
{
    tables.removeAll(kAccount);
    tables.removeAll(kSequence);
    return tables;
}

QString API_MySQLite::identifierKey(const QString &name)
{
    return nameKey(name);
}

// Replaces quote characters by markers: O'Neil becomes O#mySymbol1Neil, and displayForm turns it
// back. The markers are in stored data, so both methods must keep the same ones.
QString API_MySQLite::storedForm(const QString &typed)
{
    QString stored = typed;
    stored.replace(QLatin1Char('\''), QLatin1String("#mySymbol1"));
    stored.replace(QLatin1Char('"'), QLatin1String("#mySymbol2"));
    return stored;
}

QString API_MySQLite::displayForm(const QString &stored)
{
    QString shown = stored;
    shown.replace(QLatin1String("#mySymbol1"), QLatin1String("'"));
    shown.replace(QLatin1String("#mySymbol2"), QLatin1String("\""));
    return shown;
}

API_MySQLite::API_MySQLite()
    : fieldSuffixes{suffix(Status), suffix(Page), suffix(Quiz), suffix(Mode)}
{
}

bool API_MySQLite::OpenDB()
{
    // SQLite creates the file but not its folder.
    if (!QDir().mkpath(Settings::sqliteDir()))
        log(QStringLiteral("无法创建数据库目录：") + Settings::sqliteDir());
    const QString connection = QLatin1String(QSqlDatabase::defaultConnection);
    if (QSqlDatabase::contains(connection)) {
        QSQLDB = QSqlDatabase::database(connection, false);
    } else {
        QSQLDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        QSQLDB.setDatabaseName(Settings::databasePath());
    }
    schema().reset();
    if (!QSQLDB.isOpen() && !QSQLDB.open()) {
        log(QStringLiteral("数据库连接失败！ ") + QSQLDB.lastError().text());
        return false;
    }
    setBusyTimeout(g_busyTimeoutMs);
    // SQLite reads the file only at the first statement: a file that is not
    // a database opens without complaint.
    QSqlQuery probe(QSQLDB);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
        log(QStringLiteral("数据库连接失败！ ") + probe.lastError().text());
        return false;
    }
    log(QStringLiteral("数据库连接成功！"));
    return true;
}

void API_MySQLite::CloseDB()
{
    // The connection stays registered with Qt under its default name, which is why a later OpenDB
    // takes the branch that reuses it.
    QSQLDB.close();
    schema().reset();
}

void API_MySQLite::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
    if (!QSQLDB.isOpen())
        return;
    QSqlQuery query(QSQLDB);
    if (!query.exec(QStringLiteral("PRAGMA busy_timeout = ") + QString::number(ms)))
        log(QStringLiteral("无法设置数据库等待时间！ ") + query.lastError().text());
}

bool API_MySQLite::isBusy(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == kSqliteBusy || code == kSqliteLocked;
}

bool API_MySQLite::isLocked()
{
    // A write lock of our own for a moment: refused while another connection
    // writes or holds one, which is when the start-up work would wait.
    QSqlQuery query(QSQLDB);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        query.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return isBusy(query.lastError());
}

void API_MySQLite::setSaveFailedHandler(std::function<void()> handler)
{
    g_saveFailed = std::move(handler);
}

QStringList API_MySQLite::GetTableList()
{
    schema().revalidate();
    return schema().tables();
}

QStringList API_MySQLite::GetFieldList(const QString &table)
{
    schema().revalidate();
    return schema().columns(table);
}

QStringList API_MySQLite::GetSubjectTableList()
{
    return subjectTables(GetTableList());
}

bool API_MySQLite::CreatAccountTable()
{
    schema().revalidate();
    QSqlQuery query(QSQLDB);
    // An existing table is left as it is, so this can run at every start. user_name has no unique
    // constraint here; AddUserRecord's lookup is what refuses a name in use. UpdateAdminRecord
    // treats a user_type above 0 as an administrator.
    if (!query.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS account(user_id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "user_name varchar NOT NULL,user_pwd varchar NOT NULL,user_question varchar NOT NULL,"
            "user_answer varchar NOT NULL,user_mode INTEGER NOT NULL DEFAULT 0,"
            "user_type INTEGER NOT NULL DEFAULT 0,user_first_login INTEGER NOT NULL DEFAULT 1)"))) {
        log(QStringLiteral("account数据表创建失败！ ") + query.lastError().text());
        return false;
    }
    log(QStringLiteral("创建accout数据表"));
    schema().tableCreated(kAccount);
    return true;
}

void API_MySQLite::CreateTable(const QString &table)
{
    schema().revalidate();
    createTable(table);
}

void API_MySQLite::AddField(const QString &table, const QString &column)
{
    schema().revalidate();
    addField(table, column);
}

int API_MySQLite::AddUserRecord(const QString &name, const QString &password,
                                const QString &question, const QString &answer)
{
    QSqlQuery lookup(QSQLDB);
    // A failed lookup does not end the method; the insert below then decides the result.
    if (run(lookup, QStringLiteral("SELECT 1 FROM account WHERE user_name = ? LIMIT 1"), {name}) &&
        lookup.next())
        return NameTaken;

    const QString passwordHash = PasswordHash::hash(password);
    const QString answerHash = PasswordHash::hash(answer);
    // Nothing is written unless both secrets could be hashed, so no plain or empty secret gets
    // stored.
    if (passwordHash.isEmpty() || answerHash.isEmpty()) {
        log(QStringLiteral("mysqlite: 创建失败！ 无法生成散列"));
        return NotWritten;
    }

    QSqlQuery insert(QSQLDB);
    // The question is stored as readable text because InquireDB_question returns it and
    // InquireDB_PWD compares it in SQL. The type and first-login columns take their defaults, 0
    // and 1.
    if (!run(insert,
             QStringLiteral("INSERT INTO account(user_name,user_pwd,user_question,"
                            "user_answer,user_mode) VALUES(?,?,?,?,0)"),
             {name, passwordHash, question, answerHash}) ||
        insert.numRowsAffected() != 1) {
        log(QStringLiteral("mysqlite: 创建失败！ ") + insert.lastError().text());
        return NotWritten;
    }
    log(QStringLiteral("新用户") + name + QStringLiteral("创建成功"));
    return Done;
}

// Makes sure that the user has a row in this table. An existing one counts as Done and keeps its
// progress, so the call can be repeated.
int API_MySQLite::AddUserRecordToSubjectTable(const QString &name, const QString &table)
{
    SchemaCache &cache = schema();
    cache.revalidate();
    if (!cache.hasTable(table)) {
        log(QStringLiteral("注册时在学科中添加记录失败！ 数据表不存在：") + table);
        return NotWritten;
    }
    QSqlQuery lookup(QSQLDB);
    if (!run(lookup,
             QLatin1String("SELECT 1 FROM ") + quoted(table) +
                 QLatin1String(" WHERE user_name = ? LIMIT 1"),
             {name})) {
        log(QStringLiteral("注册时在学科中添加记录失败！ ") + lookup.lastError().text());
        return NotWritten;
    }
    if (lookup.next())
        return Done;

    QSqlQuery insert(QSQLDB);
    // Only the name is given; the progress columns start at their default '0'.
    if (!run(insert,
             QLatin1String("INSERT INTO ") + quoted(table) + QLatin1String("(user_name) VALUES(?)"),
             {name}) ||
        insert.numRowsAffected() != 1) {
        log(QStringLiteral("注册时在学科中添加记录失败！ ") + insert.lastError().text());
        return NotWritten;
    }
    log(QStringLiteral("在学科中添加用户记录成功！ ") + table);
    return Done;
}

int API_MySQLite::RegisterUser(const QString &name, const QString &password,
                               const QString &question, const QString &answer)
{
    // An account written without its subject rows (a kill in between) could
    // log in but never save progress, and its name could not be taken again.
    const bool together = QSQLDB.transaction();
    if (!together)
        log(QStringLiteral("注册事务无法开始！ ") + QSQLDB.lastError().text());
    const int result = AddUserRecord(name, password, question, answer);
    if (result != Done) {
        // Also reached when the name is taken; the transaction must be ended even though nothing
        // was written.
        if (together)
            QSQLDB.rollback();
        return result;
    }
    const QStringList tables = GetSubjectTableList();
    qDebug() << "需要添加的数据表：" << tables;
    for (const QString &table : tables) {
        if (AddUserRecordToSubjectTable(name, table) != Done) {
            // Without every row the account could not save progress; it
            // goes, so the name stays free for another try.
            if (together)
                QSQLDB.rollback();
            else
                removeAccount(name);
            return NotWritten;
        }
    }
    if (together && !QSQLDB.commit()) {
        log(QStringLiteral("mysqlite: 创建失败！ ") + QSQLDB.lastError().text());
        // A failed commit can leave the transaction open, and later statements would then join it;
        // the rollback ends it.
        QSQLDB.rollback();
        return NotWritten;
    }
    return Done;
}

// This is also how existing users get rows in the tables of a subject added after they registered,
// since CreateSubjectTable writes no user rows.
bool API_MySQLite::AddMissingSubjectRows(const QString &name)
{
    // Almost every login finds all rows there: look first, so that a login
    // writes (and takes the write lock) only when something is missing.
    QStringList missing;
    for (const QString &table : GetSubjectTableList()) {
        QSqlQuery lookup(QSQLDB);
        // A lookup that fails counts as missing too; AddUserRecordToSubjectTable then repeats it
        // and reports the error.
        if (!run(lookup,
                 QLatin1String("SELECT 1 FROM ") + quoted(table) +
                     QLatin1String(" WHERE user_name = ? LIMIT 1"),
                 {name}) ||
            !lookup.next())
            missing.append(table);
    }
    if (missing.isEmpty())
        return true;
    // One commit for all of them rather than one per table.
    const bool together = QSQLDB.transaction();
    bool written = true;
    for (const QString &table : qAsConst(missing))
        written = AddUserRecordToSubjectTable(name, table) == Done && written;
    if (together && !QSQLDB.commit()) {
        log(QStringLiteral("注册时在学科中添加记录失败！ ") + QSQLDB.lastError().text());
        QSQLDB.rollback();
        return false;
    }
    return written;
}

// Gives Done, NoSuchAccount, WrongPassword or, when the query itself failed, a code from
// failureCode.
int API_MySQLite::InquireDB_LOGIN(const QString &name, const QString &password)
{
    QSqlQuery query(QSQLDB);
    if (!run(query, QStringLiteral("SELECT user_pwd FROM account WHERE user_name = ? LIMIT 1"),
             {name}))
        return failureCode(query);
    if (!query.next())
        return NoSuchAccount;
    const QString stored = query.value(0).toString();
    // Only one row was fetched, so the SELECT may still be active. Finishing it releases its read
    // lock before checkSecret and the missing rows write to the database.
    query.finish();
    if (!checkSecret(QStringLiteral("user_pwd"), password, stored, QStringLiteral("user_name = ?"),
                     {name}))
        return WrongPassword;
    // An account whose registration was cut short by an older program may
    // lack rows; without them no progress is saved.
    if (!AddMissingSubjectRows(name))
        log(QStringLiteral("登录时补全用户") + name + QStringLiteral("的学科记录失败！"));
    return Done;
}

// The text "null" stands both for a failed query and for a name without an account.
QString API_MySQLite::InquireDB_question(const QString &name)
{
    QSqlQuery query(QSQLDB);
    if (!run(query, QStringLiteral("SELECT user_question FROM account WHERE user_name = ? LIMIT 1"),
             {name}) ||
        !query.next())
        return QStringLiteral("null");
    return query.value(0).toString();
}

bool API_MySQLite::InquireDB_PWD(const QString &name, const QString &question,
                                 const QString &answer)
{
    QSqlQuery query(QSQLDB);
    // Both the name and the exact question must match the row. A failed query, an unknown name and
    // a wrong question all give false.
    if (!run(query,
             QStringLiteral("SELECT user_answer FROM account"
                            " WHERE user_name = ? AND user_question = ? LIMIT 1"),
             {name, question}) ||
        !query.next())
        return false;
    const QString stored = query.value(0).toString();
    query.finish();
    return checkSecret(QStringLiteral("user_answer"), answer, stored,
                       QStringLiteral("user_name = ? AND user_question = ?"), {name, question});
}

int API_MySQLite::InquireDB_USERMODE_TYPE_FIRSTLOGIN(const QString &name, const QString &column)
{
    // Only these account columns are read this way; never the secrets.
    static const QStringList readable{QStringLiteral("user_mode"), QStringLiteral("user_type"),
                                      QStringLiteral("user_first_login")};
    // The name goes into the statement unquoted and unbound, so this exact match against the list
    // is what limits it to the three columns.
    if (!readable.contains(column)) {
        log(QStringLiteral("查询失败，不可读取的字段：") + column);
        return int(QSqlError::StatementError);
    }
    QSqlQuery query(QSQLDB);
    if (!run(query,
             QLatin1String("SELECT ") + column +
                 QLatin1String(" FROM account WHERE user_name = ? LIMIT 1"),
             {name}))
        return failureCode(query);
    if (!query.next())
        return NoSuchAccount;
    return query.value(0).toInt();
}

// CreateSubjectTable adds mode columns to the subject's own table only; asking its slides table
// finds no such column and gives 0.
int API_MySQLite::InquireDB_MODE(const QString &name, const QString &table, const QString &part)
{
    return readProgress(name, table, modeColumn(part), QStringLiteral("查询失败："),
                        QStringLiteral("查询到用户的学习模式："));
}

// The suffix must be one that the table holds: slides tables get no quiz column, so that question
// gives 0 there.
int API_MySQLite::InquireDB_CLASS(const QString &name, const QString &table, const QString &part,
                                  const QString &className, const QString &suffix)
{
    return readProgress(name, table, progressColumn(part, className, suffix),
                        QStringLiteral("学习进度查询失败："), QStringLiteral("查询到学习进度："));
}

bool API_MySQLite::UpdateRecord(const QString &table, const QString &name, const QString &field,
                                const QString &value)
{
    const bool accountTable = table == kAccount;
    const QString column = accountTable ? field : fieldColumn(field);
    const bool secret = accountTable && isSecretColumn(column);

    // Registration and the password reset say so themselves.
    const auto saveFailed = [accountTable] {
        if (!accountTable && g_saveFailed)
            g_saveFailed();
    };
    SchemaCache &cache = schema();
    if (!cache.revalidate()) {
        log(QStringLiteral("我更新数据时出错了！ 无法读取数据库结构"));
        saveFailed();
        return false;
    }
    if (!cache.hasTable(table) || !cache.hasColumn(table, column)) {
        log(QStringLiteral("我更新数据时出错了！ 数据表") + table + QStringLiteral("或字段") +
            column + QStringLiteral("不存在"));
        return false;
    }

    QString stored = value;
    if (secret) {
        stored = PasswordHash::hash(value);
        if (stored.isEmpty()) {
            log(QStringLiteral("我更新数据时出错了！ 无法生成散列"));
            return false;
        }
    }

    QSqlQuery query(QSQLDB);
    if (!run(query,
             QLatin1String("UPDATE ") + quoted(table) + QLatin1String(" SET ") + quoted(column) +
                 QLatin1String(" = ? WHERE user_name = ?"),
             {stored, name})) {
        log(QStringLiteral("我更新数据时出错了！ ") + query.lastError().text());
        saveFailed();
        return false;
    }
    if (query.numRowsAffected() <= 0) {
        log(QStringLiteral("用户") + name + QStringLiteral("在数据库") + table +
            QStringLiteral("中没有记录"));
        return false;
    }
    QString line = QStringLiteral("用户") + name + QStringLiteral("更新数据库") + table +
                   QStringLiteral("的字段") + column;
    if (!secret)
        line += QStringLiteral("值为") + value;
    log(line);
    return true;
}

void API_MySQLite::UpdateAdminRecord()
{
    SchemaCache &cache = schema();
    cache.revalidate();
    const QStringList tables = subjectTables(cache.tables());

    QStringList admins;
    QSqlQuery query(QSQLDB);
    // If this query fails the list stays empty and the loops below update nothing.
    if (query.exec(QStringLiteral("SELECT user_name FROM account WHERE user_type > 0"))) {
        while (query.next())
            admins.append(query.value(0).toString());
    } else {
        log(QStringLiteral("查询管理员账户失败！ ") + query.lastError().text());
    }
    query.finish();
    log(QStringLiteral("扫描到管理员账户：") + admins.join(QLatin1Char(',')));

    // One statement per administrator and table: one per column costs a
    // commit to disk each, thousands of them for every pass.
    for (const QString &table : qAsConst(tables)) {
        QString assignments;
        for (const QString &column : cache.columns(table)) {
            // Leaves out the column that identifies the row; setting it would rename the
            // administrator's row to '-1'.
            if (column == kUserName)
                continue;
            if (!assignments.isEmpty())
                assignments += QLatin1String(", ");
            // Sets every other column, mode columns included and not just new ones. A table with
            // two gives: UPDATE "Math" SET "_P1_mode" = '-1', "_P1_A_page" = '-1' WHERE user_name
            // = ?
            assignments += quoted(column) + QLatin1String(" = '-1'");
        }
        // A table with user_name alone would give an UPDATE with an empty SET, which is a syntax
        // error.
        if (assignments.isEmpty())
            continue;
        const QString sql = QLatin1String("UPDATE ") + quoted(table) + QLatin1String(" SET ") +
                            assignments + QLatin1String(" WHERE user_name = ?");
        for (const QString &admin : qAsConst(admins)) {
            QSqlQuery update(QSQLDB);
            if (!run(update, sql, {admin}))
                log(QStringLiteral("我更新数据时出错了！ ") + update.lastError().text());
        }
    }
    log(QStringLiteral("所有管理员账户升级完成。"));
}

bool API_MySQLite::CreateSubjectTable()
{
    SchemaCache &cache = schema();
    cache.revalidate();

    const QString root = Settings::courseRoot() + SharedState::language_G;
    const QStringList subjects = CourseStore::childFolders(root);
    log(QStringLiteral("扫描到学科：") + subjects.join(QLatin1Char(',')));

    const QStringList textSuffixes = classSuffixes(false);
    const QStringList slideSuffixes = classSuffixes(true);
    const QString uptoDate = QStringLiteral("本地课程已是最新。");

    // One transaction for the whole start: a commit per statement is what a
    // slow card pays for most. A failed statement does not end it. The write
    // lock is taken at once, so that a database another connection holds
    // costs one wait, not one per statement.
    QSqlQuery begin(QSQLDB);
    const bool inTransaction = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!inTransaction && isBusy(begin.lastError())) {
        log(QStringLiteral("数据库被占用，稍后再更新课程数据表 ") + begin.lastError().text());
        return false;
    }

    for (const QString &subject : subjects) {
        // A subject folder must not reach the account table or SQLite's own.
        if (!isSubjectName(subject)) {
            log(QStringLiteral("学科名称不可用作数据表：") + subject);
            continue;
        }
        const QString slidesName = slideTable(subject);
        const bool subjectExists = cache.hasTable(subject);
        if (!subjectExists)
            log(QStringLiteral("数据表") + subject + QStringLiteral("和") + slidesName +
                QStringLiteral("不存在"));
        else if (!cache.hasTable(slidesName))
            // Left behind by an earlier start that could make only the first one.
            log(QStringLiteral("数据表") + slidesName + QStringLiteral("不存在"));
        TableColumns text(subject, subjectExists);
        TableColumns slides(slidesName, subjectExists && cache.hasTable(slidesName));

        const QString subjectDir = root + QLatin1Char('/') + subject;
        const QStringList parts = CourseStore::childFolders(subjectDir);
        for (const QString &part : parts) {
            const QString mode = modeColumn(part);
            if (!text.has(mode))
                text.add(mode, false, part);

            const QString label = subject + QLatin1Char('/') + part;
            const QStringList textClasses =
                CourseStore::readCatalog(CourseStore::modeFolder(root, subject, part,
                                                                 CourseStore::textModeDir()),
                                         label);
            const QStringList slideClasses =
                CourseStore::readCatalog(CourseStore::modeFolder(root, subject, part,
                                                                 CourseStore::slideModeDir()),
                                         label);

            for (const QString &className : textClasses) {
                if (text.hasClass(part, className, textSuffixes))
                    log(uptoDate);
                else
                    text.addClass(part, className, textSuffixes);
            }
            for (const QString &className : slideClasses) {
                if (slides.hasClass(part, className, slideSuffixes))
                    log(uptoDate);
                else
                    slides.addClass(part, className, slideSuffixes);
            }
        }

        // Administrators get every new class as done; one pass after both
        // tables have their columns does what a pass per part would.
        const bool textGained = text.apply();
        const bool slidesGained = slides.apply();
        if (textGained || slidesGained)
            UpdateAdminRecord();
    }

    if (inTransaction && !QSQLDB.commit()) {
        const QSqlError error = QSQLDB.lastError();
        log(QStringLiteral("课程数据表更新提交失败！ ") + error.text());
        QSQLDB.rollback();
        cache.reset();
        return !isBusy(error);
    }
    return true;
}
