#pragma once

#include "app/API_MyAPIs.h"
#include "update/UpdateLogic.h"

#include <QFile>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;

namespace Ui
{
class Frame_UpData;
}

// The software update window. It starts checking for a newer version as soon
// as it is constructed and closes itself (and is destroyed) at the end of
// every path except a started install, where the restart script ends the
// program. When the first step already failed inside the constructor,
// isClosed() is true and the window must not be shown.
class updata : public QWidget
{
    Q_OBJECT
public:
    // A transfer that sends nothing for this long is ended as failed.
    static constexpr int kStallTimeoutMs = 30000;

    explicit updata(QWidget *parent = nullptr);
    ~updata() override;

    bool isClosed() const { return m_closed; }

    // Only tests shorten the stall limit; applies to windows made afterwards.
    static void setStallTimeoutMsForTests(int ms);
    // Only tests shrink the size limits (0 or less: the usual limit again);
    // applies to windows made afterwards.
    static void setSizeLimitsForTests(qint64 informationBytes, qint64 packageBytes);

signals:
    void signal_downSoftware();

public slots:
    void slot_downSoftware();
    void httpFinished();
    void httpReadyRead();
    void doPorcessDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void NetWorkError(QNetworkReply::NetworkError code);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Q_DISABLE_COPY(updata)

    enum class Stage { Information, Package, Installing };

    bool checkOutputName(const QUrl &url);
    bool createOutputFile();
    void startRequest(const QUrl &url);
    bool takeData(const QByteArray &data);
    void slot_metaDataChanged();
    void refuseTooLarge();
    void releaseRequest();
    void evaluateInformation();
    void checkAndInstallPackage();
    void slot_unzipFinished(int exitCode, QProcess::ExitStatus status);
    void slot_unzipError(QProcess::ProcessError error);
    void runRestartScript();
    void discardPackage();
    void slot_stalled();
    void showError(const QString &text);
    void finish();

    QScopedPointer<Ui::Frame_UpData> ui;
    API_MyAPI m_api;
    QPixmap m_background;

    QString m_infoUrl;
    QString m_jsonDir;    // where the information file goes
    QString m_packageDir; // where packages are saved and unpacked
    UpdateLogic::VersionInfo m_info;
    QString m_packageFileName;
    QString m_programFileName;
    QString m_outputPath;
    qint64 m_informationLimit = UpdateLogic::kMaxInformationBytes;
    qint64 m_packageLimit = UpdateLogic::kMaxPackageBytes;

    Stage m_stage = Stage::Information;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_replyFailed = false;
    bool m_tooLarge = false;
    qint64 m_received = 0;
    QFile m_file;
    QTimer m_stallTimer;
    QProcess *m_unzip = nullptr;
    // Each package unpacks into a new, empty folder of its own, so nothing an
    // earlier package left (links included) can redirect its entries.
    QScopedPointer<QTemporaryDir> m_unpackDir;
    bool m_programMoved = false;
    bool m_closed = false;
};
