/*
 * Gives tests a small tmpfs whose free space they can use up on purpose. The process first moves
 * into a private mount namespace, and the outcome is kept in one shared text; a disk is mounted
 * only while that text is empty. The disk then measures its free space, writes filler files down
 * to a wanted remainder and deletes them on request.
 */
#include "SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace TestSupport
{

namespace
{

QString g_problem = QStringLiteral("not tried");

bool writeProcFile(const char *path, const QByteArray &content)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString errnoText(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

QString enter()
{
    // Both ids are read before unshare, because in a new user namespace they read as the overflow
    // id until the maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWUSER;
    if (::unshare(flags) != 0)
        return errnoText("unshare");
    // An unprivileged process may write gid_map only after setgroups is denied, so this order
    // matters. With uid 1000 the uid line is "0 1000 1": root inside, the same user outside.
    if (uid != 0 && (!writeProcFile("/proc/self/setgroups", "deny") ||
                     !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
                     !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")))
        return QStringLiteral("cannot map the user into the namespace");
    // Nothing mounted here may reach the machine's own mount table.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return errnoText("mount --make-rprivate /");
    return QString();
}

} // namespace

QString enterMountNamespace()
{
    g_problem = enter();
    return g_problem;
}

QString mountNamespaceProblem()
{
    return g_problem;
}

qint64 freeBytes(const QString &folder)
{
    struct statvfs info;
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

SmallDisk::SmallDisk(const QString &folder, qint64 size) : m_folder(folder)
{
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
    m_mounted =
        g_problem.isEmpty() && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                                       MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::leaveFree(qint64 left)
{
    // With 1,000,000 bytes free and left at 900,000, fill is 100,000, written as blocks of 65,536
    // and 34,464 bytes.
    const qint64 fill = freeBytes(m_folder) - left;
    if (fill <= 0)
        return true;
    QFile filler(m_folder + QStringLiteral("/.filler-%1").arg(m_fillers++));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(64 * 1024, 'x');
    for (qint64 written = 0; written < fill;) {
        const qint64 n =
            filler.write(block.constData(), qMin<qint64>(block.size(), fill - written));
        if (n <= 0)
            break; // full: as good as asked
        written += n;
    }
    // Closing flushes QFile's buffer, so the measurement below counts buffered data too.
    filler.close();
    return freeBytes(m_folder) <= left;
}

void SmallDisk::release()
{
    for (int i = 0; i < m_fillers; ++i)
        QFile::remove(m_folder + QStringLiteral("/.filler-%1").arg(i));
    m_fillers = 0;
}

} // namespace TestSupport
