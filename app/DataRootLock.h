#pragma once

#include <QString>

// An advisory lock (flock) on the data root folder itself. A running home
// screen holds it shared for its whole life; the course tool's install takes
// it exclusive for the moment it swaps the course tree, and so refuses while
// any home screen runs on that data root, whichever user started it: every
// user who can read the folder can lock it, and nothing has to be created.
// The lock goes with the process, also when it is killed.
class DataRootLock
{
public:
    enum class Mode { Shared, Exclusive };

    DataRootLock() = default;
    ~DataRootLock();
    DataRootLock(const DataRootLock &) = delete;
    DataRootLock &operator=(const DataRootLock &) = delete;

    // Takes the lock without waiting; false when another process holds it
    // the other way (busy() is then true) or the folder cannot be opened.
    bool tryLock(const QString &dataRoot, Mode mode);
    // The same on the file name inside the data root, made when missing
    // (another lock, for those who may write there).
    bool tryLockFile(const QString &dataRoot, const QString &name, Mode mode);
    // Shared, for the home screen: waits up to waitMs while an install
    // swaps the tree (a matter of milliseconds), then goes on without it.
    bool holdWhileRunning(const QString &dataRoot, int waitMs = 5000);
    void unlock();

    bool isLocked() const { return m_fd >= 0; }
    bool busy() const { return m_busy; }
    QString errorString() const { return m_error; }

private:
    bool lockOpened(int fd, const QString &path, Mode mode);

    int m_fd = -1;
    bool m_busy = false;
    QString m_error;
};
