/*
 * Runs the program in a throwaway folder tree and operates it from outside through command line
 * tools. The constructor builds the folders and the environment, which each started instance then
 * copies. Input, window searches and screenshots go through one blocking helper that runs a tool
 * and reports whether it succeeded. Waiting is done by polling against a deadline, with the
 * lengths stretched by a common factor. Started processes belong to the driver and are ended
 * before the folder tree is removed.
 */
#include "ProgramDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace {

constexpr int kPollMs = 50;

// Serves this process's own Qt events, then sleeps. Since event handling may itself use up to ms,
// a pause lasts from ms to roughly twice that.
void pause(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QThread::msleep(ms);
}

} // namespace

int ProgramDriver::waitMs(int ms)
{
    // Read once, on the first call, so later changes to the variable have no effect. An unset or
    // non-numeric variable reads as 0 and is raised to 1. With a factor of 3, a wait of 5000
    // becomes 15000.
    static const int factor = qMax(1, qEnvironmentVariableIntValue("VERODESK_WAIT_FACTOR"));
    return ms * factor;
}

ProgramDriver::ProgramDriver(const QStringList &languages)
    : m_dir(QDir::tempPath() + QStringLiteral("/verodesk-program-XXXXXX"))
{
    for (const QString &language : languages)
        QDir().mkpath(dataRoot() + QStringLiteral("course/") + language);
    for (const char *sub : {"course/.temp", "sqlite", "update", "novice_tutorial"})
        QDir().mkpath(dataRoot() + QLatin1String(sub));
    QDir().mkpath(homeDir());
    QDir().mkpath(runtimeDir());
    // The XDG rules want the runtime directory open to its owner alone.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Starts from the test's own environment so that DISPLAY and PATH carry over; the inserts
    // below replace what must be private.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("VERODESK_DATA_ROOT"), dataRoot());
    m_env.insert(QStringLiteral("HOME"), homeDir());
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    // Forces X11 whatever platform the test itself uses, since xdotool finds only X11 windows.
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Nothing a road does may reach the network.
    m_env.insert(QStringLiteral("VERODESK_UPDATE_URL"),
                 QStringLiteral("https://127.0.0.1:9/version_info.json"));
}

// Runs before the members are destroyed, so no instance is still using the temporary folder when
// it is deleted.
ProgramDriver::~ProgramDriver() { stop(); }

QString ProgramDriver::dataRoot() const { return m_dir.path() + QStringLiteral("/data/"); }
QString ProgramDriver::homeDir() const { return m_dir.path() + QStringLiteral("/home/pupil"); }
QString ProgramDriver::runtimeDir() const { return m_dir.path() + QStringLiteral("/runtime"); }

void ProgramDriver::setEnvironment(const QString &name, const QString &value)
{
    m_env.insert(name, value);
}

bool ProgramDriver::makeSampleCourse()
{
#ifdef VERODESK_COURSE_TOOL
    const QString tool = QStringLiteral(VERODESK_COURSE_TOOL);
    if (!QFile::exists(tool))
        return false;
    // Also removes the language and .temp folders made by the constructor, so call this before the
    // program starts using them.
    QDir(dataRoot() + QStringLiteral("course")).removeRecursively();
    bool ok = false;
    run(tool, {QStringLiteral("sample"), dataRoot()}, &ok, 120000);
    return ok;
#else
    return false;
#endif
}

// The returned pointer stays owned by the driver and stays valid when more instances start: the
// list may move its unique_ptrs, but not the processes they hold. A failed start is not reported
// here; the process is then simply not running.
QProcess *ProgramDriver::start(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setWorkingDirectory(m_dir.path());
    process->start(QStringLiteral(VERODESK_BINARY), arguments);
    process->waitForStarted(waitMs(10000));
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

// Runs a tool to its end with the test's own environment, not the one prepared for the program. On
// a timeout the tool is killed, ok is false and whatever it had printed so far is returned.
QString ProgramDriver::run(const QString &program, const QStringList &arguments, bool *ok,
                           int timeoutMs)
{
    QProcess process;
    timeoutMs = waitMs(timeoutMs);
    process.start(program, arguments);
    // Starting and finishing each get the full timeout, so a call can take up to twice as long.
    const bool finished = process.waitForStarted(timeoutMs) && process.waitForFinished(timeoutMs);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!finished)
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString ProgramDriver::waitForWindow(const QString &titleRegExp, int timeoutMs) const
{
    const QDeadlineTimer deadline(waitMs(timeoutMs));
    // The search comes before the deadline check, so even a timeout of 0 looks once.
    // isWindowVisible() depends on that.
    do {
        bool ok = false;
        const QString out = run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), titleRegExp},
                                &ok);
        const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (ok && !ids.isEmpty())
            return ids.last().trimmed();
        // Also reached with a timeout of 0, so a single look that finds nothing costs at least one
        // poll interval.
        pause(kPollMs);
    } while (!deadline.hasExpired());
    return QString();
}

bool ProgramDriver::isWindowVisible(const QString &titleRegExp) const
{
    return !waitForWindow(titleRegExp, 0).isEmpty();
}

bool ProgramDriver::waitForWindowGone(const QString &titleRegExp, int timeoutMs) const
{
    const QDeadlineTimer deadline(waitMs(timeoutMs));
    do {
        if (!isWindowVisible(titleRegExp))
            return true;
        pause(kPollMs);
    } while (!deadline.hasExpired());
    return false;
}

QString ProgramDriver::waitForHomePage(int timeoutMs) const
{
    return waitForWindow(QStringLiteral("^home$"), timeoutMs);
}

QPoint ProgramDriver::toScreen(int designX, int designY) const
{
    // On a 1280 x 720 screen, design point (960, 540) becomes (640, 360). Fractions are cut off,
    // so 1919 gives 1279, still on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QPoint(int(designX * screen.width() / 1920.0), int(designY * screen.height() / 1080.0));
}

bool ProgramDriver::moveMouse(int designX, int designY) const
{
    const QPoint p = toScreen(designX, designY);
    bool ok = false;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}, &ok);
    return ok;
}

bool ProgramDriver::click(int designX, int designY, int button) const
{
    const QPoint p = toScreen(designX, designY);
    bool ok = false;
    // Moving and clicking in one xdotool call leaves no gap between two tool starts in which the
    // pointer could be elsewhere.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
         QStringLiteral("click"), QString::number(button)},
        &ok);
    return ok;
}

// The caller owns the process and must keep it until it ends: destroying a running QProcess kills
// it, and the click might not happen.
std::unique_ptr<QProcess> ProgramDriver::startClick(QPoint designPos, int button) const
{
    const QPoint p = toScreen(designPos.x(), designPos.y());
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                    QStringLiteral("click"), QString::number(button)});
    return process;
}

bool ProgramDriver::focusWindow(const QString &windowId) const
{
    bool ok = false;
    // With --sync, xdotool returns only once the window has the focus, so keys sent next reach it.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId},
        &ok);
    return ok;
}

bool ProgramDriver::key(const QString &keys, const QString &windowId) const
{
    // Without a window id the keys go to whatever has the focus. If focusing fails, nothing is
    // sent.
    if (!windowId.isEmpty() && !focusWindow(windowId))
        return false;
    bool ok = false;
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}, &ok);
    return ok;
}

bool ProgramDriver::type(const QString &text) const
{
    bool ok = false;
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                    QStringLiteral("20"), text},
        &ok);
    return ok;
}

QImage ProgramDriver::screenshot(const QString &path) const
{
    // The default file is overwritten by each call; pass a path to keep a picture.
    const QString target = path.isEmpty() ? m_dir.path() + QStringLiteral("/screen.png") : path;
    bool ok = false;
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), target}, &ok);
    return ok ? QImage(target) : QImage();
}

QImage ProgramDriver::waitForStillScreen(int timeoutMs) const
{
    const QDeadlineTimer deadline(waitMs(timeoutMs));
    QImage previous = screenshot();
    while (!deadline.hasExpired()) {
        pause(200);
        const QImage next = screenshot();
        // Two failed screenshots are both null and compare equal, so without the null check they
        // would pass for a still screen.
        if (!next.isNull() && next == previous)
            return next;
        previous = next;
    }
    // On a timeout the last picture is returned although the screen may still be changing.
    return previous;
}

bool ProgramDriver::waitForExit(QProcess *process, int timeoutMs)
{
    if (!process)
        return false;
    // The state is checked first because waitForFinished() returns false for a process that has
    // already ended.
    return process->state() == QProcess::NotRunning || process->waitForFinished(waitMs(timeoutMs));
}

void ProgramDriver::stop()
{
    // The list is not cleared, so pointers from start() and process() can still be asked for an
    // exit code afterwards.
    for (auto &process : m_processes) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(waitMs(5000))) {
            process->kill();
            process->waitForFinished(waitMs(5000));
        }
    }
}
