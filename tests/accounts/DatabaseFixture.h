#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// Helpers for the database tests: a fresh database file and course tree in
// the test's data root, the start-up sequence, and direct reads of the file.
namespace DatabaseFixture
{

// Closes the connection, removes the database file and the "en" course tree.
void reset();
// OpenDB, CreatAccountTable, CreateSubjectTable, as the home page does.
void start();

QString subjectDir(const QString &subject);
// Writes subject/part/<mode>/catalog.txt ("Text" or "PPT").
void writeCatalog(const QString &subject, const QString &part, const QString &mode,
                  const QStringList &entries);
void writeCatalogBytes(const QString &subject, const QString &part, const QString &mode,
                       const QByteArray &bytes);

// Registration as the registration window does it: the account, then a row
// in every subject table.
void registerLearner(const QString &name, const QString &password = QStringLiteral("pw"));
void makeAdministrator(const QString &name);

QString quoted(const QString &identifier);
// Value of one column of the learner's row, read straight from the file;
// invalid when the row or the column is missing.
QVariant rawValue(const QString &table, const QString &column, const QString &name);
int rowCount(const QString &table);
// Runs a statement on the shared connection; false when it failed.
bool exec(const QString &sql, const QVariantList &values = {});

QByteArray fileBytes(const QString &path);

// Collects every message (debug, warning, ...) while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QString text() const;
    bool contains(const QString &piece) const { return text().contains(piece); }

private:
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
};

} // namespace DatabaseFixture
