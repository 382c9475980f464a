/*
 * Keeps drawn square icons as raw pixel files, one per icon name and size, and gives one back only
 * while the key stored in it equals the caller's. A key comes from themeKey() or fileKey() and
 * goes to find(), and to insert() together with a newly drawn picture. Keys are hashes of paths,
 * times and sizes, so no picture is read to tell whether it has changed. The theme key is held in
 * a process-wide memo without a lock.
 */
#include "app/LauncherIconCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr quint32 kMagic = 0x56444943; // "VDIC"
// Raise this when the order or type of the fields insert() writes changes: find() then turns older
// files down instead of misreading them.
constexpr quint32 kFormatVersion = 1;

// The last theme key and the set-up text it was worked out for. An empty key means that none has
// been worked out yet.
struct ThemeMemo {
    QString setup;
    QByteArray key;
};

ThemeMemo &themeMemo()
{
    static ThemeMemo memo;
    return memo;
}

void addStamp(QCryptographicHash &hash, const QFileInfo &info)
{
    hash.addData(info.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
    hash.addData(QByteArray::number(info.size()));
}

// False where there is no such file.
bool addFileTimes(QCryptographicHash &hash, const QByteArray &path, struct stat *info)
{
    // stat() follows links, so a linked theme is stamped with the times of its target.
    if (::stat(path.constData(), info) != 0)
        return false;
    hash.addData(path);
    // Nanoseconds and the inode tell apart a file replaced within the same second by one of equal
    // size.
    const qint64 stamp[] = {qint64(info->st_mtim.tv_sec), qint64(info->st_mtim.tv_nsec),
                            qint64(info->st_ino), qint64(info->st_size)};
    hash.addData(reinterpret_cast<const char *>(stamp), int(sizeof stamp));
    return true;
}

QList<QByteArray> subfolders(const QByteArray &path)
{
    QList<QByteArray> folders;
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return folders;
    while (const dirent *entry = ::readdir(dir)) {
        // Links and entries of unknown type may lead to folders, so they are kept; the callers'
        // own stat() calls sort out the rest.
        if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        if (entry->d_name[0] != '.')
            folders.append(path + '/' + entry->d_name);
    }
    ::closedir(dir);
    // readdir() promises no order, and the same folders in another order would give another hash.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A folder and the folders below it, to the given depth: adding or removing
// an icon file changes the time of the folder that holds it.
void addFolderTimes(QCryptographicHash &hash, const QByteArray &path, int depth)
{
    struct stat info {};
    // The stamp is added before the depth is looked at, so a folder at depth 0 still counts but is
    // not opened.
    if (!addFileTimes(hash, path, &info) || !S_ISDIR(info.st_mode) || depth == 0)
        return;
    for (const QByteArray &folder : subfolders(path))
        addFolderTimes(hash, folder, depth - 1);
}

// Every theme in a search folder, by its index and its icon cache, which the
// package manager's trigger rewrites when a program's icons are installed or
// removed. A theme without a cache is known by the times of its size and
// kind folders instead.
void addThemeTimes(QCryptographicHash &hash, const QByteArray &folder)
{
    for (const QByteArray &theme : subfolders(folder)) {
        struct stat info {};
        addFileTimes(hash, theme + "/index.theme", &info);
        // Depth 2 reaches, for example, the theme folder, its 48x48 folder and 48x48/apps, where
        // the icon files lie.
        if (!addFileTimes(hash, theme + "/icon-theme.cache", &info))
            addFolderTimes(hash, theme, 2);
    }
}

// The program and the Qt that draw the pictures; the same for the whole run.
QByteArray programStamp()
{
    // Worked out on the first call, which needs the application object for the program's path.
    static const QByteArray stamp = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(qVersion());
        addStamp(hash, QFileInfo(QCoreApplication::applicationFilePath()));
        return hash.result();
    }();
    return stamp;
}

QString fileName(const QString &iconName, int size)
{
    QString name = iconName;
    // An icon name may be a path, and its slashes would name folders that do not exist: "a/b" at
    // size 48 becomes "a_b-48.icon".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return LauncherIconCache::directory() + QLatin1Char('/') + name + QLatin1Char('-')
           + QString::number(size) + QStringLiteral(".icon");
}

} // namespace

QByteArray LauncherIconCache::themeKey()
{
    const QStringList folders = QIcon::themeSearchPaths() + QIcon::fallbackSearchPaths();
    const QString setup = QIcon::themeName() + QLatin1Char('\n') + QIcon::fallbackThemeName()
                          + QLatin1Char('\n') + folders.join(QLatin1Char('\n'));
    ThemeMemo &memo = themeMemo();
    if (memo.setup == setup && !memo.key.isEmpty())
        return memo.key;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(setup.toUtf8());
    hash.addData(programStamp());
    // A search path inside the program's resources is no folder on disk and adds no times here;
    // its name is in the set-up text, and programStamp() stands for its contents.
    for (const QString &folder : folders)
        addThemeTimes(hash, QFile::encodeName(folder));
    memo.setup = setup;
    memo.key = hash.result();
    return memo.key;
}

QByteArray LauncherIconCache::fileKey(const QString &path)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(programStamp());
    addStamp(hash, QFileInfo(path));
    return hash.result();
}

void LauncherIconCache::forgetThemeKey() { themeMemo() = ThemeMemo(); }

QString LauncherIconCache::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/verodesk/launcher-icons");
}

QImage LauncherIconCache::find(const QString &iconName, int size, const QByteArray &key)
{
    QFile file(fileName(iconName, size));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QDataStream in(&file);
    quint32 magic = 0;
    quint32 version = 0;
    QByteArray storedKey;
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;
    QByteArray bits;
    in >> magic >> version >> storedKey >> width >> height >> format >> bits;
    // One status check after all the reads is enough, as a stream that ran short stays in its
    // error state. The format is checked as a number before it is cast to the enum.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kFormatVersion
        || storedKey != key || width != size || height != size
        || format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return QImage();
    QImage image(width, height, QImage::Format(format));
    // The copy below relies on equal lengths: a 48 by 48 picture of 32-bit pixels must bring 48 *
    // 4 * 48 = 9216 bytes.
    if (image.isNull() || bits.size() != image.sizeInBytes())
        return QImage();
    memcpy(image.bits(), bits.constData(), size_t(bits.size()));
    return image;
}

void LauncherIconCache::insert(const QString &iconName, int size, const QByteArray &key,
                               const QImage &image)
{
    // find() accepts only size by size pictures, so another shape would be written and never given
    // back.
    if (image.isNull() || image.width() != size || image.height() != size)
        return;
    if (!QDir().mkpath(directory()))
        return;
    // QSaveFile writes beside the target and replaces it in commit(). Without a commit the earlier
    // file stays, and a reader never meets a half-written one.
    QSaveFile file(fileName(iconName, size));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out << kMagic << kFormatVersion << key << qint32(image.width()) << qint32(image.height())
        << qint32(image.format())
        << QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    if (out.status() == QDataStream::Ok)
        file.commit();
}
