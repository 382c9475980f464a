#include "accounts/DatabaseGuard.h"

#include "accounts/API_MySQLite.h"
#include "app/Settings.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

enum class Check { Sound, Damaged, Unknown, Busy };

// SQLite's primary result codes for a file that is not (or no longer) a
// database; anything else (no access, I/O) says nothing about the file.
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
    if (API_MySQLite::isBusy(error))
        return Check::Busy;
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == kSqliteCorrupt || code == kSqliteNotADatabase ? Check::Damaged : Check::Unknown;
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

// Accounts in the database: 0 without an account table, -1 when unreadable.
qint64 accountCount(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"
                                   " WHERE type = 'table' AND lower(name) = 'account'")) ||
        !query.next())
        return -1;
    if (query.value(0).toInt() == 0)
        return 0;
    query.finish();
    if (!query.exec(QStringLiteral("SELECT count(*) FROM account")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Opens a backup read-only on a connection of its own for `use`.
template <typename Use> void withBackup(const QString &path, Use use)
{
    const QString connection = QStringLiteral("verodesk_backup_check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        use(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool hasAccounts(const QString &path)
{
    bool found = false;
    withBackup(path, [&found](const QSqlDatabase &db) { found = accountCount(db) > 0; });
    return found;
}

// A backup worth restoring: it passes the check and holds accounts.
bool isUsableBackup(const QString &path, QString *problem)
{
    bool usable = false;
    withBackup(path, [&](const QSqlDatabase &db) {
        if (quickCheck(db, problem) != Check::Sound)
            return;
        usable = accountCount(db) > 0;
        if (!usable)
            *problem = QStringLiteral("no accounts");
    });
    return usable;
}

struct Backup {
    QString name;
    qint64 sequence; // -1: named by the clock (earlier versions)
};

// Newest first. Numbered backups follow the order they were made in; those
// named by the clock all come from before the numbering and are ordered by
// their names, the best there is.
QList<Backup> listBackups()
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,18}$"));
    QList<Backup> all;
    const QStringList names =
        QDir(Settings::databaseBackupDir())
            .entryList({kBackupPrefix + QLatin1Char('*') + kBackupSuffix}, QDir::Files);
    for (const QString &name : names) {
        const QString middle = name.mid(kBackupPrefix.size(),
                                        name.size() - kBackupPrefix.size() - kBackupSuffix.size());
        all.append({name, number.match(middle).hasMatch() ? middle.toLongLong() : -1});
    }
    std::sort(all.begin(), all.end(), [](const Backup &a, const Backup &b) {
        if (a.sequence != b.sequence)
            return a.sequence > b.sequence;
        return a.name > b.name;
    });
    return all;
}

// When, in UTC; only names the damaged files.
QString stamp()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

// A damaged-file name not in use: a clock that stands still must not let a
// second repair replace the first one's file.
QString freeDamagedName()
{
    const QString base = DatabaseGuard::damagedName(stamp());
    QString name = base;
    for (int n = 1; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

QString errnoText(const QString &path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = errnoText(to);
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

// Makes the renames in a folder last through a power cut.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

qint64 freeBytes(const QString &folder)
{
    struct statvfs info;
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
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

    // A backup that left the card nearly full would make the next saves fail.
    const qint64 size = QFileInfo(Settings::databasePath()).size();
    const qint64 available = freeBytes(folder);
    if (available >= 0 && available - size < 2 * size + DatabaseGuard::kReserveBytes) {
        *error =
            QStringLiteral("磁盘空间不足：可用 %1 字节，数据库 %2 字节").arg(available).arg(size);
        return false;
    }

    const QList<Backup> before = listBackups();
    qint64 sequence = 1;
    for (const Backup &backup : before)
        sequence = qMax(sequence, backup.sequence + 1);
    const QString name = DatabaseGuard::backupName(sequence);
    const QString part = dir.filePath(QLatin1Char('.') + name + kPartSuffix);

    QSqlQuery query(API_MySQLite::QSQLDB);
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
    syncFolder(folder);
    log(QStringLiteral("数据库已备份：") + name);

    // The one just made has the highest number, so it is always kept; of
    // the others, those without accounts (or unreadable) go first. Numbered
    // backups are made only of databases with accounts: only the clock-named
    // ones of earlier versions need a look.
    const QList<Backup> all = listBackups();
    if (all.size() <= DatabaseGuard::kKeptBackups)
        return true;
    QList<Backup> order{all.first()};
    QList<Backup> spare;
    for (int i = 1; i < all.size(); ++i) {
        const Backup &backup = all.at(i);
        const bool kept = backup.sequence >= 0 || hasAccounts(dir.filePath(backup.name));
        (kept ? order : spare).append(backup);
    }
    order += spare;
    for (int i = DatabaseGuard::kKeptBackups; i < order.size(); ++i)
        QFile::remove(dir.filePath(order.at(i).name));
    return true;
}

// Backups that can be restored, newest first.
QStringList usableBackups()
{
    QStringList usable;
    const QDir dir(Settings::databaseBackupDir());
    for (const Backup &backup : listBackups()) {
        QString problem;
        if (isUsableBackup(dir.filePath(backup.name), &problem))
            usable.append(backup.name);
        else
            log(QStringLiteral("备份不可用，跳过：") + backup.name + QLatin1Char(' ') + problem);
    }
    return usable;
}

// Moves the journals beside the database to the damaged file's name: they
// belong to it, and SQLite would play them into whatever takes its place.
void moveCompanions(const QString &from, const QString &to)
{
    for (const char *companion : kCompanions) {
        const QString suffix = QString::fromLatin1(companion);
        QString error;
        if (QFileInfo::exists(from + suffix) && !renameOver(from + suffix, to + suffix, &error))
            log(QStringLiteral("无法移走损坏的数据库日志！ ") + error);
    }
}

// Moves the database file and its journals aside; false when the file
// itself could not be moved.
bool moveAside(QString *movedTo)
{
    const QString path = Settings::databasePath();
    const QString damaged = freeDamagedName();
    QString error;
    if (!renameOver(path, damaged, &error)) {
        log(QStringLiteral("无法移走损坏的数据库！ ") + error);
        return false;
    }
    moveCompanions(path, damaged);
    syncFolder(Settings::sqliteDir());
    *movedTo = damaged;
    return true;
}

// Puts the complete copy `incoming` in the database's place and keeps the
// file that was there under a damaged name. The damaged file gets its second
// name first (a hard link), so the database name always holds one whole
// file; where links are not possible it is renamed.
bool replaceDatabase(const QString &incoming, QString *movedTo, QString *error)
{
    const QString path = Settings::databasePath();
    const QString damaged = freeDamagedName();
    const bool linked =
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(damaged).constData()) == 0;
    if (!linked && !renameOver(path, damaged, error))
        return false;
    moveCompanions(path, damaged);
    if (!renameOver(incoming, path, error)) {
        if (linked)
            QFile::remove(damaged);
        else
            renameOver(damaged, path, error);
        return false;
    }
    syncFolder(Settings::sqliteDir());
    *movedTo = damaged;
    return true;
}

// No restore succeeded, so the backups there were (damaged, without
// accounts or unreadable) stay, out of reach of the rotation that the new
// database's backups start.
void keepUnusableBackups()
{
    const QList<Backup> all = listBackups();
    if (all.isEmpty())
        return;
    const QString folder = DatabaseGuard::unusableBackupDir();
    if (!QDir().mkpath(folder)) {
        log(QStringLiteral("无法保留不可用的备份：") + folder);
        return;
    }
    const QDir dir(Settings::databaseBackupDir());
    for (const Backup &backup : all) {
        QString target = folder + backup.name;
        for (int n = 1; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
            target = folder + backup.name + QLatin1Char('-') + QString::number(n);
        QString error;
        if (renameOver(dir.filePath(backup.name), target, &error))
            log(QStringLiteral("不可用的备份已保留在：") + target);
        else
            log(QStringLiteral("无法保留不可用的备份：") + error);
    }
}

DatabaseGuard::Outcome repair(API_MySQLite &db, const QStringList &usable)
{
    db.CloseDB();
    if (usable.isEmpty()) {
        QString movedTo;
        if (!moveAside(&movedTo)) {
            db.OpenDB();
            return DatabaseGuard::Outcome::Unchecked;
        }
        log(QStringLiteral("已将损坏的数据库移至：") + movedTo);
        log(QStringLiteral("没有可用的备份，已新建数据库"));
        keepUnusableBackups();
        db.OpenDB();
        return DatabaseGuard::Outcome::Replaced;
    }

    // The copy is made whole beside the database before anything is moved:
    // when it cannot be (a full card), every file stays as it was.
    const QString incoming = Settings::sqliteDir() + QStringLiteral(".info_laptop.db.restoring");
    const QDir dir(Settings::databaseBackupDir());
    for (const QString &name : usable) {
        QString error;
        QFile::remove(incoming);
        QFile source(dir.filePath(name));
        const bool copied = source.copy(incoming);
        if (!copied)
            error = source.errorString();
        if (!copied || !syncFile(incoming, &error)) {
            log(QStringLiteral("无法从备份恢复数据库：") + name + QLatin1Char(' ') + error);
            QFile::remove(incoming);
            continue;
        }
        QString movedTo;
        if (!replaceDatabase(incoming, &movedTo, &error)) {
            log(QStringLiteral("无法移走损坏的数据库！ ") + error);
            QFile::remove(incoming);
            break;
        }
        log(QStringLiteral("已将损坏的数据库移至：") + movedTo);
        log(QStringLiteral("已从备份恢复数据库：") + name);
        db.OpenDB();
        return DatabaseGuard::Outcome::Restored;
    }
    // Nothing is written until a later start can restore: a new database
    // here would soon be backed up in place of the good backups.
    log(QStringLiteral("数据库恢复未能完成，下次启动时再试；数据库保持关闭"));
    return DatabaseGuard::Outcome::RestoreFailed;
}

} // namespace

QStringList DatabaseGuard::backups()
{
    QStringList names;
    for (const Backup &backup : listBackups())
        names.append(backup.name);
    return names;
}

QString DatabaseGuard::backupName(qint64 sequence)
{
    return kBackupPrefix + QStringLiteral("%1").arg(sequence, 10, 10, QLatin1Char('0')) +
           kBackupSuffix;
}

QString DatabaseGuard::unusableBackupDir()
{
    return Settings::databaseBackupDir() + QStringLiteral("unusable/");
}

QString DatabaseGuard::damagedName(const QString &when)
{
    return Settings::databasePath() + QStringLiteral(".damaged-") + when;
}

DatabaseGuard::Outcome DatabaseGuard::checkAtStartup(API_MySQLite &db)
{
    QString problem;
    const Check check = quickCheck(API_MySQLite::QSQLDB, &problem);
    if (check == Check::Busy) {
        log(QStringLiteral("数据库被占用，无法检查：") + problem);
        return Outcome::Locked;
    }
    if (check == Check::Unknown) {
        log(QStringLiteral("无法检查数据库：") + problem);
        return Outcome::Unchecked;
    }
    if (check == Check::Damaged) {
        log(QStringLiteral("数据库已损坏：") + problem);
        return repair(db, usableBackups());
    }

    log(QStringLiteral("数据库检查通过"));
    const qint64 accounts = accountCount(API_MySQLite::QSQLDB);
    if (accounts < 0) {
        log(QStringLiteral("无法读取账户数，不备份 ") + API_MySQLite::QSQLDB.lastError().text());
        return Outcome::Sound;
    }
    if (accounts > 0) {
        QString error;
        if (backUp(&error))
            return Outcome::BackedUp;
        log(QStringLiteral("数据库备份失败！ ") + error);
        return Outcome::Sound;
    }
    // No accounts: nothing worth a backup, and no accounts are ever
    // deleted, so while a backup has some this file lost them.
    const QStringList usable = usableBackups();
    if (usable.isEmpty())
        return Outcome::Sound;
    log(QStringLiteral("数据库中没有账户，而备份中有：按损坏处理"));
    return repair(db, usable);
}

bool DatabaseGuard::startUp(API_MySQLite &db, Outcome *outcome)
{
    API_MySQLite::setBusyTimeout(kStartBusyTimeoutMs);
    db.OpenDB();
    bool done = false;
    Outcome checked = Outcome::Locked;
    if (!API_MySQLite::isLocked()) {
        checked = checkAtStartup(db);
        if (checked == Outcome::RestoreFailed) {
            done = true;
        } else if (checked != Outcome::Locked) {
            db.CreatAccountTable();
            done = db.CreateSubjectTable();
        }
    }
    if (outcome)
        *outcome = checked;
    API_MySQLite::setBusyTimeout(API_MySQLite::kBusyTimeoutMs);
    if (!done)
        log(QStringLiteral("数据库被其他程序占用，稍后再试"));
    return done;
}
