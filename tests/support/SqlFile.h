#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace TestSupport {

// A connection of the test's own on a database file, for looking at what the
// program left there; its name is unique to the object.
class SqlFile
{
public:
    explicit SqlFile(const QString &path, const QString &options = QString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        db.open();
    }
    ~SqlFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqlFile(const SqlFile &) = delete;
    SqlFile &operator=(const SqlFile &) = delete;

    bool exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }
    // The first column of every row; a failed statement gives one "<failed: …>" line.
    QStringList column(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            return {QStringLiteral("<failed: ") + query.lastError().text() + QLatin1Char('>')};
        QStringList out;
        while (query.next())
            out.append(query.value(0).toString());
        return out;
    }
    QString value(const QString &sql, const QVariantList &values = {}) const
    {
        return column(sql, values).value(0);
    }
    QString integrity() const
    {
        return column(QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char(';'));
    }

private:
    QString m_name = QStringLiteral("test_sqlfile_%1").arg(quintptr(this));
};

} // namespace TestSupport
