#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

    API_MySQLite();

    static QSqlDatabase QSQLDB;

    // "status", "page", "QA", "mode", in this order.
    QStringList fieldSuffixes;

    bool OpenDB();
    void CloseDB();
    QStringList GetTableList();
    QStringList GetFieldList(const QString &table);
    bool CreatAccountTable();
    void CreateTable(const QString &table);
    void AddField(const QString &table, const QString &column);

    int AddUserRecord(const QString &name, const QString &password, const QString &question,
                      const QString &answer);
    int AddUserRecordToSubjectTable(const QString &name, const QString &table);
    int InquireDB_LOGIN(const QString &name, const QString &password);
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
    void CreateSubjectTable();

    // Column names of progress, as every operation here spells them.
    static QString modeColumnName(const QString &part);
    static QString classColumnName(const QString &part, const QString &className,
                                   const QString &suffix);
    // SQLite takes two table or column names for one when their keys match
    // (it ignores the case of ASCII letters only).
    static QString identifierKey(const QString &name);

    // Typed text <-> stored form ("'" as "#mySymbol1", '"' as "#mySymbol2").
    static QString storedForm(const QString &typed);
    static QString displayForm(const QString &stored);
};
