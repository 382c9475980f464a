#pragma once

#include <QApplication>
#include <QLockFile>
#include <QScopedPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

// A QApplication that knows whether another instance with the same
// identifier already runs for this user. The first instance holds a lock file
// and listens on a local socket; later ones can send it a text message (on
// the wire: a 32-bit big-endian length, then that many bytes of UTF-8; one
// message per connection).
// A crashed instance leaves a lock and a socket behind: the lock is taken over
// once its owner is gone, and the socket is replaced by its new owner.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QtSingleApplication(const QString &identifier, int &argc, char **argv);
    ~QtSingleApplication() override;

    // Longer messages are refused by the sender and dropped by the receiver.
    static constexpr quint32 kMaxMessageBytes = 1 << 20;

    bool isRunning() const { return m_running; }
    QString id() const { return m_identifier; }

    // Delivers message to the running instance; false when there is none or
    // it could not be delivered within timeoutMs.
    bool sendMessage(const QString &message, int timeoutMs = 5000);

    // Directory for the lock and the socket: $XDG_RUNTIME_DIR, or a private
    // folder named after the user id in the temporary directory.
    static QString runtimeDirectory();
    // Lock file and socket paths for an identifier.
    static QString lockPath(const QString &identifier);
    static QString socketPath(const QString &identifier);
    // File whose exclusive lock a start holds while it checks for a running instance.
    static QString guardPath(const QString &identifier);

signals:
    void messageReceived(const QString &message);

private:
    Q_DISABLE_COPY(QtSingleApplication)

    void claim();
    void listen();
    void readMessage(QLocalSocket *socket);

    QString m_identifier;
    QString m_lockPath;
    QString m_socketPath;
    QScopedPointer<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_running = false;
};
