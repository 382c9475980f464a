#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A local HTTPS (and plain HTTP) server for the update tests, run by
// update_server.py with a certificate for 127.0.0.1 made here. Files to serve
// are written below root().
class UpdateServer
{
public:
    UpdateServer() = default;
    ~UpdateServer();

    bool start();
    void stop();
    QString errorString() const { return m_error; }

    QString root() const;                        // files served as /files/...
    QString url(const QString &path) const;      // https://127.0.0.1:port/ + path
    QString plainUrl(const QString &path) const; // http://127.0.0.1:port/ + path
    QList<QSslCertificate> certificate() const;  // to trust, or not
    QStringList requests() const;                // "https /files/..." lines so far

    // Trusts this server's certificate for every later connection.
    void trust() const;

    // Real python3, looked up before a test puts a stub first on PATH.
    static QString realPython();
    // Writes a ZIP with the given entries and symbolic links (name to
    // target); false on failure.
    static bool makeZip(const QString &zipPath, const QMap<QString, QByteArray> &entries,
                        const QMap<QString, QString> &links = {});

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_httpsPort = 0;
    int m_httpPort = 0;
    QString m_error;
};
