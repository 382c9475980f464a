#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlError;

// The only access to the learner database. All instances share one
// connection, opened once at start-up.
class API_MySQLite
{
public:
    // Account result codes; 1 to 4 are QSqlError::ErrorType values.
    enum Result {
        Done = 0,
        NoSuchAccount = 4040,
        NameTaken = 4041,
        WrongPassword = 4042,
        NotWritten = 4043,
    };

    // SQLite's default limit on the columns of one table.
    static constexpr int kColumnLimit = 2000;

    // Positions in fieldSuffixes.
    enum Suffix { Status = 0, Page = 1, Quiz = 2, Mode = 3 };

    API_MySQLite();

    static QSqlDatabase QSQLDB;

    // "status", "page", "QA", "mode", in this order.
    QStringList fieldSuffixes;
    static QString suffix(Suffix which);
    // The suffixes a class has columns for: "status", "page" and, in bubble
    // mode only, "QA".
    static QStringList classSuffixes(bool slides);

    // Names the tables and columns are stored under; windows and tests build
    // them only here.
    static QString accountTable();
    // Whether a subject folder can name progress tables: the account table
    // and SQLite's own ("sqlite_...") are taken.
    static bool isSubjectName(const QString &subject);
    // The slide-mode table of a subject (its bubble-mode table is the subject).
    static QString slideTable(const QString &subject);
    // Fields as UpdateRecord takes them.
    static QString modeField(const QString &part);
    static QString progressField(const QString &part, const QString &className,
                                 const QString &suffix);
    // The column a field is stored in: "_" + field, ".", "(" and ")" as "_".
    static QString fieldColumn(const QString &field);
    static QString modeColumn(const QString &part);
    static QString progressColumn(const QString &part, const QString &className,
                                  const QString &suffix);
    // The tables holding progress: all of them but "account" and "sqlite_sequence".
    static QStringList subjectTables(QStringList tables);

    // Stored form of typed texts: "'" as "#mySymbol1", '"' as "#mySymbol2".
    static QString storedForm(const QString &typed);
    static QString displayForm(const QString &stored);

    // Makes the database folder when it is missing.
    bool OpenDB();
    void CloseDB();
    QStringList GetTableList();
    QStringList GetFieldList(const QString &table);
    QStringList GetSubjectTableList();
    bool CreatAccountTable();
    void CreateTable(const QString &table);
    void AddField(const QString &table, const QString &column);

    int AddUserRecord(const QString &name, const QString &password, const QString &question,
                      const QString &answer);
    int AddUserRecordToSubjectTable(const QString &name, const QString &table);
    // The account row and a row in every subject table, in one transaction;
    // AddUserRecord's result, or NotWritten (and nothing kept) when a subject
    // row or the transaction fails.
    int RegisterUser(const QString &name, const QString &password, const QString &question,
                     const QString &answer);
    // A successful login also gives the learner a row in every subject table
    // that lacks one.
    int InquireDB_LOGIN(const QString &name, const QString &password);
    // A row in every subject table that has none for the learner; false when
    // one could not be written.
    bool AddMissingSubjectRows(const QString &name);
    QString InquireDB_question(const QString &name);
    bool InquireDB_PWD(const QString &name, const QString &question, const QString &answer);
    int InquireDB_USERMODE_TYPE_FIRSTLOGIN(const QString &name, const QString &column);
    int InquireDB_MODE(const QString &name, const QString &table, const QString &part);
    int InquireDB_CLASS(const QString &name, const QString &table, const QString &part,
                        const QString &className, const QString &suffix);
    // True when a row was changed; callers may ignore it.
    bool UpdateRecord(const QString &table, const QString &name, const QString &field,
                      const QString &value);
    void UpdateAdminRecord();
    // False only when another connection held the database locked, so that
    // nothing was changed; callers may ignore it.
    bool CreateSubjectTable();

    // How long a statement waits for another connection's lock before it
    // fails; kept for later opens of the connection.
    static constexpr int kBusyTimeoutMs = 1000;
    static void setBusyTimeout(int ms);
    // True when another connection holds a lock that keeps this one from
    // writing, after waiting the busy timeout once.
    static bool isLocked();
    // The statement failed because another connection held a lock.
    static bool isBusy(const QSqlError &error);
    // Called when a progress or mode value could not be written (the
    // statement failed to run: disk full, I/O error, lock), not when the
    // learner simply has no row.
    static void setSaveFailedHandler(std::function<void()> handler);

    // SQLite takes two table or column names for one when their keys match
    // (it ignores the case of ASCII letters only).
    static QString identifierKey(const QString &name);
};
