/*
 * Runs an update from version check to restart inside one window. The constructor downloads the
 * version file, evaluateInformation offers a newer version, and a queued signal leads to
 * slot_downSoftware, which fetches the package. Once its MD5 matches and the user agrees, unzip
 * unpacks it, the program is moved out and a detached script takes over. Both downloads share
 * m_reply, m_file, m_outputPath and the failure flags, with m_stage telling which one is running,
 * so the first must be released before the second starts. Failed steps show a box and then call
 * finish().
 */
#include "update/Frame_UpData.h"

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "ui_Frame_UpData.h"

#include <QCloseEvent>
#include <QDebug>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPainter>

namespace
{

// These texts are only marked for translation here and looked up later with tr(), whose context is
// the class name; the "updata" context must therefore match it.
const char *const kJsonPath01 =
    QT_TRANSLATE_NOOP("updata", "error code: jsonPath_01\nplease contact the official!");
const char *const kJson02 =
    QT_TRANSLATE_NOOP("updata", "error code: json_02\nplease contact the official!");
const char *const kJson03 =
    QT_TRANSLATE_NOOP("updata", "error code: json_03\nplease contact the official!");
const char *const kPath04 =
    QT_TRANSLATE_NOOP("updata", "error code: path_04\nplease contact the official!");
const char *const kMd505 =
    QT_TRANSLATE_NOOP("updata", "error code:md5_05\nplease contact the official!");
const char *const kZip06 = QT_TRANSLATE_NOOP(
    "updata", "error code: zip_06\nzip format error.\nplease contact the official!");

const char kLabelStyle[] = "color:rgba(255,255,255,100%)";
const char kProgressStyle[] =
    "QProgressBar{height:8px;border-radius:0px;border:none;background:rgba(125,194,236,100%);}"
    "QProgressBar::chunk{background:rgba(255,255,255,100%);border-radius:0px;}";

// The constructor copies the two size limits into the window, while startRequest reads the stall
// time again for each transfer.
int s_stallTimeoutMs = updata::kStallTimeoutMs;
qint64 s_informationLimit = UpdateLogic::kMaxInformationBytes;
qint64 s_packageLimit = UpdateLogic::kMaxPackageBytes;

// Texts from the version file are shown as they are, never as markup.
QMessageBox::StandardButton askBox(QWidget *parent, const QString &title, const QString &text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
{
    return MessageBox::show(QMessageBox::Information, parent, title, text, buttons, defaultButton,
                            Qt::PlainText);
}

} // namespace

// The check starts right here, so error boxes can already open during construction. The base
// folders and limits must be set before checkOutputName and startRequest use them.
updata::updata(QWidget *parent) : QWidget(parent), ui(new Ui::Frame_UpData)
{
    ui->setupUi(this);
    // close() now also schedules the deletion of the window through deleteLater, so code that
    // follows finish() in the same call still runs on a live object.
    setAttribute(Qt::WA_DeleteOnClose);
    m_background.load(QStringLiteral(":/UI/homePage/black.png"));

    m_infoUrl = Settings::updateInfoUrl();
    m_jsonDir = Settings::updateDir();
    m_packageDir = Settings::updateDir();
    // Queued, so that slot_downSoftware runs only after httpFinished and evaluateInformation have
    // returned; it releases the very reply whose signal they are handling.
    connect(this, &updata::signal_downSoftware, this, &updata::slot_downSoftware,
            Qt::QueuedConnection);

    // This hidden copy is not what gets run: runRestartScript builds the text anew.
    ui->textEdit->setPlainText(
        UpdateLogic::restartScript(m_packageDir, Settings::installDir(), Settings::programName()));
    ui->textEdit->hide();
    ui->label->hide();
    ui->progressBar->hide();

    m_informationLimit = s_informationLimit;
    m_packageLimit = s_packageLimit;
    // Single shot, and started again whenever data arrives, so it measures silence and not total
    // time. With 30000 ms, a chunk after 29 s moves the deadline to 59 s.
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(s_stallTimeoutMs);
    connect(&m_stallTimer, &QTimer::timeout, this, &updata::slot_stalled);

    const QUrl infoUrl(m_infoUrl);
    // The order matters: checkOutputName sets m_outputPath, which createOutputFile then opens.
    // Each has shown its own box when it fails, and path_04 follows it.
    if (!checkOutputName(infoUrl) || !createOutputFile()) {
        showError(tr(kPath04));
        finish();
        return;
    }
    startRequest(infoUrl);
}

updata::~updata()
{
    // unzip must be gone before its folder is removed, or it makes it again.
    if (m_unzip && m_unzip->state() != QProcess::NotRunning) {
        // Without this, killing the process would call slot_unzipFinished on a window that is
        // being destroyed. The wait is bounded at 5 seconds; m_unpackDir removes its folder
        // afterwards, when the members are destroyed.
        disconnect(m_unzip, nullptr, this, nullptr);
        m_unzip->kill();
        m_unzip->waitForFinished(5000);
    }
}

void updata::setStallTimeoutMsForTests(int ms)
{
    s_stallTimeoutMs = ms > 0 ? ms : kStallTimeoutMs;
}

void updata::setSizeLimitsForTests(qint64 informationBytes, qint64 packageBytes)
{
    s_informationLimit =
        informationBytes > 0 ? informationBytes : UpdateLogic::kMaxInformationBytes;
    s_packageLimit = packageBytes > 0 ? packageBytes : UpdateLogic::kMaxPackageBytes;
}

// Only checks and names the output file; nothing is created yet.
bool updata::checkOutputName(const QUrl &url)
{
    // The name comes from the server's address, so it is checked before it becomes part of a path.
    // The caller must have set m_stage, which selects the folder.
    const QString name = UpdateLogic::fileNameFromUrl(url);
    if (!UpdateLogic::isSafeFileName(name)) {
        qDebug() << "下载文件名不安全，拒绝写入:" << name;
        showError(tr(kJsonPath01));
        return false;
    }

    // Folder and name are joined without a separator, so both folder strings must end in a slash.
    m_outputPath = (m_stage == Stage::Information ? m_jsonDir : m_packageDir) + name;
    // A name needs ".json" or "_" to be accepted: "prog.zip" is refused, while "prog_2.1.zip"
    // passes and gives the program name "prog".
    if (!UpdateLogic::isInformationFileName(name) && !UpdateLogic::isPackageFileName(name)) {
        showError(tr(kZip06));
        return false;
    }
    // In the package stage a name such as "x.json" also gets here; without "_" its program name is
    // empty, and unpackSucceeded later refuses that.
    if (m_stage != Stage::Information || !UpdateLogic::isInformationFileName(name)) {
        m_packageFileName = name;
        m_programFileName = UpdateLogic::programFileNameOf(name);
    }

    return true;
}

bool updata::createOutputFile()
{
    if (!UpdateLogic::createFresh(&m_file, m_outputPath)) {
        qDebug() << "无法打开输出文件:" << m_outputPath << m_file.errorString();
        showError(tr(kJsonPath01));
        return false;
    }
    return true;
}

// Resets the per-transfer state and starts one download into m_file, which the caller must have
// opened. The reply reports back from the event loop, so connecting after get() misses no signal.
void updata::startRequest(const QUrl &url)
{
    m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Certificate and host checks stay as they are; HTTPS never drops to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    m_replyFailed = false;
    m_tooLarge = false;
    m_received = 0;
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &updata::httpFinished);
    connect(m_reply, &QIODevice::readyRead, this, &updata::httpReadyRead);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &updata::slot_metaDataChanged);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &updata::doPorcessDownloadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &updata::NetWorkError);
    m_stallTimer.setInterval(s_stallTimeoutMs);
    m_stallTimer.start();
}

// Also called while the reply's finished signal is being handled, hence deleteLater instead of
// delete. Disconnecting keeps late signals out, and closing m_file frees it for the next file
// name.
void updata::releaseRequest()
{
    m_stallTimer.stop();
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_manager) {
        m_manager->deleteLater();
        m_manager = nullptr;
    }
    if (m_file.isOpen())
        m_file.close();
}

void updata::httpReadyRead()
{
    // After a refusal the queued abort is still pending; data that arrives until then must not
    // reach the removed file.
    if (!m_reply || m_tooLarge)
        return;
    m_stallTimer.start();
    takeData(m_reply->readAll());
}

// Writes what arrived, unless it takes the download past its limit.
bool updata::takeData(const QByteArray &data)
{
    // Bytes are counted before they are written, so the file never grows past the limit. Exactly
    // 1048576 bytes of version information pass under the usual limit; one more is refused. The -1
    // means that no announced length is judged here.
    m_received += data.size();
    const qint64 limit = m_stage == Stage::Information ? m_informationLimit : m_packageLimit;
    if (UpdateLogic::exceedsLimit(-1, m_received, limit)) {
        refuseTooLarge();
        return false;
    }
    // A short write, as on a full disk, marks the whole download as failed, so a truncated file is
    // never parsed or installed.
    if (m_file.isOpen() && m_file.write(data) != data.size()) {
        qDebug() << "写入下载文件失败:" << m_file.errorString();
        m_replyFailed = true;
        return false;
    }
    return true;
}

void updata::slot_metaDataChanged()
{
    // An announced length over the limit ends the transfer before its body is stored. Without that
    // header only the count in takeData applies.
    if (!m_reply || m_tooLarge)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 limit = m_stage == Stage::Information ? m_informationLimit : m_packageLimit;
    if (length.isValid() && UpdateLogic::exceedsLimit(length.toLongLong(), m_received, limit))
        refuseTooLarge();
}

// The partial file is removed at once, but the user hears of it later: the queued abort leads to
// httpFinished, which finds m_replyFailed set and takes the normal failure path. Setting
// m_tooLarge first stops the other slots from refusing again or restarting the timer.
void updata::refuseTooLarge()
{
    qDebug() << "下载超过大小上限，终止:" << m_outputPath << m_received;
    m_tooLarge = true;
    m_replyFailed = true;
    m_stallTimer.stop();
    if (m_file.isOpen())
        m_file.close();
    QFile::remove(m_outputPath);
    if (m_reply) {
        disconnect(m_reply, &QIODevice::readyRead, this, &updata::httpReadyRead);
        // Not from inside the reply's own signal: its finish opens a box.
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

void updata::doPorcessDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    Q_UNUSED(bytesReceived)
    Q_UNUSED(bytesTotal)
    if (m_reply && !m_tooLarge)
        m_stallTimer.start();
}

void updata::NetWorkError(QNetworkReply::NetworkError code)
{
    // Only the flag is set, because finished follows an error and httpFinished does the cleanup
    // and the message once.
    m_replyFailed = true;
    qDebug() << "网络错误:" << code << (m_reply ? m_reply->errorString() : QString());
}

void updata::slot_stalled()
{
    qDebug() << "下载停滞超过" << m_stallTimer.interval() << "毫秒，终止";
    // Must be set before abort(), which ends in httpFinished; that decides by this flag.
    m_replyFailed = true;
    if (m_reply)
        m_reply->abort();
}

void updata::httpFinished()
{
    // Accepts only the finished signal of the current reply. A direct call has no sender and does
    // nothing, and neither does one from a reply already released.
    if (!m_reply || sender() != m_reply)
        return;
    m_stallTimer.stop();
    if (m_reply->error() != QNetworkReply::NoError)
        m_replyFailed = true;
    if (m_file.isOpen() && !m_tooLarge) {
        // The last bytes may not have been read by httpReadyRead yet. An aborted reply is closed
        // and has nothing to read.
        const QByteArray rest = m_reply->isOpen() ? m_reply->readAll() : QByteArray();
        // Flushing brings out write errors still hidden in the buffer, before the file is parsed
        // or hashed.
        if (takeData(rest) && !m_file.flush())
            m_replyFailed = true;
        m_file.close();
    }

    if (m_stage == Stage::Information)
        evaluateInformation();
    else if (m_stage == Stage::Package)
        checkAndInstallPackage();
}

void updata::evaluateInformation()
{
    // A transfer that broke off, stalled or grew too large is a failed
    // download, even when what arrived happens to parse.
    if (m_replyFailed) {
        QFile::remove(m_outputPath);
        showError(tr(kJson03));
        finish();
        return;
    }
    QFile file(m_outputPath);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(tr(kJson02));
        finish();
        return;
    }
    // Reading one byte past the limit is enough to detect a file that is too large without loading
    // all of it: with a limit of 1048576, a result of 1048577 bytes is refused.
    const QByteArray content = file.read(m_informationLimit + 1);
    file.close();

    if (content.size() > m_informationLimit ||
        UpdateLogic::parseVersionInfo(content, &m_info) != UpdateLogic::InfoResult::Ok) {
        showError(tr(kJson03));
        finish();
        return;
    }
    qDebug() << "最新版本:" << m_info.version << "大小(MB):" << m_info.sizeMB;

    // Events keep running while the box is open, so the window may be closed and deleted before
    // the answer arrives. The pointer is null then, and no member may be touched.
    const QPointer<updata> self(this);
    if (UpdateLogic::isNewerVersion(API_MyDataPool::software_version, m_info.version)) {
        const QMessageBox::StandardButton answer =
            askBox(this, tr("update"),
                   tr("The latest version is %1, is it updated now?").arg(m_info.version),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (!self)
            return;
        if (answer == QMessageBox::Yes)
            emit signal_downSoftware();
        else
            finish();
    } else {
        askBox(this, tr("Update"), tr("Currently the latest version！"), QMessageBox::Yes,
               QMessageBox::Yes);
        if (self)
            finish();
    }
}

void updata::slot_downSoftware()
{
    // Lets the package download start once only: a second call finds the stage changed.
    if (m_closed || m_stage != Stage::Information)
        return;
    // Changed before checkOutputName and startRequest, since the stage selects the target folder
    // and the size limit.
    m_stage = Stage::Package;
    releaseRequest();
    API_MyAPI::msleep(20);
    if (m_closed)
        return;

    const QUrl link(m_info.link);
    if (!checkOutputName(link)) {
        finish();
        return;
    }
    if (link.scheme() != QLatin1String("https")) {
        qDebug() << "软件包地址不是HTTPS，拒绝下载:" << m_info.link;
        showError(tr(kMd505));
        finish();
        return;
    }
    if (!createOutputFile()) {
        finish();
        return;
    }

    ui->label->setStyleSheet(QString::fromLatin1(kLabelStyle));
    ui->label->setText(tr("Downloading"));
    // A range of 0 to 0 turns the bar into a busy indicator without a percentage.
    ui->progressBar->setMinimum(0);
    ui->progressBar->setMaximum(0);
    ui->progressBar->setStyleSheet(QString::fromLatin1(kProgressStyle));
    ui->label->show();
    ui->progressBar->show();

    startRequest(link);
}

void updata::checkAndInstallPackage()
{
    const QString packagePath = m_outputPath;
    const bool failed = m_replyFailed;
    releaseRequest();

    // A failed transfer yields an empty digest, which digestMatches refuses, so a broken download
    // and a wrong checksum share one path and one message.
    const QString digest = failed ? QString() : UpdateLogic::fileMd5Hex(packagePath);
    if (!UpdateLogic::digestMatches(digest, m_info.md5)) {
        qDebug() << "MD5不一致:" << digest << m_info.md5;
        discardPackage();
        showError(tr(kMd505));
        finish();
        return;
    }

    const QPointer<updata> self(this);
    const QMessageBox::StandardButton answer =
        askBox(this, tr("update"), tr("Restart the software to complete the update？"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (!self)
        return;
    // Declining is not a failure: the archive stays, and a later download under the same name
    // replaces it.
    if (answer != QMessageBox::Yes) {
        finish();
        return;
    }

    m_stage = Stage::Installing;
    // Qt replaces the XXXXXX with random characters. The folder lies inside m_packageDir, so the
    // unpacked program normally needs just a rename to reach its place there.
    m_unpackDir.reset(new QTemporaryDir(m_packageDir + QStringLiteral(".unpack-XXXXXX")));
    if (!m_unpackDir->isValid()) {
        qDebug() << "无法创建解压目录:" << m_unpackDir->errorString();
        discardPackage();
        showError(tr(kZip06));
        finish();
        return;
    }

    m_unzip = new QProcess(this);
    m_unzip->setProgram(QStringLiteral("unzip"));
    // The arguments go to unzip as a list without a shell, so spaces in a path need no quoting.
    m_unzip->setArguments({QStringLiteral("-d"), m_unpackDir->path(), packagePath});
    // Without a terminal unzip must not wait for a "replace?" answer.
    m_unzip->setStandardInputFile(QProcess::nullDevice());
    // Only the exit code and the unpacked file are judged, so the output is dropped instead of
    // being buffered.
    m_unzip->setStandardOutputFile(QProcess::nullDevice());
    m_unzip->setStandardErrorFile(QProcess::nullDevice());
    connect(m_unzip, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &updata::slot_unzipFinished);
    connect(m_unzip, &QProcess::errorOccurred, this, &updata::slot_unzipError);
    m_unzip->start();
}

void updata::slot_unzipFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_closed)
        return;
    // The path is copied because the folder object is reset below. For "prog_2.1.zip" the file
    // "prog" in this folder is checked first and then moved to "prog" in m_packageDir.
    const QString unpackDir = m_unpackDir ? m_unpackDir->path() : QString();
    const bool unpacked =
        !unpackDir.isEmpty() &&
        UpdateLogic::unpackSucceeded(status == QProcess::NormalExit, exitCode, unpackDir,
                                     m_programFileName, Settings::programName()) &&
        UpdateLogic::moveUnpackedProgram(unpackDir, Settings::programName(),
                                         m_packageDir + Settings::programName());
    // Must be set before discardPackage, which deletes the program only if this package put it
    // there.
    m_programMoved = unpacked;
    // Deletes the unpack folder with everything left in it, so it has to come after the move.
    m_unpackDir.reset();
    if (!unpacked) {
        qDebug() << "解压失败:" << exitCode << status << m_programFileName;
        discardPackage();
        showError(tr(kZip06));
        finish();
        return;
    }
    runRestartScript();
}

void updata::slot_unzipError(QProcess::ProcessError error)
{
    // When unzip cannot start, no finished signal follows, so the failure is handled here. A crash
    // does emit finished and is left to slot_unzipFinished.
    if (m_closed || error != QProcess::FailedToStart)
        return;
    qDebug() << "无法启动unzip";
    discardPackage();
    showError(tr(kZip06));
    finish();
}

void updata::runRestartScript()
{
    const QString scriptPath = m_packageDir + QStringLiteral("restart.py");
    const QByteArray text =
        UpdateLogic::restartScript(m_packageDir, Settings::installDir(), Settings::programName())
            .toUtf8();
    // Never through a link or into a file someone else left at the name.
    QFile script;
    // Size and flush are both checked, since a script cut short could stop between moving the
    // program and starting it.
    if (!UpdateLogic::createFresh(&script, scriptPath) || script.write(text) != text.size() ||
        !script.flush()) {
        qDebug() << "无法写入重启脚本:" << scriptPath << script.errorString();
        // An open file means that this call created it; otherwise whatever holds the name is left
        // alone.
        if (script.isOpen())
            script.remove();
        discardPackage();
        showError(tr(kJsonPath01));
        finish();
        return;
    }
    script.close();

    // Detached, because the script ends this program and must outlive it. The window stays open
    // until then.
    if (!QProcess::startDetached(QStringLiteral("python3"), {scriptPath})) {
        qDebug() << "无法启动python3运行重启脚本";
        QFile::remove(scriptPath);
        discardPackage();
        showError(tr(kJsonPath01));
        finish();
        return;
    }
    qDebug() << "重启脚本已启动:" << scriptPath;
}

// After a failure nothing of the package stays: the archive, its unpack
// folder and the program taken from it.
void updata::discardPackage()
{
    m_unpackDir.reset();
    QFile::remove(m_outputPath);
    // Without the flag, a failed digest check would also delete a program of that name that this
    // package never placed.
    if (m_programMoved)
        QFile::remove(m_packageDir + Settings::programName());
    m_programMoved = false;
}

void updata::showError(const QString &text)
{
    askBox(this, tr("Error"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void updata::finish()
{
    // Slots and the window's creator test this flag, as the object itself lives until its deferred
    // deletion.
    m_closed = true;
    close();
}

void updata::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, Design::kWidth, Design::kHeight), m_background);
}

void updata::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    m_stallTimer.stop();
    if (m_reply) {
        // abort() makes the reply finish, and httpFinished would then open an error box over a
        // closing window. The reply itself is deleted along with its manager, a child of this
        // window.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
    if (m_file.isOpen())
        m_file.close();
    event->accept();
}
