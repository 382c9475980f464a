/*
 * Sets up the desktop around the program under test: a launcher script in a private folder, a
 * window manager, and a panel with a tray. The desktop object borrows the driver's environment and
 * home folder, so what it starts and what the driver starts afterwards share one configuration.
 * Start-up is strictly ordered: panel profile, window manager, proof that it manages the display,
 * then the panel. The started processes are kept in a list, which stopping walks backwards. Tray
 * icons are found by process id and by their place inside the panel's rectangle.
 */
#include "DesktopSession.h"
#include "RoadSupport.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// lxpanel's profile: a panel along the top as on the Pi, with nothing that
// changes by itself (no clock), so that screenshots are still.
const char kPanelProfile[] = R"(Global {
    edge=top
    align=left
    margin=0
    widthtype=percent
    width=100
    height=36
    transparent=0
    background=0
    setdocktype=1
    setpartialstrut=1
    iconsize=32
}
Plugin {
    type=space
    expand=1
}
Plugin {
    type=tray
}
)";

} // namespace

QString installLauncher(const QString &folder)
{
    const QString bin = folder + QStringLiteral("/bin");
    const QString installed = QStringLiteral("/usr/local/sbin/Verodesk");
    QString launcher = QString::fromUtf8(
        TestSupport::readAll(QStringLiteral(VERODESK_SOURCE_TREE "/packaging/verodesk-start")));
    // A script without the expected path counts as a failure: replace() would change nothing, and
    // the copy would still point at the system-wide program.
    if (!launcher.contains(installed) || !QDir().mkpath(bin))
        return QString();
    launcher.replace(installed, folder + QStringLiteral("/sbin/Verodesk"));
    const QString script = bin + QStringLiteral("/verodesk-start");
    // Qt makes a symbolic link here, which fails if the name is taken, so a second call for the
    // same folder returns empty.
    if (!TestSupport::writeFile(script, launcher.toUtf8())
        || !QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !QFile::link(QStringLiteral(VERODESK_BINARY_PATH), bin + QStringLiteral("/Verodesk")))
        return QString();
    return bin;
}

X11Desktop::X11Desktop(ProgramDriver &driver) : m_driver(driver)
{
    // Set in the constructor because a process copies the environment when it starts: programs the
    // driver started earlier don't see this value.
    m_driver.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"),
                            m_driver.homeDir() + QStringLiteral("/.config"));
}

X11Desktop::~X11Desktop() { stop(); }

bool X11Desktop::start()
{
    // The folder name "verodesk" has to match the --profile argument below, or lxpanel would not
    // pick up this panel.
    const QString profile = m_driver.homeDir() + QStringLiteral("/.config/lxpanel/verodesk/panels");
    if (!QDir().mkpath(profile)
        || !TestSupport::writeFile(profile + QStringLiteral("/panel"), kPanelProfile))
        return false;
    const auto launch = [this](const QString &program, const QStringList &arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_driver.environment());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setWorkingDirectory(m_driver.homeDir());
        process->start(program, arguments);
        const bool started = process->waitForStarted(ProgramDriver::waitMs(10000));
        // Kept even when the start failed; stop() skips processes that are not running.
        m_processes.push_back(std::move(process));
        return started;
    };
    if (!launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}))
        return false;
    // The window manager is up once the window it names on the root window
    // exists and is openbox's (a stopped one's name may linger there).
    const QDeadlineTimer deadline(ProgramDriver::waitMs(20000));
    bool managed = false;
    while (!managed && !deadline.hasExpired()) {
        bool ok = false;
        const QString root = ProgramDriver::run(
            QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
            &ok);
        // The window id follows a '#', as in "window id # 0x20000a", which gives "0x20000a".
        // Without the property there is no '#', the id is empty and the loop tries again.
        const QString id = root.section(QLatin1Char('#'), 1).trimmed();
        if (ok && !id.isEmpty()) {
            const QString name = ProgramDriver::run(
                QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")}, &ok);
            managed = ok && name.contains(QStringLiteral("\"Openbox\""));
        }
        if (!managed)
            QThread::msleep(50);
    }
    if (!managed || !launch(QStringLiteral("lxpanel"), {QStringLiteral("--profile"), QStringLiteral("verodesk")}))
        return false;
    // Managed and along the top.
    return !Road::waitForWindowSized(m_driver, QStringLiteral("^panel$"), kPanel.size()).isEmpty()
        && Road::windowGeometry(m_driver.waitForWindow(QStringLiteral("^panel$"))) == kPanel;
}

void X11Desktop::stop()
{
    // Last started, first stopped, so the panel goes while its window manager still runs.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        QProcess &process = **it;
        if (process.state() == QProcess::NotRunning)
            continue;
        process.terminate();
        if (!process.waitForFinished(ProgramDriver::waitMs(5000))) {
            process.kill();
            process.waitForFinished(ProgramDriver::waitMs(5000));
        }
    }
    // Leaves nothing for the destructor's own stop() to do after an explicit one.
    m_processes.clear();
}

QString X11Desktop::waitForTrayIcon(qint64 programPid) const
{
    const QDeadlineTimer deadline(ProgramDriver::waitMs(20000));
    do {
        bool ok = false;
        const QString out = ProgramDriver::run(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(programPid)},
            &ok);
        for (const QString &id : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Embedded in the tray: a small window inside the panel.
            const QRect r = Road::windowGeometry(id);
            // With a panel 36 high, the widest icon accepted is 72 pixels. A 32 x 32 window at
            // (1880, 2) passes; one as wide as the panel does not.
            if (r.isValid() && kPanel.contains(r) && r.width() <= kPanel.height() * 2)
                return id.trimmed();
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return QString();
}
