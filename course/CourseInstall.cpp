/*
 * Replaces the live course tree of a data root with one from a tar archive or a folder, and can
 * swap the previous tree back. An install builds the new tree in a staging folder inside the data
 * root, has it checked, syncs it to disk and then puts it in place by renaming, so the live tree
 * is not touched while files are still being copied. The install lock is held throughout and the
 * data root's own lock just around the swap; rollback takes the two in the same order. Failures
 * travel up as false plus a text in error, and become an Outcome in install and rollback.
 */
#include "course/CourseInstall.h"

#include "app/DataRootLock.h"
#include "course/CourseStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CourseInstall {

namespace {

const QString kCourse = QStringLiteral("course");
// Used both to create a staging folder and to find leftovers, so no folder worth keeping in the
// data root may start with it.
const QString kStagingPrefix = QStringLiteral(".course.install-");
// Serialises installs of one data root; the data root's own lock is taken
// only around the swap, so a home screen starting meanwhile barely waits.
const QString kInstallLock = QStringLiteral(".verodesk-install.lock");

// Callers take constData() of the returned temporary inside the same expression; the pointer would
// dangle if it were stored for a later statement.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Reads errno, so it has to run before any other call that may change it, which is why error texts
// are built before the descriptor is closed.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Works for folders as well as files, since a folder can be opened read-only. Syncing a folder is
// what makes the names created or renamed in it last through a power cut.
bool syncPath(const QString &path, QString &error)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = path + QStringLiteral(": cannot be synced: ") + systemError();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// A new file holding bytes, synced; never through an existing name.
bool writeNew(const QString &path, const QByteArray &bytes, mode_t mode, QString &error)
{
    // O_EXCL makes an existing name an error, so an archive that lists the same file twice fails
    // at the second one instead of overwriting the first.
    const int fd = ::open(native(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0) {
        error = path + QStringLiteral(": ") + systemError();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal arriving before anything was written is no failure; the same range is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = path + QStringLiteral(": ") + systemError();
            ::close(fd);
            return false;
        }
        // write may take fewer bytes than asked. With 10000 bytes and a first write of 4096, the
        // next round starts at offset 4096 and asks for 5904.
        done += n;
    }
    // umask may have narrowed it; the pack's own bits count.
    const bool ok = ::fchmod(fd, mode & 0777) == 0 && ::fsync(fd) == 0;
    if (!ok)
        error = path + QStringLiteral(": ") + systemError();
    ::close(fd);
    return ok;
}

// Files were synced when written, so the folders that hold their names remain; root comes last
// because the iterator does not return it.
bool syncFolders(const QString &root, QString &error)
{
    QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (!syncPath(it.next(), error))
            return false;
    }
    return syncPath(root, error);
}

// Follows links, so a link to a file yields the mode of the file whose bytes are copied. Falls
// back to 0755 when the entry cannot be examined.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(0755);
}

// Copies the course folder from into the new folder to, regular files
// only (the check refused the rest), each file synced.
bool copyTree(const QString &from, const QString &to, QString &error)
{
    // unsafeEntry and readInside compare against a canonical root, so links in from itself are
    // resolved once here.
    const QString root = QFileInfo(from).canonicalFilePath();
    if (::mkdir(native(to).constData(), 0700) != 0) {
        error = to + QStringLiteral(": ") + systemError();
        return false;
    }
    // Hidden and System bring dot files, broken links and special files into the walk, so that
    // unsafeEntry sees them and the copy stops instead of silently leaving them out.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString temp = QDir(from).absoluteFilePath(QStringLiteral(".temp"));
    QStringList folders;
    while (it.hasNext()) {
        const QString path = it.next();
        // The slash keeps the ".temp" folder itself in the copy; just its contents are skipped.
        // The prefix matches only if from is absolute, as the iterator's paths begin with from.
        if (path.startsWith(temp + QLatin1Char('/')))
            continue; // deciphered copies of a tree that was in use
        const QString why = CourseCheck::unsafeEntry(root, path);
        if (!why.isEmpty()) {
            error = path + QStringLiteral(": ") + why;
            return false;
        }
        // from must have no trailing slash: with from "/a/course", the path "/a/course/en/x" gives
        // "/en/x", which is appended to to.
        const QString out = to + path.mid(from.size());
        if (it.fileInfo().isDir()) {
            if (::mkdir(native(out).constData(), 0700) != 0) {
                error = out + QStringLiteral(": ") + systemError();
                return false;
            }
            // Folders start as 0700 and get their real modes after the loop; a read-only folder
            // would otherwise refuse the files still to be written into it.
            folders.append(path);
            continue;
        }
        QByteArray bytes;
        if (!CourseCheck::readInside(root, path, bytes, error)
            || !writeNew(out, bytes, modeOf(path), error))
            return false;
    }
    for (const QString &folder : qAsConst(folders))
        ::chmod(native(to + folder.mid(from.size())).constData(), modeOf(folder));
    ::chmod(native(to).constData(), modeOf(from));
    return true;
}

// The course folder inside an unpacked archive: its "course" folder, else
// the one folder it holds when that is no language tree, else itself.
QString unpackedCourse(const QString &unpacked)
{
    if (QFileInfo(unpacked + QStringLiteral("/course")).isDir())
        return unpacked + QStringLiteral("/course");
    // Hidden entries count too. An archive holding just "pack" gives "pack", one holding just "en"
    // gives the unpacked folder itself, and so does one holding "pack" beside a dot file.
    const QStringList inside =
        QDir(unpacked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (inside.size() == 1 && !CourseStore::languages().contains(inside.first())
        && QFileInfo(unpacked + QLatin1Char('/') + inside.first()).isDir())
        return unpacked + QLatin1Char('/') + inside.first();
    return unpacked;
}

// The new tree's ".temp/" as the live one's: learners write there.
void matchTempFolder(const QString &liveCourse, const QString &newCourse)
{
    const QString temp = newCourse + QStringLiteral("/.temp");
    QDir().mkpath(temp);
    struct stat st;
    if (::stat(native(liveCourse + QStringLiteral("/.temp")).constData(), &st) != 0)
        return;
    // Only root can give it away; anyone else keeps it as their own.
    if (::geteuid() == 0 && ::chown(native(temp).constData(), st.st_uid, st.st_gid) != 0) {
    }
    ::chmod(native(temp).constData(), st.st_mode & 07777);
}

// Atomically exchanges two paths of one file system.
bool exchange(const QString &a, const QString &b)
{
    // Both paths must exist. Any failure returns false without a text, and the callers then fall
    // back to plain renames.
    return ::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(),
                       RENAME_EXCHANGE)
           == 0;
}

bool rename(const QString &from, const QString &to, QString &error)
{
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    // error is written on failure alone, so a later successful rename leaves an earlier message in
    // place.
    error = from + QStringLiteral(" -> ") + to + QStringLiteral(": ") + systemError();
    return false;
}

// Leftovers of installs that were killed (the own staging folder goes by
// itself).
void removeStaging(const QString &dataRoot, const QString &own)
{
    // Run this with the install lock held; otherwise a matching folder could belong to an install
    // still at work.
    const QStringList names = QDir(dataRoot).entryList({kStagingPrefix + QLatin1Char('*')},
                                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = dataRoot + QLatin1Char('/') + name;
        if (path != own)
            QDir(path).removeRecursively();
    }
}

QString busyMessage(const QString &dataRoot)
{
    return dataRoot + QStringLiteral(": a home screen is running on this data root; close it "
                                     "(every user's) and try again");
}

// On failure busy tells the caller which outcome to report: true for a lock held elsewhere, false
// for any other error. On success the caller's lock object holds the lock, so its lifetime decides
// how long the data root stays locked.
bool lockForSwap(const QString &dataRoot, DataRootLock &lock, QString &error, bool &busy)
{
    busy = false;
    if (lock.tryLock(dataRoot, DataRootLock::Mode::Exclusive))
        return true;
    busy = lock.busy();
    error = busy ? busyMessage(dataRoot) : lock.errorString();
    return false;
}

bool lockInstalls(const QString &dataRoot, DataRootLock &lock, QString &error)
{
    if (lock.tryLockFile(dataRoot, kInstallLock, DataRootLock::Mode::Exclusive))
        return true;
    error = lock.busy() ? dataRoot + QStringLiteral(": another install is running")
                        : lock.errorString();
    return false;
}

} // namespace

QString previousName()
{
    return QStringLiteral("course.previous");
}

Outcome install(const QString &pack, const QString &dataRoot, char key,
                CourseCheck::Result &report, QString &error)
{
    report = CourseCheck::Result();
    const QString root = QDir(dataRoot).absolutePath();
    if (!QFileInfo(root).isDir()) {
        error = dataRoot + QStringLiteral(": no such folder");
        return Outcome::Failed;
    }
    DataRootLock installs;
    if (!lockInstalls(root, installs, error))
        return Outcome::Failed;
    // Refused at once while a home screen runs, before anything is copied.
    {
        // The probe ends with this block, so the lock is not kept during the copy; it has to be
        // taken again before the swap, as a home screen may have started since.
        DataRootLock probe;
        bool busy = false;
        if (!lockForSwap(root, probe, error, busy))
            return busy ? Outcome::Busy : Outcome::Failed;
    }
    const QString live = root + QLatin1Char('/') + kCourse;
    const QString previous = root + QLatin1Char('/') + previousName();
    // Lies inside the data root so that the later renames stay on one file system. The destructor
    // deletes it on every return path, along with whatever was moved into it.
    QTemporaryDir staging(root + QLatin1Char('/') + kStagingPrefix + QStringLiteral("XXXXXX"));
    if (!staging.isValid()) {
        error = root + QStringLiteral(": ") + staging.errorString();
        return Outcome::Failed;
    }
    QString fresh;
    const QFileInfo packInfo(pack);
    // An archive has to be unpacked before it can be checked, while a folder is checked first, so
    // that a refused one is never copied.
    if (packInfo.isFile()) {
        const QString unpacked = staging.path() + QStringLiteral("/unpacked");
        if (!QDir().mkpath(unpacked) || !extractTar(pack, unpacked, error))
            return Outcome::Failed;
        fresh = unpackedCourse(unpacked);
        report = CourseCheck::check(fresh, CourseCheck::Layout::Installed, key);
    } else {
        report = CourseCheck::check(pack, CourseCheck::Layout::Installed, key);
        if (!report.readable) {
            error = pack + QStringLiteral(": cannot be read");
            return Outcome::Failed;
        }
        if (report.errors() > 0)
            return Outcome::Refused;
        fresh = staging.path() + QStringLiteral("/tree");
        // The copy tests each entry again, which covers a folder that changed after the check.
        if (!copyTree(QDir(CourseCheck::courseFolder(pack)).absolutePath(), fresh, error))
            return Outcome::Failed;
    }
    if (!report.readable) {
        error = pack + QStringLiteral(": cannot be read");
        return Outcome::Failed;
    }
    // Warnings do not stop an install; the caller finds them in report.
    if (report.errors() > 0)
        return Outcome::Refused;
    // Must come before the sync and the swap, so that the new tree already has a usable ".temp"
    // when it goes live.
    matchTempFolder(live, fresh);
    if (!syncFolders(fresh, error))
        return Outcome::Failed;

    DataRootLock swap;
    bool busy = false;
    if (!lockForSwap(root, swap, error, busy))
        return busy ? Outcome::Busy : Outcome::Failed;
    // The tree before the previous one goes with the staging folder, once
    // the new tree is in place.
    const QString discarded = staging.path() + QStringLiteral("/discarded");
    // A folder cannot be renamed over one that has contents, so an existing previous tree is moved
    // out of the way first.
    auto keepAsPrevious = [&](const QString &old) {
        return (!QFileInfo(previous).isDir() || rename(previous, discarded, error))
               && rename(old, previous, error);
    };
    // On a first install there is no old tree to keep, and a previous tree that happens to exist
    // stays as it is.
    if (!QFileInfo::exists(live)) {
        if (!rename(fresh, live, error))
            return Outcome::Failed;
    } else if (exchange(fresh, live)) {
        // fresh now names the old tree.
        if (!keepAsPrevious(fresh))
            return Outcome::Failed;
    } else {
        // No exchange on this file system: two renames, a moment without a tree.
        const QString old = staging.path() + QStringLiteral("/old");
        if (!rename(live, old, error))
            return Outcome::Failed;
        if (!rename(fresh, live, error)) {
            // Puts the old tree back. If that works, error still tells why the new tree could not
            // be moved in.
            rename(old, live, error);
            return Outcome::Failed;
        }
        if (!keepAsPrevious(old))
            return Outcome::Failed;
    }
    // The renames changed entries of the data root itself, which syncFolders did not cover.
    if (!syncPath(root, error))
        return Outcome::Failed;
    swap.unlock();
    // What killed installs left; only now, so that it does not delay the swap.
    removeStaging(root, staging.path());
    return Outcome::Done;
}

// The live and previous trees trade places, so a second rollback undoes the first. With no live
// tree the previous one is simply moved in, and none is left to go back to.
Outcome rollback(const QString &dataRoot, QString &error)
{
    const QString root = QDir(dataRoot).absolutePath();
    const QString live = root + QLatin1Char('/') + kCourse;
    const QString previous = root + QLatin1Char('/') + previousName();
    if (!QFileInfo(previous).isDir()) {
        error = previous + QStringLiteral(": no previous course tree to go back to");
        return Outcome::Failed;
    }
    DataRootLock installs;
    if (!lockInstalls(root, installs, error))
        return Outcome::Failed;
    DataRootLock swap;
    bool busy = false;
    if (!lockForSwap(root, swap, error, busy))
        return busy ? Outcome::Busy : Outcome::Failed;
    if (!QFileInfo::exists(live)) {
        if (!rename(previous, live, error))
            return Outcome::Failed;
    } else if (!exchange(previous, live)) {
        // Not a staging name: an install must never clear it away.
        const QString aside = root + QStringLiteral("/course.rollback");
        // Three renames do the exchange by way of a third name; each runs only if the one before
        // it succeeded.
        if (!rename(live, aside, error) || !rename(previous, live, error)
            || !rename(aside, previous, error))
            return Outcome::Failed;
    }
    return syncPath(root, error) ? Outcome::Done : Outcome::Failed;
}

namespace {

constexpr int kBlock = 512;

// Skips leading blanks and NULs and stops at the first character that is no octal digit: "0000644"
// followed by a NUL gives 420, which is mode 0644. An empty field gives 0.
qint64 octal(const char *field, int size)
{
    qint64 value = 0;
    int i = 0;
    while (i < size && (field[i] == ' ' || field[i] == '\0'))
        ++i;
    for (; i < size && field[i] >= '0' && field[i] <= '7'; ++i)
        value = value * 8 + (field[i] - '0');
    return value;
}

// A tar field filled to its last byte has no terminating NUL, so the length is bounded by size.
QByteArray cString(const char *field, int size)
{
    return QByteArray(field, int(qstrnlen(field, uint(size))));
}

// The sum is taken as if the checksum field held eight spaces, with bytes unsigned. A block of
// zeros would therefore sum to 256 against a stored 0, which is why extractTar tests for the end
// block first.
bool checksumOk(const char *header)
{
    qint64 sum = 0;
    for (int i = 0; i < kBlock; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : quint8(header[i]);
    return sum == octal(header + 148, 8);
}

// The member's path below the archive root, or empty when it would leave it.
QString memberPath(const QByteArray &name)
{
    // "./course//a" becomes "course/a". Any ".." part is refused, even where the path as a whole
    // would stay inside.
    const QStringList parts = QString::fromUtf8(name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return QString();
        kept.append(part);
    }
    return name.startsWith('/') ? QString() : kept.join(QLatin1Char('/'));
}

// "path" of a pax extended header.
QByteArray paxPath(const QByteArray &records)
{
    int at = 0;
    while (at < records.size()) {
        const int space = records.indexOf(' ', at);
        if (space < 0)
            break;
        // A record is "LENGTH key=value" plus a newline, and the length counts itself. For "16
        // path=a/b.txt" and its newline, space is 2 and the record is the 12 characters from
        // offset 3, without the newline.
        const int length = records.mid(at, space - at).toInt();
        if (length <= 0 || at + length > records.size())
            break;
        const QByteArray record = records.mid(space + 1, at + length - space - 2);
        if (record.startsWith("path="))
            return record.mid(5);
        at += length;
    }
    return QByteArray();
}

} // namespace

// Reads the archive front to back, one member at a time and each wholly in memory. A failure
// leaves what was already unpacked in target, so the caller has to discard that folder.
bool extractTar(const QString &archive, const QString &target, QString &error)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) {
        error = archive + QStringLiteral(": ") + file.errorString();
        return false;
    }
    auto fail = [&](const QString &why) {
        error = archive + QStringLiteral(": ") + why;
        return false;
    };
    // A long name arrives in a member of its own ahead of the one it belongs to; it is used for
    // that next file or folder and then cleared.
    QByteArray longName;
    QStringList folders;
    while (true) {
        const QByteArray header = file.read(kBlock);
        // Also reached when the archive stops without a block of zeros, so a file cut off exactly
        // between two members is still refused.
        if (header.size() < kBlock)
            return fail(QStringLiteral("ends inside a member"));
        if (header.count('\0') == kBlock)
            break; // the end blocks
        if (!checksumOk(header.constData()))
            return fail(QStringLiteral("is not a tar archive (bad header checksum)"));
        const char type = header.at(156);
        const qint64 size = octal(header.constData() + 124, 12);
        if (size < 0 || size > CourseCheck::kFileSizeLimit)
            return fail(QStringLiteral("a member is larger than %1 MiB")
                            .arg(CourseCheck::kFileSizeLimit / (1024 * 1024)));
        // Member data fills whole blocks: 1000 bytes take 1024, 512 take 512 and 0 take none.
        // Reading the padded size leaves the file at the next header.
        const qint64 padded = (size + kBlock - 1) / kBlock * kBlock;
        if (type == 'L' || type == 'x' || type == 'g') {
            const QByteArray data = file.read(padded).left(int(size));
            if (data.size() < int(size))
                return fail(QStringLiteral("ends inside a member"));
            if (type == 'L')
                longName = cString(data.constData(), data.size());
            else if (type == 'x')
                longName = paxPath(data);
            continue;
        }
        QByteArray name = longName;
        longName.clear();
        if (name.isEmpty()) {
            const QByteArray prefix = cString(header.constData() + 345, 155);
            name = cString(header.constData(), 100);
            if (header.mid(257, 5) == "ustar" && !prefix.isEmpty())
                name = prefix + '/' + name;
        }
        const QString relative = memberPath(name);
        const QString shown = QString::fromUtf8(name);
        // An empty path is accepted just for a folder entry naming the archive root. "./" passes
        // because "./" with "/x" added reduces to "x", while "../" and "/" still give an empty
        // path and are refused.
        if (relative.isEmpty() && !(type == '5' && memberPath(name + "/x") == QLatin1String("x")))
            return fail(shown + QStringLiteral(": leaves the archive's folder"));
        const QString out = relative.isEmpty() ? target : target + QLatin1Char('/') + relative;
        const mode_t mode = mode_t(octal(header.constData() + 100, 8)) & 0777;
        if (type == '5') {
            if (!QDir().mkpath(out))
                return fail(out + QStringLiteral(": cannot create the folder"));
            // Path and decimal mode are stored as neighbours in one list, which the loop at the
            // end reads in steps of two.
            folders.append(out);
            folders.append(QString::number(mode));
            continue;
        }
        // Links are refused along with devices and FIFOs, so no member can be written through a
        // link that an earlier one created. A NUL type is the old way to mark a regular file.
        if (type != '0' && type != '\0')
            return fail(shown + QStringLiteral(": not a regular file or folder (type %1)")
                                    .arg(QLatin1Char(type)));
        const QByteArray data = file.read(padded).left(int(size));
        if (data.size() < int(size))
            return fail(QStringLiteral("ends inside a member"));
        if (!QDir().mkpath(QFileInfo(out).absolutePath()) || !writeNew(out, data, mode, error))
            return false;
    }
    // Modes wait until all members are written, since a read-only folder would block its own
    // files. The owner's bits are added so that the tree can still be checked, moved and deleted:
    // 0555 becomes 0755.
    for (int i = 0; i + 1 < folders.size(); i += 2)
        ::chmod(native(folders.at(i)).constData(), mode_t(folders.at(i + 1).toUInt()) | 0700);
    return true;
}

} // namespace CourseInstall
