/*
 * Carries text from one process to another through a Unix-domain socket. The receiving side lives
 * in the event loop: a notifier on the listening descriptor starts the accepting, every accepted
 * connection brings a notifier of its own, and its bytes gather until one message is whole; the
 * connection is then dropped before the signal goes out. The sending side is static, uses no
 * member of the server and may hold up its caller in poll() until its deadline. Descriptor, path
 * and notifier of the listening socket are set together at the end of listen() and cleared
 * together by close().
 */
#include "app/LocalMessageServer.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QSocketNotifier>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kListenBacklog = 50;
constexpr int kHeaderBytes = sizeof(quint32);

// Closes the descriptor on every way out of a function.
class ScopedFd
{
public:
    // Takes a negative descriptor too, so that a failed newSocket() can be wrapped first and
    // tested afterwards.
    explicit ScopedFd(int fd) : m_fd(fd) {}
    ~ScopedFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    Q_DISABLE_COPY(ScopedFd)
    int m_fd;
};

// False when the path does not fit sun_path with its terminating zero: a
// silently shortened path would name some other socket.
bool makeAddress(const QByteArray &path, sockaddr_un *address, socklen_t *length)
{
    // With the 108 bytes Linux gives sun_path, 107 bytes of path still fit and 108 do not. A zero
    // inside the path would end the name early.
    if (path.isEmpty() || path.contains('\0') || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The terminating zero is left from the memset; the length counts it, so a 20-byte path gives
    // the offset of sun_path plus 21.
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    *length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()) + 1);
    return true;
}

// Launched programs must not inherit our sockets, and the event loop must
// never block on one.
int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// In the form poll() wants: -1 for a deadline that never comes, 0 for one gone by, and at most
// INT_MAX.
int remainingMs(const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime();
    return left < 0 ? -1 : int(std::min<qint64>(left, INT_MAX));
}

// Waits for events on fd until the deadline; false on time-out or failure.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        // An error or hang-up on the descriptor counts as ready as well; the caller's next call on
        // it tells which.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool connectTo(int fd, const sockaddr_un &address, socklen_t length, const QDeadlineTimer &deadline)
{
    const auto *target = reinterpret_cast<const sockaddr *>(&address);
    for (;;) {
        if (::connect(fd, target, length) == 0)
            return true;
        if (errno == EINPROGRESS || errno == EINTR) {
            // The connection goes on without us; its outcome comes in SO_ERROR.
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
            int error = 0;
            socklen_t size = sizeof error;
            return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        // Anything else, such as a missing socket file or nobody listening, fails at once without
        // using up the deadline.
        if (errno != EAGAIN)
            return false;
        // The server's backlog is full: it is alive but busy, so try again.
        if (deadline.hasExpired())
            return false;
        // poll() on no descriptor is a plain pause: 10 ms, or 4 ms when only 4 are left.
        const int left = remainingMs(deadline);
        ::poll(nullptr, 0, left < 0 ? 10 : std::min(left, 10));
    }
}

} // namespace

// One accepted peer. It owns the descriptor; erasing it from m_connections is what closes the
// socket.
struct LocalMessageServer::Connection
{
    Connection(int descriptor, QObject *owner)
        : fd(descriptor), notifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, owner))
    {
    }
    ~Connection()
    {
        // We may be inside the notifier's own signal, so it goes later; disabled,
        // it no longer watches the descriptor, whose number may be reused at once.
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
    }
    Q_DISABLE_COPY(Connection)

    int fd;
    QSocketNotifier *notifier;
    QByteArray received;
};

LocalMessageServer::LocalMessageServer(QObject *parent) : QObject(parent) {}

LocalMessageServer::~LocalMessageServer()
{
    close();
}

bool LocalMessageServer::listen(const QString &path)
{
    close();
    m_error.clear();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address;
    socklen_t length = 0;
    if (!makeAddress(native, &address, &length)) {
        m_error = QStringLiteral("socket path empty or too long for a Unix-domain socket");
        return false;
    }
    ::unlink(native.constData());

    const int fd = newSocket();
    if (fd < 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        // Read before ::close(), which may overwrite errno.
        m_error = qt_error_string(errno);
        ::close(fd);
        return false;
    }
    if (::listen(fd, kListenBacklog) != 0) {
        m_error = qt_error_string(errno);
        ::close(fd);
        ::unlink(native.constData());
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalMessageServer::acceptConnections);
    return true;
}

void LocalMessageServer::close()
{
    m_connections.clear();
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    // An idle server skips this, so close() removes only a socket file that listen() made.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(QFile::encodeName(m_path).constData());
        m_path.clear();
    }
}

void LocalMessageServer::acceptConnections()
{
    for (;;) {
        // The flags are given again because an accepted socket does not take them over from the
        // listening one.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                qWarning() << "single instance: cannot accept a connection:"
                           << qt_error_string(errno);
            return;
        }
        m_connections.push_back(std::make_unique<Connection>(fd, this));
        Connection *connection = m_connections.back().get();
        // The captured pointer stays good when the vector grows, which moves the unique_ptrs and
        // not the connections.
        connect(connection->notifier, &QSocketNotifier::activated, this,
                [this, connection] { readFrom(connection); });
    }
}

void LocalMessageServer::readFrom(Connection *connection)
{
    char chunk[16384];
    for (;;) {
        const ssize_t count = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest comes later
        // Zero means the peer has closed; bytes it sent earlier are still read first, so a
        // complete message is not lost.
        if (count <= 0) {
            // Gone, or failed, before the message was complete.
            drop(connection);
            return;
        }
        connection->received.append(chunk, int(count));
        if (connection->received.size() < kHeaderBytes)
            continue;
        // For the bytes 00 00 00 05 the length is 5, and the message is whole at 9 bytes.
        const quint32 length = qFromBigEndian<quint32>(connection->received.constData());
        // Tested as soon as the header is in, which keeps the buffer bounded and the int cast
        // below in range.
        if (length > kMaxMessageBytes) {
            drop(connection);
            return;
        }
        if (quint64(connection->received.size()) < quint64(kHeaderBytes) + length)
            continue;
        // Copied out first: drop() destroys the buffer.
        const QString message =
            QString::fromUtf8(connection->received.constData() + kHeaderBytes, int(length));
        drop(connection);
        // Last: a receiver may delete us.
        emit messageReceived(message);
        return;
    }
}

// Destroys the connection, so callers must not touch the pointer afterwards.
void LocalMessageServer::drop(Connection *connection)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [connection](const auto &c) { return c.get() == connection; });
    if (found != m_connections.end())
        m_connections.erase(found);
}

bool LocalMessageServer::send(const QString &path, const QString &message, int timeoutMs)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address;
    socklen_t length = 0;
    if (!makeAddress(native, &address, &length)) {
        qWarning() << "single instance: socket path too long or empty:" << path;
        return false;
    }
    const QByteArray body = message.toUtf8();
    if (quint64(body.size()) > kMaxMessageBytes)
        return false; // the server would cut it off anyway

    // One deadline covers the connecting and all the writing.
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                  : QDeadlineTimer(timeoutMs);
    const ScopedFd fd(newSocket());
    if (fd.get() < 0 || !connectTo(fd.get(), address, length, deadline))
        return false;

    QByteArray bytes(kHeaderBytes, Qt::Uninitialized);
    // The length counts UTF-8 bytes, not characters: "né" announces 3 and sends 7 bytes in all.
    qToBigEndian(quint32(body.size()), bytes.data());
    bytes += body;
    qsizetype written = 0;
    while (written < bytes.size()) {
        // MSG_NOSIGNAL: a peer that went away is an error here, not SIGPIPE.
        const ssize_t count = ::send(fd.get(), bytes.constData() + written,
                                     size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (count > 0) {
            written += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (!waitFor(fd.get(), POLLOUT, deadline))
            return false;
    }
    // The kernel has taken all the bytes; that the server has read them is not implied.
    return true;
}
