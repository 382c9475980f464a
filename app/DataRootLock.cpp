/*
 * Takes an flock on the data root folder or on a file inside it. Both try functions drop the lock
 * already held, open a descriptor and pass it to lockOpened, which either keeps it in m_fd or
 * closes it and records why. An open m_fd is therefore the lock itself.
 */
#include "app/DataRootLock.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

DataRootLock::~DataRootLock()
{
    unlock();
}

bool DataRootLock::tryLock(const QString &dataRoot, Mode mode)
{
    unlock();
    const QString path = QDir(dataRoot).absolutePath();
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process ends.
    return lockOpened(::open(QFile::encodeName(path).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                      path, mode);
}

bool DataRootLock::tryLockFile(const QString &dataRoot, const QString &name, Mode mode)
{
    unlock();
    const QString path = QDir(dataRoot).filePath(name);
    return lockOpened(::open(QFile::encodeName(path).constData(),
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600),
                      path, mode);
}

bool DataRootLock::lockOpened(int fd, const QString &path, Mode mode)
{
    m_busy = false;
    m_error.clear();
    if (fd < 0) {
        m_error = path + QStringLiteral(": ") + reason();
        return false;
    }
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result;
    do {
        // LOCK_NB makes a conflict return at once; a call interrupted by a signal is simply
        // repeated.
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_busy = errno == EWOULDBLOCK;
        m_error = path + QStringLiteral(": ")
                  + (m_busy ? QStringLiteral("locked by another process") : reason());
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
        // Failures other than a conflict end the loop at once. With waitMs 120 it tries at 0, 50,
        // 100 and 150 ms, then gives up.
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
