/*
 * Gives account tests one shared database and direct ways to look into it. openDatabase() has to
 * run first, because the other database helpers go through the static connection
 * API_MySQLite::QSQLDB that it opens; emptyDatabase() then clears rows between tests while the
 * tables and their columns stay. The counting and reading helpers bypass the account API, so a
 * test can compare what the API reports with what is stored. StyleRecorder is separate from the
 * database and watches a line edit.
 */
#pragma once

#include "accounts/API_MySQLite.h"
#include "accounts/PasswordHash.h"
#include "app/API_MyDataPool.h"

#include <QEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QtTest>

// A real database file in the test's data root, emptied between tests.
namespace AccountFixture {

inline const char *plainBorder() { return "border: 1px solid rgb(221,221,221);border-radius:4px;"; }
inline const char *redBorder() { return "border: 2px solid rgb(255,0,0);border-radius:4px;"; }

inline const QStringList &subjectTables()
{
    // Both openDatabase() and emptyDatabase() walk this list, so a table added here is created and
    // emptied without further changes.
    static const QStringList tables{QStringLiteral("python"), QStringLiteral("pythonPPT"),
                                    QStringLiteral("quorvale"), QStringLiteral("quorvalePPT")};
    return tables;
}

inline bool exec(const QString &sql)
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

// QVERIFY leaves only this helper when it fails; the calling test runs on unless it checks for the
// failure itself.
inline void openDatabase()
{
    API_MyDataPool::language_G = QStringLiteral("en");
    API_MySQLite db;
    QVERIFY(db.OpenDB());
    QVERIFY(db.CreatAccountTable());
    for (const QString &table : subjectTables())
        db.CreateTable(table);
    // CreateTable() is given just a table name, so the mode column of the part "Basics" is added
    // by hand.
    db.AddField(QStringLiteral("python"), QStringLiteral("_Basics_mode"));
}

inline void emptyDatabase()
{
    // Triggers go before the rows, since one left by a test could make the DELETE statements fail.
    // Their names are collected first so that no DROP runs while the SELECT is still stepping
    // through sqlite_master.
    QSqlQuery triggers(API_MySQLite::QSQLDB);
    QVERIFY(triggers.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger'")));
    QStringList names;
    while (triggers.next())
        names << triggers.value(0).toString();
    for (const QString &name : qAsConst(names))
        QVERIFY(exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(name)));
    QVERIFY(exec(QStringLiteral("DELETE FROM account")));
    for (const QString &table : subjectTables())
        QVERIFY(exec(QStringLiteral("DELETE FROM \"%1\"").arg(table)));
    API_MyDataPool::user_name_G.clear();
}

// Values of one account column for the stored name; empty when no row.
inline QStringList accountColumn(const QString &storedName, const QString &column)
{
    // A column name cannot be bound as a value, so it is pasted into the SQL and must be a plain
    // identifier. A failing statement gives the same empty list as a missing row.
    QSqlQuery query(API_MySQLite::QSQLDB);
    query.prepare(QStringLiteral("SELECT %1 FROM account WHERE user_name = ?").arg(column));
    query.addBindValue(storedName);
    QStringList values;
    if (query.exec()) {
        while (query.next())
            values << query.value(0).toString();
    }
    return values;
}

// Returns -1 when the query fails, so a missing table is not mistaken for one with 0 rows.
inline int rowsFor(const QString &table, const QString &storedName)
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE user_name = ?").arg(table));
    query.addBindValue(storedName);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

inline int accountCount()
{
    QSqlQuery query(API_MySQLite::QSQLDB);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM account")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Records every style sheet a watched line edit takes, in order.
class StyleRecorder : public QObject
{
public:
    // The field becomes the parent and deletes the recorder, so create it with new or let it go
    // before the field.
    explicit StyleRecorder(QLineEdit *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
    }
    QStringList styles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && event->type() == QEvent::StyleChange)
            styles << m_field->styleSheet();
        // False lets the event travel on, so the field still restyles itself.
        return false;
    }

private:
    QLineEdit *m_field;
};

} // namespace AccountFixture
