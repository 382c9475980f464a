#include "app/DataRootLock.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

DataRootLock::~DataRootLock()
{
    unlock();
}

QString DataRootLock::fileName()
{
    return QStringLiteral(".verodesk.lock");
}

bool DataRootLock::tryLock(const QString &dataRoot, Mode mode, const QString &name)
{
    unlock();
    m_busy = false;
    m_error.clear();
    const QByteArray path = QFile::encodeName(QDir(dataRoot).filePath(name));
    // Any user may take the lock: the file is made readable and writable by
    // all, and flock needs only a descriptor, so read access is enough.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0777) != 0666)
            ::fchmod(fd, 0666);
    } else {
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        m_error = QFile::decodeName(path) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_busy = errno == EWOULDBLOCK;
        m_error = QFile::decodeName(path) + QStringLiteral(": ")
                  + (m_busy ? QStringLiteral("held by another process")
                            : QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool DataRootLock::holdWhileRunning(const QString &dataRoot, int waitMs)
{
    constexpr int kStepMs = 50;
    for (int waited = 0;; waited += kStepMs) {
        if (tryLock(dataRoot, Mode::Shared) || !m_busy || waited >= waitMs)
            return isLocked();
        QThread::msleep(kStepMs);
    }
}

void DataRootLock::unlock()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
