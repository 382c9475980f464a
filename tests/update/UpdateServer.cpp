/*
 * Runs a small Python web server as a child process, so that the update tests can talk HTTPS and
 * plain HTTP to 127.0.0.1. One temporary folder holds the certificate, the key, the port file, the
 * request log and the tree to serve, and data passes between the two processes through these
 * files. start() has to succeed before url() and plainUrl() give usable addresses, since the port
 * numbers come from the child. The static makeZip() and realPython() need no running server.
 */
#include "UpdateServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QThread>

UpdateServer::~UpdateServer()
{
    // This body runs before the members are destroyed, so the child is stopped before m_dir
    // removes the folder it works in.
    stop();
}

QString UpdateServer::realPython()
{
    // Searched on the first call only and kept for the whole process, even when empty, so the
    // first call has to come before PATH is changed.
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("python3"));
    return path;
}

bool UpdateServer::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started. The exit code counts
    // only after a normal exit, so it is tested last.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool UpdateServer::start()
{
    if (!m_dir.isValid() || realPython().isEmpty()) {
        m_error = QStringLiteral("no temporary folder or no python3");
        return false;
    }
    const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    // The certificate is self-signed, and -nodes leaves the key without a passphrase. Clients
    // check the host against subjectAltName, so the address used by url() has to be listed there.
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
              QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
              QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
              QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
              QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
              QStringLiteral("-addext"),
              QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")}))
        return false;

    QDir().mkpath(root());
    const QString portFile = m_dir.filePath(QStringLiteral("ports"));
    const QString script = qEnvironmentVariable("VERODESK_SOURCE_DIR") +
                           QStringLiteral("/tests/update/update_server.py");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(realPython(), {script, QStringLiteral("--root"), root(),
                                   QStringLiteral("--cert"), cert, QStringLiteral("--key"), key,
                                   QStringLiteral("--log"), m_dir.filePath(QStringLiteral("log")),
                                   QStringLiteral("--port-file"), portFile});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("server did not start: ") + m_process.errorString();
        return false;
    }
    // The child shows that it is ready by writing the port file, which is looked for every 20 ms
    // for up to 20 seconds.
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(portFile)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("server wrote no ports");
            return false;
        }
        QThread::msleep(20);
    }
    QFile ports(portFile);
    ports.open(QIODevice::ReadOnly);
    const QList<QByteArray> numbers = ports.readAll().trimmed().split(' ');
    if (numbers.size() != 2) {
        m_error = QStringLiteral("bad port file");
        return false;
    }
    // The HTTPS port comes first: "41001 41002" gives 41001 and 41002. toInt() yields 0 for text
    // that is no number, and start() then returns false.
    m_httpsPort = numbers.at(0).toInt();
    m_httpPort = numbers.at(1).toInt();
    return m_httpsPort > 0 && m_httpPort > 0;
}

void UpdateServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString UpdateServer::root() const
{
    return m_dir.filePath(QStringLiteral("root"));
}

QString UpdateServer::url(const QString &path) const
{
    // The path is appended after arg() has run, so an escape in it such as %2F is not read as a
    // place marker.
    return QStringLiteral("https://127.0.0.1:%1/").arg(m_httpsPort) + path;
}

QString UpdateServer::plainUrl(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_httpPort) + path;
}

QList<QSslCertificate> UpdateServer::certificate() const
{
    return QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("cert.pem")));
}

QStringList UpdateServer::requests() const
{
    // The log grows for as long as the server lives, so callers compare counts from before and
    // after a step. No log file counts as no requests.
    QFile log(m_dir.filePath(QStringLiteral("log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void UpdateServer::trust() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificate());
    // defaultConfiguration() returned a copy, so the added certificate has no effect until it is
    // set back.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

bool UpdateServer::makeZip(const QString &zipPath, const QMap<QString, QByteArray> &entries,
                           const QMap<QString, QString> &links)
{
    QTemporaryDir staging;
    // Arguments: the zip, then "file name" pairs, then "link name target" triples.
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral("import sys, zipfile\n"
                                         "files = int(sys.argv[2])\n"
                                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                         "    for i in range(3, 3 + 2 * files, 2):\n"
                                         "        z.write(sys.argv[i], arcname=sys.argv[i + 1])\n"
                                         "    for i in range(3 + 2 * files, len(sys.argv), 3):\n"
                                         "        info = zipfile.ZipInfo(sys.argv[i + 1])\n"
                                         "        info.create_system = 3\n"
                                         "        info.external_attr = 0o120777 << 16\n"
                                         "        z.writestr(info, sys.argv[i + 2])\n"),
                          zipPath, QString::number(entries.size())};
    // Contents are staged under plain numbers, so an entry name such as lib/evil.py needs no
    // folder here. With two entries the pairs start at argv 3 and 5, and the links at 7.
    int n = 0;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString file = staging.filePath(QString::number(n++));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(it.value()) != it.value().size())
            return false;
        // Closing flushes the buffered bytes before Python reads the file.
        out.close();
        arguments << file << it.key();
    }
    // The word "link" only fills the first place of each triple; the script reads the two after
    // it.
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        arguments << QStringLiteral("link") << it.key() << it.value();
    QProcess process;
    process.start(realPython(), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
