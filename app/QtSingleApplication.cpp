/*
 * Finds out during construction whether another process of the same user and identifier is
 * running, and carries text from later processes to the first. claim() takes a lock file under a
 * short-lived guard; the winner listens on a socket beside it, while a loser sets m_running and
 * may then call sendMessage(). Where there is no private folder or the lock file cannot be made,
 * the program runs on without holding the lock or listening.
 */
#include "app/QtSingleApplication.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The longest wait for another start to finish its check; after that this start goes on without
// the guard.
constexpr int kGuardWaitMs = 5000;

QString userKey(const QString &identifier)
{
    // The result is one file name without separators: "My App/2" for user 1000 becomes
    // "My_App_2-1000".
    QString safe = identifier;
    for (QChar &c : safe) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return safe + QLatin1Char('-') + QString::number(::getuid());
}

// A socket address holds only so many bytes; a shortened path would name
// some other socket.
bool fitsSocketAddress(const QString &path)
{
    // Counted in encoded bytes, not characters, and strictly less because the ending zero needs
    // room too: with Linux's 108 bytes the longest path is 107.
    if (size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path))
        return true;
    qWarning() << "single instance: socket path too long" << path;
    return false;
}

bool isPrivateDirectory(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // No right may be given to group or others: mode 0700 passes, while 0750 leaves 050 and fails.
    // lstat() does not follow a link, so a link to a folder fails as well.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// Serialises the check of concurrent starts: the lock file's stale detection
// and the socket set-up then never interleave. flock is dropped by the kernel
// when a process dies, so this guard cannot go stale itself.
class StartGuard
{
public:
    explicit StartGuard(const QString &path)
    {
        // The lock belongs to the open file, so a child program inheriting the descriptor could
        // hold it on; O_CLOEXEC prevents that.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        const QDeadlineTimer deadline(kGuardWaitMs);
        // flock() has no time limit of its own, hence the non-blocking tries with short sleeps
        // between them.
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                qWarning() << "single instance: start guard not taken" << path;
                break;
            }
            QThread::msleep(2);
        }
    }
    ~StartGuard()
    {
        // Closing gives up the lock. The file stays, since after a removal two starts could each
        // lock a different file of the same name.
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    Q_DISABLE_COPY(StartGuard)
    int m_fd = -1;
};

} // namespace

QtSingleApplication::QtSingleApplication(const QString &identifier, int &argc, char **argv)
    : QApplication(argc, argv),
      m_identifier(identifier),
      m_lockPath(lockPath(identifier)),
      m_socketPath(socketPath(identifier))
{
    // Messages are read on the event loop, so a slot connected to messageReceived() after
    // construction but before exec() misses none.
    claim();
}

QtSingleApplication::~QtSingleApplication()
{
    // Takes the socket file with it.
    if (m_server)
        m_server->close();
}

QString QtSingleApplication::runtimeDirectory()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivateDirectory(xdg))
        return QDir::cleanPath(xdg);

    // The result of mkdir() is not looked at: it fails when the folder is already there, and the
    // check after it decides in either case.
    const QString own = QDir::tempPath() + QStringLiteral("/qtsingleapp-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // Someone else's folder of that name must not decide whether we run.
    return isPrivateDirectory(own) ? own : QString();
}

QString QtSingleApplication::lockPath(const QString &identifier)
{
    const QString dir = runtimeDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + userKey(identifier) + QStringLiteral(".lock");
}

QString QtSingleApplication::socketPath(const QString &identifier)
{
    const QString dir = runtimeDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + userKey(identifier) + QStringLiteral(".socket");
}

QString QtSingleApplication::guardPath(const QString &identifier)
{
    const QString dir = runtimeDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + userKey(identifier) + QStringLiteral(".guard");
}

void QtSingleApplication::claim()
{
    if (m_lockPath.isEmpty()) {
        qWarning() << "single instance: no private runtime directory; not checking";
        return;
    }
    // Held until claim() returns, so the winner has finished setting up its socket before the next
    // start, waiting on the guard, tries the lock.
    const StartGuard guard(guardPath(m_identifier));

    m_lock.reset(new QLockFile(m_lockPath));
    // Only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return;
    }
    // Only this error means that another process holds the lock. Others, such as a missing
    // permission, leave m_running false and the program starts as usual.
    if (m_lock->error() == QLockFile::LockFailedError) {
        m_running = true;
        return;
    }
    qWarning() << "single instance: cannot create" << m_lockPath << m_lock->error();
}

void QtSingleApplication::listen()
{
    m_server = new QLocalServer(this);
    const bool fits = fitsSocketAddress(m_socketPath);
    // We own the lock, so a socket file left here belongs to a dead instance.
    if (fits)
        QLocalServer::removeServer(m_socketPath);
    // The access option takes effect when the socket is made, so it must come before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // After a failure here the lock is still held: later starts see a running instance but cannot
    // send to it.
    if (!fits || !m_server->listen(m_socketPath)) {
        qWarning() << "single instance: cannot listen on" << m_socketPath << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
            // Bytes may have arrived before readyRead was connected, and no further signal need
            // come for them.
            readMessage(socket);
        }
    });
}

void QtSingleApplication::readMessage(QLocalSocket *socket)
{
    // Called again as bytes come in; nothing is taken from the socket until the message is whole.
    if (socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    quint32 length = 0;
    // peek() leaves the length in place for the next call. A text of 6 bytes needs 4 + 6 = 10;
    // with 7 there, the call returns and starts over later.
    socket->peek(reinterpret_cast<char *>(&length), sizeof length);
    length = qFromBigEndian(length);
    // Refused on the length alone, before waiting for the text to pile up in memory.
    if (length > kMaxMessageBytes) {
        qWarning() << "single instance: message too long, dropped" << length;
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(sizeof length + length))
        return;
    socket->skip(sizeof length);
    const QString message = QString::fromUtf8(socket->read(length));
    socket->disconnectFromServer();
    emit messageReceived(message);
}

bool QtSingleApplication::sendMessage(const QString &message, int timeoutMs)
{
    if (!m_running || !fitsSocketAddress(m_socketPath))
        return false;
    const QByteArray text = message.toUtf8();
    if (quint32(text.size()) > kMaxMessageBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // The limit applies to each wait, not to the whole call: with 1000 ms, connecting and every
    // later write may each take that long.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // An empty text is sent as four zero bytes and arrives as an empty message.
    const quint32 length = qToBigEndian(quint32(text.size()));
    socket.write(reinterpret_cast<const char *>(&length), sizeof length);
    socket.write(text);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    // True means that the bytes were handed to the socket, not that the other side has read them.
    return true;
}
