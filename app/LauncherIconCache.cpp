/*
 * Keeps drawn launcher icons as files in the user's cache folder, so that a later start reads
 * pixels instead of drawing again. A picture is stored with a key, and find() returns it only
 * while the caller's key is the same. fileKey() covers a single icon file, while themeKey() covers
 * the theme set-up and its folders, which takes a walk through the disk. workOutThemeKeyAhead()
 * therefore starts that walk on a worker thread and remembers it in one static memo. The memo has
 * no lock, so the functions using it must be called from one thread.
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
#include <future>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr quint32 kMagic = 0x56444943; // "VDIC"
// Raise this when the order or meaning of the stored values changes; find() then treats older
// files as missing.
constexpr quint32 kFormatVersion = 1;
// Search path, theme, size or kind, kind or size: the folders that hold icons.
constexpr int kThemeDepth = 3;

struct ThemeMemo {
    // The set-up that key or pending belongs to, compared to notice a change of theme.
    QString setup;
    // Empty until themeKey() has fetched the worker's result.
    QByteArray key;
    std::future<QByteArray> pending; // the key of that set-up, being worked out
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

// A folder and the folders below it, to the given depth: adding or removing
// an icon file changes the time of the folder that holds it. Plain stat() and
// readdir(): QFileInfo and QDir cost more here than the theme lookup saved.
void addFolderTimes(QCryptographicHash &hash, const QByteArray &path, int depth)
{
    struct stat info {};
    // stat() follows links, so a linked theme folder counts as a folder. A missing path adds
    // nothing to the hash.
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    hash.addData(path);
    // Nanoseconds tell apart changes within one second, and the inode a folder replaced by another
    // with the same time.
    const qint64 stamp[] = {qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec),
                            qint64(info.st_ino)};
    hash.addData(reinterpret_cast<const char *>(stamp), int(sizeof stamp));
    // Starting from depth 3, the search path, theme and size folders are listed; the fourth level
    // is only stamped.
    if (depth == 0)
        return;
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return;
    QList<QByteArray> folders;
    while (const dirent *entry = ::readdir(dir)) {
        // Links and entries of unknown type are kept too, since the stat() of the next call
        // decides whether they are folders.
        if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        folders.append(path + '/' + entry->d_name);
    }
    ::closedir(dir);
    // readdir() promises no order, and the hash depends on it; unsorted, unchanged folders could
    // give a new key.
    std::sort(folders.begin(), folders.end());
    for (const QByteArray &folder : folders)
        addFolderTimes(hash, folder, depth - 1);
}

// The program and the Qt that draw the pictures; the same for the whole run.
QByteArray programStamp()
{
    // Worked out at the first call only. It is part of both kinds of key, so a rebuilt program or
    // another Qt version makes the kept pictures miss.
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
    // A slash would point into a subfolder: "a/b" at size 150 becomes "a_b-150.icon".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return LauncherIconCache::directory() + QLatin1Char('/') + name + QLatin1Char('-')
           + QString::number(size) + QStringLiteral(".icon");
}

// The theme's set-up, read on this thread: QIcon's theme state is not to be
// read from another one.
struct ThemeSetup {
    QString names;
    QStringList folders;
};

ThemeSetup themeSetup()
{
    ThemeSetup setup;
    setup.folders = QIcon::themeSearchPaths() + QIcon::fallbackSearchPaths();
    // The newlines keep the parts apart; without them "ab" and "c" would read the same as "a" and
    // "bc".
    setup.names = QIcon::themeName() + QLatin1Char('\n') + QIcon::fallbackThemeName()
                  + QLatin1Char('\n') + QIcon::themeSearchPaths().join(QLatin1Char('\n'))
                  + QLatin1Char('\n') + QIcon::fallbackSearchPaths().join(QLatin1Char('\n'));
    return setup;
}

// Runs on the worker with its own copies of the arguments and never touches the memo.
QByteArray workOutThemeKey(const ThemeSetup &setup, const QByteArray &program)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(setup.names.toUtf8());
    hash.addData(program);
    for (const QString &folder : setup.folders)
        addFolderTimes(hash, QFile::encodeName(folder), kThemeDepth);
    return hash.result();
}

} // namespace

void LauncherIconCache::workOutThemeKeyAhead()
{
    ThemeMemo &memo = themeMemo();
    const ThemeSetup setup = themeSetup();
    // The key for this set-up is already known or being worked out, so repeated calls cost little.
    if (memo.setup == setup.names && (!memo.key.isEmpty() || memo.pending.valid()))
        return;
    // A walk for an earlier set-up is waited for, and its result is dropped.
    if (memo.pending.valid())
        memo.pending.wait();
    memo = ThemeMemo();
    memo.setup = setup.names;
    // The program stamp is taken here, on the calling thread, before the worker starts.
    memo.pending = std::async(std::launch::async, workOutThemeKey, setup, programStamp());
}

QByteArray LauncherIconCache::themeKey()
{
    workOutThemeKeyAhead();
    ThemeMemo &memo = themeMemo();
    // get() waits for the worker and leaves pending invalid, so later calls return the stored key.
    // The folders are not walked again while the set-up stays the same; forgetThemeKey() makes the
    // next call do so.
    if (memo.pending.valid())
        memo.key = memo.pending.get();
    return memo.key;
}

QByteArray LauncherIconCache::fileKey(const QString &path)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(programStamp());
    addStamp(hash, QFileInfo(path));
    return hash.result();
}

void LauncherIconCache::forgetThemeKey()
{
    ThemeMemo &memo = themeMemo();
    if (memo.pending.valid())
        memo.pending.wait();
    memo = ThemeMemo();
}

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
    // The file's contents are checked before use: the size must be the one asked for, which also
    // bounds the memory taken, and the format must be a real one before the cast below.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kFormatVersion
        || storedKey != key || width != size || height != size
        || format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return QImage();
    QImage image(width, height, QImage::Format(format));
    // The copy below writes as many bytes as were stored, so the count must match the image
    // exactly. A picture of 150 by 150 with 4 bytes a pixel needs 90000.
    if (image.isNull() || bits.size() != image.sizeInBytes())
        return QImage();
    memcpy(image.bits(), bits.constData(), size_t(bits.size()));
    return image;
}

void LauncherIconCache::insert(const QString &iconName, int size, const QByteArray &key,
                               const QImage &image)
{
    // find() accepts only square pictures of the size asked for, so others would never be read
    // back.
    if (image.isNull() || image.width() != size || image.height() != size)
        return;
    if (!QDir().mkpath(directory()))
        return;
    // Writes to a temporary file that commit() renames into place. A failed write leaves any
    // earlier picture as it was.
    QSaveFile file(fileName(iconName, size));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    // Same order and types as find() reads; change both together.
    out << kMagic << kFormatVersion << key << qint32(image.width()) << qint32(image.height())
        << qint32(image.format())
        << QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    if (out.status() == QDataStream::Ok)
        file.commit();
}
