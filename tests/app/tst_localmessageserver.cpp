/*
 * Exercises LocalMessageServer over Unix stream sockets from both sides: a raw client writes
 * frames piece by piece and checks what the server reports and when it hangs up, while a threaded
 * listener records the bytes that send puts on the wire. The server reads from the event loop of
 * the test's own thread, so these tests write first and then wait on a signal spy. send blocks
 * that thread instead, so its counterpart runs on another one and has to be finished before its
 * results are read. The remaining tests look at the socket file and at the descriptor flags of the
 * process.
 */
#include "TestSupport.h"
#include "app/LocalMessageServer.h"

#include <QFile>
#include <QMap>
#include <QSignalSpy>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

// The server runs in this process; its clients and peers are raw sockets that
// speak the wire format themselves, so the format is checked, not assumed.
namespace {

// A ceiling for waits that end as soon as their event comes, so a slow machine still passes and a
// passing run does not spend it.
constexpr int kPatienceMs = 20000;

// The frame a client sends: the length in network order, written out byte by byte.
QByteArray frame(quint32 length, const QByteArray &body = QByteArray())
{
    // The length is a parameter of its own, not taken from body, so a test can announce more than
    // it sends.
    QByteArray bytes;
    // The cast keeps the low eight bits of each shift: 15 becomes 00 00 00 0f and 0x00100000
    // becomes 00 10 00 00, whatever the byte order of the machine.
    for (int shift : {24, 16, 8, 0})
        bytes.append(char(length >> shift));
    return bytes + body;
}

QByteArray frame(const QString &message)
{
    // The prefix counts UTF-8 bytes, not characters, so the text is encoded before it is measured.
    const QByteArray body = message.toUtf8();
    return frame(quint32(body.size()), body);
}

// Returns false, with address untouched, when the encoded path does not fit.
bool makeAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray native = QFile::encodeName(path);
    // Equality is refused too, because one byte must stay for the terminating zero: with the 108
    // bytes of sun_path on Linux, 107 is the longest path. The memset below supplies that zero.
    if (size_t(native.size()) >= sizeof address->sun_path)
        return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// A listening socket at path that is not a LocalMessageServer.
int rawListener(const QString &path)
{
    sockaddr_un address;
    if (!makeAddress(path, &address))
        return -1;
    // A failed socket call needs no check of its own: bind on -1 fails as well and ends in the
    // same -1.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind creates the file at path and fails if something is already there. Closing the
    // descriptor later does not remove the file, which leave depends on for its dead socket.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // send may take only part of the bytes, so the loop continues from what was written.
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the
        // whole test program.
        const ssize_t count =
            ::send(fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

// Socket descriptors of this process, with their descriptor and status flags.
struct SocketFlags {
    bool closeOnExec;
    bool nonBlocking;
};
// Callers compare two snapshots, or subtract the descriptors they know, to find the sockets that
// the code under test has opened.
QMap<int, SocketFlags> openSockets()
{
    QMap<int, SocketFlags> sockets;
    // Probes descriptor numbers 0 to 1023. fstat fails on a number that is not open, so gaps are
    // skipped.
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode))
            sockets.insert(fd, {(::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0,
                                (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0});
    }
    return sockets;
}

// A blocking client of the server under test.
class Client
{
public:
    Client() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    // The writer is joined before the descriptor is closed, since it may still be writing to it;
    // destroying a thread that is still joinable would also end the program.
    ~Client()
    {
        finishWriting();
        ::close(m_fd);
    }
    int fd() const { return m_fd; }

    // Connecting succeeds once the connection is in the listener's queue, so it does not need the
    // server's event loop to run first.
    bool connectTo(const QString &path)
    {
        sockaddr_un address;
        return makeAddress(path, &address)
            && ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    // For pieces that fit the socket's buffer.
    bool write(const QByteArray &bytes) { return writeAll(m_fd, bytes); }
    // For more than that: another thread writes while the server's event loop reads.
    void writeInBackground(const QByteArray &bytes)
    {
        // bytes is captured by value, so the caller may pass a temporary that is gone before the
        // thread has written it.
        m_writer = std::thread([this, bytes] { m_written = writeAll(m_fd, bytes); });
    }
    // Gives the result of the background write, and false if none was started. A second call finds
    // nothing to join, which lets the destructor call it again.
    bool finishWriting()
    {
        if (m_writer.joinable())
            m_writer.join();
        return m_written;
    }
    // Whether the server has closed its end; does not wait.
    bool closedByServer() const
    {
        char byte;
        // Zero is an orderly close, and ECONNRESET is a close with bytes the server left unread.
        // With the connection open and idle, recv fails with EAGAIN, which counts as not closed.
        // MSG_PEEK leaves a waiting byte in place.
        const ssize_t count = ::recv(m_fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return count == 0 || (count < 0 && errno == ECONNRESET);
    }

private:
    int m_fd;
    std::thread m_writer;
    std::atomic<bool> m_written{false};
};

// The other end of LocalMessageServer::send: a listener served by its own
// thread, since send blocks the test's thread.
class Peer
{
public:
    // CloseAtOnce accepts the connection and closes it without reading a byte.
    enum Behaviour { ReadAll, CloseAtOnce };

    // The socket is already listening when the constructor returns, so a send that follows can
    // connect before the thread has run.
    Peer(const QString &path, Behaviour behaviour) : m_listener(rawListener(path))
    {
        if (m_listener < 0 || ::pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        // Started in the body, not in the initializer list: serve uses members declared after
        // m_thread, and they are ready only by now.
        m_thread = std::thread([this, behaviour] { serve(behaviour); });
    }
    ~Peer()
    {
        finish();
        ::close(m_listener);
    }
    bool isValid() const { return m_listener >= 0; }
    int listener() const { return m_listener; }

    // Ends the wait for a connection that never came, and the thread.
    void finish()
    {
        // Makes a second call do nothing, as when a test has called finish and the destructor
        // follows.
        if (!m_thread.joinable())
            return;
        ::close(m_stop[1]);
        // Waits for the reading to end as well. The accessors below read plain members that the
        // thread writes, so their values are settled only after this join.
        m_thread.join();
        ::close(m_stop[0]);
    }
    QByteArray received() const { return m_received; }
    // The number of a descriptor that serve has closed by the time finish returns; it serves as a
    // key into socketsAtAccept, not for I/O.
    int accepted() const { return m_accepted; }
    QMap<int, SocketFlags> socketsAtAccept() const { return m_socketsAtAccept; }

private:
    void serve(Behaviour behaviour)
    {
        pollfd waiting[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        // Closing the write end of the pipe wakes this poll. Only the listener's events are tested
        // afterwards, so a connection already queued is still served when finish is called right
        // after send.
        if (::poll(waiting, 2, kPatienceMs) <= 0 || !(waiting[0].revents & POLLIN))
            return;
        m_accepted = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_accepted < 0)
            return;
        // Taken before any byte is read, while a sender with more data than the buffers hold is
        // still connected.
        m_socketsAtAccept = openSockets();
        char chunk[65536];
        while (behaviour == ReadAll) {
            pollfd readable{m_accepted, POLLIN, 0};
            if (::poll(&readable, 1, kPatienceMs) <= 0)
                break;
            // Zero means the sender has closed its end. That, an error or a silent sender ends the
            // loop; the stop pipe is not watched here, so finish does not cut a message short.
            const ssize_t count = ::recv(m_accepted, chunk, sizeof chunk, 0);
            if (count <= 0)
                break;
            m_received.append(chunk, int(count));
        }
        ::close(m_accepted);
    }

    int m_listener;
    int m_stop[2] = {-1, -1};
    int m_accepted = -1;
    std::thread m_thread;
    QByteArray m_received;
    QMap<int, SocketFlags> m_socketsAtAccept;
};

QString runtimePath(const QString &name)
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
}

// Longer than sun_path allows, in a directory that exists.
QString tooLongPath()
{
    // The name alone is 127 bytes, over the limit of sun_path however short the directory is.
    return runtimePath(QString(120, QLatin1Char('x')) + QStringLiteral(".socket"));
}

enum class Leftover { None, PlainFile, DeadSocket, ForeignListener };

// Leaves something at path; a descriptor to close later, or -1.
int leave(Leftover leftover, const QString &path)
{
    switch (leftover) {
    case Leftover::None:
        break;
    case Leftover::PlainFile:
        TestSupport::writeFile(path, "not a socket");
        break;
    case Leftover::DeadSocket:
        // Bound and closed without unlinking, as a killed owner leaves it.
        ::close(rawListener(path));
        break;
    case Leftover::ForeignListener:
        // The caller owns this descriptor. While it stays open, the old socket has a live owner
        // behind it.
        return rawListener(path);
    }
    return -1;
}

enum class Situation {
    NoSocketFile,
    DeadSocket,
    PeerCloses,
    // Used for the message that is too long: this peer would take the bytes, so a failure has to
    // come from the length.
    PeerReads,
    // The connection stays in the listener's queue and nobody reads, so the socket's buffer fills
    // up and send has to give up by itself.
    NeverAccepted,
    PathTooLong,
};

// Mixes characters of one, two and three bytes: 8 characters become 14 bytes, so a length counted
// in characters would be noticed.
const QString kWide = QStringLiteral("grüße 你好");

} // namespace

// Test data columns carry their values in QVariant, which needs these types declared, and the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Leftover)
Q_DECLARE_METATYPE(Situation)

class TestLocalMessageServer : public QObject
{
    Q_OBJECT

    QString m_path;

    // The spy must hold at least one signal, so callers wait for one first.
    static QString lastMessage(const QSignalSpy &spy) { return spy.last().at(0).toString(); }

private slots:
    // Runs before each data row too, so the static counter gives each row a path of its own.
    void init()
    {
        static int serial = 0;
        m_path = runtimePath(QStringLiteral("test-%1.socket").arg(++serial));
    }

    void messageInPiecesArrivesWhole_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("cuts"); // offsets into the frame

        QTest::newRow("inside the length") << QStringLiteral("Verodesk_Active") << QList<int>{2};
        QTest::newRow("after the length") << QStringLiteral("Verodesk_Active") << QList<int>{4};
        // "g", "r", then the first of the two bytes of "ü".
        QTest::newRow("inside a character") << kWide << QList<int>{7};
        // The frame is 4 + 8 = 12 bytes, so the cuts 1 to 11 give twelve pieces of one byte.
        QList<int> everyByte;
        for (int i = 1; i < frame(QStringLiteral("hi there")).size(); ++i)
            everyByte << i;
        QTest::newRow("byte by byte") << QStringLiteral("hi there") << everyByte;
    }

    void messageInPiecesArrivesWhole()
    {
        QFETCH(QString, message);
        QFETCH(QList<int>, cuts);
        LocalMessageServer server;
        QVERIFY(server.listen(m_path));
        QSignalSpy spy(&server, &LocalMessageServer::messageReceived);
        Client client;
        QVERIFY(client.connectTo(m_path));

        const QByteArray bytes = frame(message);
        int from = 0;
        for (int cut : cuts) {
            // With the cut at 2, this writes bytes 0 and 1, and the write after the loop sends the
            // rest from offset 2.
            QVERIFY(client.write(bytes.mid(from, cut - from)));
            from = cut;
            // Let the server see this piece on its own.
            QTest::qWait(20);
            QCOMPARE(spy.count(), 0);
            QVERIFY(!client.closedByServer());
        }
        QVERIFY(client.write(bytes.mid(from)));
        QVERIFY(spy.wait(kPatienceMs));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastMessage(spy), message);
        // One message per connection.
        QVERIFY(client.closedByServer());
    }

    void lengthPrefixIsLimited_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("largest allowed") << LocalMessageServer::kMaxMessageBytes << true;
        QTest::newRow("one byte more") << LocalMessageServer::kMaxMessageBytes + 1 << false;
        // Taken for a signed int this is -1, which would slip past a check for the upper limit
        // alone.
        QTest::newRow("largest 32-bit length") << quint32(0xffffffff) << false;
    }

    // Only the connection with the bad prefix is dropped; another client,
    // connected all the while, is still heard.
    void lengthPrefixIsLimited()
    {
        QFETCH(quint32, length);
        QFETCH(bool, accepted);
        LocalMessageServer server;
        QVERIFY(server.listen(m_path));
        QSignalSpy spy(&server, &LocalMessageServer::messageReceived);

        Client other;
        QVERIFY(other.connectTo(m_path));
        const QByteArray later = frame(QStringLiteral("after"));
        // Three of the four length bytes: the server has to hold this unfinished prefix while it
        // deals with the other connection.
        QVERIFY(other.write(later.left(3)));

        Client sender;
        QVERIFY(sender.connectTo(m_path));
        if (accepted) {
            sender.writeInBackground(frame(length, QByteArray(int(length), 'a')));
            QVERIFY(spy.wait(kPatienceMs));
            QVERIFY(sender.finishWriting());
            // The body is all ASCII, so characters and bytes are equal in number.
            QCOMPARE(lastMessage(spy).size(), int(length));
        } else {
            // Far less than the length says: the prefix alone must end it.
            QVERIFY(sender.write(frame(length, "abc")));
        }
        // A refused prefix emits no signal to wait for, so the close itself is polled while the
        // event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(sender.closedByServer(), kPatienceMs);
        QCOMPARE(spy.count(), accepted ? 1 : 0);

        QVERIFY(!other.closedByServer());
        // Delivers the last length byte and the body. If the two connections shared a buffer,
        // these bytes would not complete a frame.
        QVERIFY(other.write(later.mid(3)));
        QVERIFY(spy.wait(kPatienceMs));
        QCOMPARE(spy.count(), accepted ? 2 : 1);
        QCOMPARE(lastMessage(spy), QStringLiteral("after"));
    }

    // Each connection keeps its own bytes: they are finished in another order
    // than they were started.
    void clientsAreHeardSeparately()
    {
        LocalMessageServer server;
        QVERIFY(server.listen(m_path));
        QSignalSpy spy(&server, &LocalMessageServer::messageReceived);

        const QStringList messages{QStringLiteral("first"), kWide, QStringLiteral("third one")};
        Client clients[3];
        for (int i = 0; i < 3; ++i) {
            QVERIFY(clients[i].connectTo(m_path));
            // Six bytes are the whole length and the first two bytes of the body.
            QVERIFY(clients[i].write(frame(messages[i]).left(6)));
        }
        QTest::qWait(20);
        QCOMPARE(spy.count(), 0);
        for (int i : {2, 0, 1}) {
            QVERIFY(clients[i].write(frame(messages[i]).mid(6)));
            QVERIFY(spy.wait(kPatienceMs));
            QCOMPARE(lastMessage(spy), messages[i]);
            QVERIFY(clients[i].closedByServer());
        }
        QCOMPARE(spy.count(), 3);
    }

    void sendWritesLengthThenUtf8_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("header");

        // The explicit size keeps the zero bytes; without it the array would end at the first one.
        // The text has 15 characters, hence 0f.
        QTest::newRow("plain") << QStringLiteral("Verodesk_Active")
                               << QByteArray("\x00\x00\x00\x0f", 4);
        QTest::newRow("multi-byte") << kWide << QByteArray("\x00\x00\x00\x0e", 4);
        QTest::newRow("empty") << QString() << QByteArray(4, '\0');
        // Several times a socket's buffer: written in parts.
        QTest::newRow("largest allowed")
            << QString(int(LocalMessageServer::kMaxMessageBytes), QLatin1Char('v'))
            << QByteArray("\x00\x10\x00\x00", 4);
    }

    void sendWritesLengthThenUtf8()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, header);
        Peer peer(m_path, Peer::ReadAll);
        QVERIFY(peer.isValid());
        QVERIFY(LocalMessageServer::send(m_path, message, kPatienceMs));
        // The peer reads until the stream ends, so the bytes are complete once this returns, even
        // if send came back while some were still buffered.
        peer.finish();
        const QByteArray received = peer.received();
        QCOMPARE(received.size(), header.size() + message.toUtf8().size());
        QCOMPARE(received.left(4), header);
        QVERIFY(received.mid(4) == message.toUtf8());
    }

    void sendFails_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<int>("messageBytes");

        const int large = int(LocalMessageServer::kMaxMessageBytes);
        QTest::newRow("no socket file") << Situation::NoSocketFile << 5;
        QTest::newRow("nobody listens") << Situation::DeadSocket << 5;
        // Without MSG_NOSIGNAL this row ends the test program with SIGPIPE.
        QTest::newRow("peer closes unread") << Situation::PeerCloses << large;
        QTest::newRow("peer never reads") << Situation::NeverAccepted << large;
        QTest::newRow("message too long") << Situation::PeerReads << large + 1;
        QTest::newRow("path too long") << Situation::PathTooLong << 5;
    }

    void sendFails()
    {
        QFETCH(Situation, situation);
        QFETCH(int, messageBytes);
        const QString message(messageBytes, QLatin1Char('m'));
        // Only a peer that never reads needs the limit; the others fail at once.
        int timeoutMs = kPatienceMs;

        std::unique_ptr<Peer> peer;
        int listener = -1;
        QString path = m_path;
        switch (situation) {
        case Situation::NoSocketFile:
            break;
        case Situation::DeadSocket:
            leave(Leftover::DeadSocket, path);
            break;
        case Situation::PeerCloses:
            peer = std::make_unique<Peer>(path, Peer::CloseAtOnce);
            break;
        case Situation::PeerReads:
            peer = std::make_unique<Peer>(path, Peer::ReadAll);
            break;
        case Situation::NeverAccepted:
            listener = rawListener(path);
            QVERIFY(listener >= 0);
            // This row has to run into the limit, so the limit is kept short.
            timeoutMs = 200;
            break;
        case Situation::PathTooLong:
            path = tooLongPath();
            // Shows that the path really is too long for a socket address before send is blamed
            // for it.
            QVERIFY(rawListener(path) < 0);
            // The warning is required, not just tolerated: the test fails if it does not appear.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("socket path too long")));
            break;
        }
        QVERIFY(!peer || peer->isValid());

        QVERIFY(!LocalMessageServer::send(path, message, timeoutMs));
        if (peer) {
            peer->finish();
            // For the message that is too long this means refusal before anything is written, the
            // length included.
            QVERIFY(peer->received().isEmpty());
        }
        if (listener >= 0)
            ::close(listener);
    }

    void listenReplacesLeftover_data()
    {
        QTest::addColumn<Leftover>("leftover");
        QTest::newRow("nothing") << Leftover::None;
        QTest::newRow("plain file") << Leftover::PlainFile;
        QTest::newRow("socket of a killed owner") << Leftover::DeadSocket;
        QTest::newRow("socket someone still listens on") << Leftover::ForeignListener;
    }

    void listenReplacesLeftover()
    {
        QFETCH(Leftover, leftover);
        const int foreign = leave(leftover, m_path);
        // Checks that the leftover was really set up; otherwise the row would test an empty path.
        QCOMPARE(QFile::exists(m_path), leftover != Leftover::None);

        auto server = std::make_unique<LocalMessageServer>();
        QVERIFY2(server->listen(m_path), qPrintable(server->errorString()));
        QSignalSpy spy(server.get(), &LocalMessageServer::messageReceived);
        // Server and sender share this thread. It works because the connection waits in the queue
        // and the small frame fits the buffer until spy.wait runs the event loop.
        QVERIFY(LocalMessageServer::send(m_path, QStringLiteral("hello"), kPatienceMs));
        QVERIFY(spy.wait(kPatienceMs));
        QCOMPARE(lastMessage(spy), QStringLiteral("hello"));
        if (foreign >= 0) {
            // Nobody came to the old listener.
            pollfd waiting{foreign, POLLIN, 0};
            QCOMPARE(::poll(&waiting, 1, 0), 0);
            ::close(foreign);
        }

        // Closed or destroyed, the server takes its socket file with it.
        server->close();
        QVERIFY(!server->isListening());
        QVERIFY(!QFile::exists(m_path));
        // The same object can listen again after close, and this second socket file is the one its
        // destructor has to remove.
        QVERIFY(server->listen(m_path));
        QVERIFY(QFile::exists(m_path));
        server.reset();
        QVERIFY(!QFile::exists(m_path));
    }

    // A shortened path would name another socket in the same directory.
    void listenRefusesTooLongPath()
    {
        const QString path = tooLongPath();
        LocalMessageServer server;
        QVERIFY(!server.listen(path));
        QVERIFY(!server.isListening());
        QVERIFY(!server.errorString().isEmpty());
        // The longest path that leaves room for the terminating zero, which is where a careless
        // copy would cut it.
        const int fits = int(sizeof(sockaddr_un::sun_path)) - 1;
        const QString shortened = QFile::decodeName(QFile::encodeName(path).left(fits));
        QVERIFY(!QFile::exists(shortened));
        QVERIFY(!QFile::exists(path));
    }

    // Programs the home page launches must not inherit the sockets.
    void serverSocketsAreNotInherited()
    {
        const QMap<int, SocketFlags> before = openSockets();
        LocalMessageServer server;
        QVERIFY(server.listen(m_path));
        Client client;
        QVERIFY(client.connectTo(m_path));
        // Half a length keeps the accepted connection open to be examined; a whole message would
        // make the server close it.
        QVERIFY(client.write(frame(QStringLiteral("pending")).left(2)));
        // The listener, the client and the accepted connection.
        QTRY_COMPARE_WITH_TIMEOUT(openSockets().size(), before.size() + 3, kPatienceMs);

        const QMap<int, SocketFlags> now = openSockets();
        for (auto it = now.begin(); it != now.end(); ++it) {
            // Skips sockets that were there before, and the test's own client, which is blocking
            // and would fail the second check.
            if (before.contains(it.key()) || it.key() == client.fd())
                continue;
            QVERIFY2(it->closeOnExec, qPrintable(QString::number(it.key())));
            QVERIFY2(it->nonBlocking, qPrintable(QString::number(it.key())));
        }
    }

    void sendSocketIsNotInherited()
    {
        const QMap<int, SocketFlags> before = openSockets();
        Peer peer(m_path, Peer::ReadAll);
        QVERIFY(peer.isValid());
        // More than the socket's buffer holds, so that the sender is still
        // connected when the peer accepts and looks.
        const QString message(int(LocalMessageServer::kMaxMessageBytes), QLatin1Char('s'));
        QVERIFY(LocalMessageServer::send(m_path, message, kPatienceMs));
        peer.finish();

        // At that moment the process held the earlier sockets, the listener, the accepted end and
        // the one inside send. Removing the known ones must leave exactly one.
        QMap<int, SocketFlags> senders = peer.socketsAtAccept();
        for (int fd : before.keys() + QList<int>{peer.listener(), peer.accepted()})
            senders.remove(fd);
        QCOMPARE(senders.size(), 1);
        QVERIFY(senders.first().closeOnExec);
        QVERIFY(senders.first().nonBlocking);
    }
};

VERODESK_TEST_MAIN(TestLocalMessageServer)
#include "tst_localmessageserver.moc"
