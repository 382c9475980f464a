#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

// Text messages over a Unix-domain stream socket, for the single-instance
// check. On the wire a message is a 32-bit big-endian length followed by that
// many bytes of UTF-8; the server closes each connection after one message.
// QtCore only, so the single-instance check needs no network module.
class LocalMessageServer : public QObject
{
    Q_OBJECT
public:
    // Longer messages are refused by the sender and cut off by the server.
    static constexpr quint32 kMaxMessageBytes = 1 << 20;

    explicit LocalMessageServer(QObject *parent = nullptr);
    ~LocalMessageServer() override;

    // Listens on path, replacing whatever file is there: the caller must
    // already own the path (the single-instance lock says so).
    bool listen(const QString &path);
    // Drops every connection and removes the socket file.
    void close();
    bool isListening() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

    // Connects to the server at path and writes message; true only when every
    // byte was written within timeoutMs (negative: no limit).
    static bool send(const QString &path, const QString &message, int timeoutMs);

signals:
    void messageReceived(const QString &message);

private:
    Q_DISABLE_COPY(LocalMessageServer)

    struct Connection;

    void acceptConnections();
    void readFrom(Connection *connection);
    void drop(Connection *connection);

    int m_fd = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier *m_notifier = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
};
