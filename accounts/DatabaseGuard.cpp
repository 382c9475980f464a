/*
 * Checks the open learner database and, by the result, either copies it into the backup folder or
 * swaps it for an earlier copy. checkAtStartup drives the rest: backUp follows a sound result,
 * moveAside and restoreNewestGoodBackup a damaged one. Copies are written under a temporary name,
 * synced and then renamed, so an interrupted run leaves no half-written file under a final name.
 * The shared connection is closed before the file is moved and opened again afterwards.
 */
#include "accounts/DatabaseGuard.h"

#include "accounts/API_MySQLite.h"
#include "app/Settings.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{

// Damaged gets the live database replaced, so a result that proves nothing must be Unknown, which
// leaves the file where it is.
enum class Check { Sound, Damaged, Unknown };

// SQLite's primary result codes for a file that is not (or no longer) a
// database; anything else (no access, busy, I/O) says nothing about the file.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

const QString kBackupPrefix = QStringLiteral("info_laptop-");
const QString kBackupSuffix = QStringLiteral(".db");
const QString kPartSuffix = QStringLiteral(".part");
const char *const kCompanions[] = {"-journal", "-wal", "-shm"};

void log(const QString &line)
{
    qDebug().noquote() << line;
}

Check classify(const QSqlError &error)
{
    // SQLite's extended codes keep the primary code in the low byte: 267 & 0xff is 11, so a
    // special case of corruption counts as damage too. Text that is not a number gives 0 and so
    // Unknown.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == kSqliteCorrupt || code == kSqliteNotADatabase ? Check::Damaged
                                                                 : Check::Unknown;
}

Check quickCheck(const QSqlDatabase &db, QString *problem)
{
    if (!db.isOpen()) {
        *problem = db.lastError().text();
        return Check::Unknown;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        *problem = query.lastError().text();
        return classify(query.lastError());
    }
    QStringList lines;
    while (query.next())
        lines.append(query.value(0).toString());
    // next() also returns false when a step fails, and the rows read so far would then be an
    // incomplete answer, so the error is looked at first.
    if (query.lastError().isValid()) {
        *problem = query.lastError().text();
        return classify(query.lastError());
    }
    if (lines == QStringList{QStringLiteral("ok")})
        return Check::Sound;
    *problem = lines.join(QLatin1String("; "));
    return Check::Damaged;
}

Check checkFile(const QString &path, QString *problem)
{
    const QString connection = QStringLiteral("verodesk_backup_check");
    Check result = Check::Unknown;
    {
        // The inner block ends the life of db before removeDatabase, which needs the handles to
        // the connection gone. A file that does not open still reaches quickCheck and comes back
        // as Unknown.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        result = quickCheck(db, problem);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

// When, in UTC, so names sort in time order whatever the clock's zone.
QString stamp()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = to + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// A copy must be on the disk before its name says it is complete: a power
// cut after the rename would otherwise leave an empty "backup".
bool syncFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || ::fsync(file.handle()) != 0) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

void removeUnfinishedBackups(const QDir &dir)
{
    const QStringList parts =
        dir.entryList({QLatin1Char('.') + kBackupPrefix + QLatin1Char('*') + kPartSuffix},
                      QDir::Files | QDir::Hidden);
    for (const QString &name : parts)
        QFile::remove(dir.filePath(name));
}

bool backUp(QString *error)
{
    const QString folder = Settings::databaseBackupDir();
    if (!QDir().mkpath(folder)) {
        *error = folder + QStringLiteral(": cannot be made");
        return false;
    }
    const QDir dir(folder);
    removeUnfinishedBackups(dir);

    const QString base = kBackupPrefix + stamp();
    QString name = base + kBackupSuffix;
    // Two backups stamped with the same millisecond would share a name, so the second gets "-1"
    // before ".db".
    for (int n = 1; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QLatin1Char('-') + QString::number(n) + kBackupSuffix;
    const QString part = dir.filePath(QLatin1Char('.') + name + kPartSuffix);

    QSqlQuery query(API_MySQLite::QSQLDB);
    // VACUUM INTO copies through the live connection, so the copy is consistent and includes
    // changes still in a write-ahead log, which copying the file alone could miss. It refuses a
    // target that already has content, hence the fresh part name.
    if (!query.prepare(QStringLiteral("VACUUM INTO ?"))) {
        *error = query.lastError().text();
        return false;
    }
    query.addBindValue(part);
    if (!query.exec()) {
        *error = query.lastError().text();
        QFile::remove(part);
        return false;
    }
    if (!syncFile(part, error) || !renameOver(part, dir.filePath(name), error)) {
        QFile::remove(part);
        return false;
    }
    log(QStringLiteral("数据库已备份：") + name);

    const QStringList all = DatabaseGuard::backups();
    // The list is newest first and already holds the new backup: with four names and three kept,
    // index 3, the oldest, goes. Pruning comes last, so a failed backup costs no older one.
    for (int i = DatabaseGuard::kKeptBackups; i < all.size(); ++i)
        QFile::remove(dir.filePath(all.at(i)));
    return true;
}

// Moves the database file and its journals aside; false when the file
// itself could not be moved.
bool moveAside(QString *movedTo)
{
    const QString path = Settings::databasePath();
    const QString damaged = DatabaseGuard::damagedName(stamp());
    QString error;
    // The database goes first: if it cannot be moved, its journals stay beside it and the files
    // still belong together.
    if (!renameOver(path, damaged, &error)) {
        log(QStringLiteral("无法移走损坏的数据库！ ") + error);
        return false;
    }
    // A journal left beside the file belongs to the damaged file; SQLite
    // would play it into whatever takes the file's place.
    for (const char *companion : kCompanions) {
        // The suffix follows the whole new name, which is where SQLite looks for it when the
        // damaged file is opened later. A failure here is logged and the move still counts.
        const QString suffix = QString::fromLatin1(companion);
        if (QFileInfo::exists(path + suffix) && !renameOver(path + suffix, damaged + suffix, &error))
            log(QStringLiteral("无法移走损坏的数据库日志！ ") + error);
    }
    *movedTo = damaged;
    return true;
}

bool restoreNewestGoodBackup()
{
    const QString path = Settings::databasePath();
    const QString incoming = Settings::sqliteDir() + QStringLiteral(".info_laptop.db.restoring");
    const QDir dir(Settings::databaseBackupDir());
    for (const QString &name : DatabaseGuard::backups()) {
        QString problem;
        if (checkFile(dir.filePath(name), &problem) != Check::Sound) {
            log(QStringLiteral("备份已损坏，跳过：") + name + QLatin1Char(' ') + problem);
            continue;
        }
        QString error;
        // QFile::copy does not overwrite, so a leftover from an interrupted restore has to go
        // first.
        QFile::remove(incoming);
        if (!QFile::copy(dir.filePath(name), incoming) || !syncFile(incoming, &error) ||
            !renameOver(incoming, path, &error)) {
            log(QStringLiteral("无法从备份恢复数据库：") + name + QLatin1Char(' ') + error);
            QFile::remove(incoming);
            continue;
        }
        log(QStringLiteral("已从备份恢复数据库：") + name);
        return true;
    }
    return false;
}

} // namespace

QStringList DatabaseGuard::backups()
{
    // The stamps have a fixed width, so reversed name order puts the latest first; pruning and
    // restoring both rely on it.
    return QDir(Settings::databaseBackupDir())
        .entryList({kBackupPrefix + QLatin1Char('*') + kBackupSuffix}, QDir::Files,
                   QDir::Name | QDir::Reversed);
}

QString DatabaseGuard::damagedName(const QString &when)
{
    return Settings::databasePath() + QStringLiteral(".damaged-") + when;
}

DatabaseGuard::Outcome DatabaseGuard::checkAtStartup(API_MySQLite &db)
{
    QString problem;
    const Check check = quickCheck(API_MySQLite::QSQLDB, &problem);
    if (check == Check::Unknown) {
        log(QStringLiteral("无法检查数据库：") + problem);
        return Outcome::Unchecked;
    }
    if (check == Check::Sound) {
        log(QStringLiteral("数据库检查通过"));
        // A database without accounts holds nothing worth a backup.
        if (!API_MySQLite::QSQLDB.tables().contains(QStringLiteral("account")))
            return Outcome::Sound;
        QString error;
        if (backUp(&error))
            return Outcome::BackedUp;
        log(QStringLiteral("数据库备份失败！ ") + error);
        return Outcome::Sound;
    }

    log(QStringLiteral("数据库已损坏：") + problem);
    // Closed first, because an open connection would stay attached to the file under its new name.
    db.CloseDB();
    QString movedTo;
    if (!moveAside(&movedTo)) {
        db.OpenDB();
        return Outcome::Unchecked;
    }
    log(QStringLiteral("已将损坏的数据库移至：") + movedTo);
    const bool restored = restoreNewestGoodBackup();
    if (!restored)
        log(QStringLiteral("没有可用的备份，已新建数据库"));
    db.OpenDB();
    return restored ? Outcome::Restored : Outcome::Replaced;
}
