#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Runs the real Verodesk program on the test's display (the test runs under
// its own Xvfb) with a private data root, HOME and runtime directory, and
// drives it the way a person would: xdotool clicks and keys, screenshots.
// Positions are design units (1920 x 1080), scaled to the screen.
class ProgramDriver
{
public:
    // languages: the folders made under course/ ("en" by default).
    explicit ProgramDriver(const QStringList &languages = {QStringLiteral("en")});
    ~ProgramDriver();

    QString dataRoot() const;    // ends in "/"
    QString homeDir() const;
    QString runtimeDir() const;
    QProcessEnvironment environment() const { return m_env; }
    void setEnvironment(const QString &name, const QString &value);

    // Fills the data root with the course tool's sample; false without the tool.
    bool makeSampleCourse();

    // Starts one more instance of the program with this driver's environment.
    // The first started one is process().
    QProcess *start(const QStringList &arguments = {});
    QProcess *process() const { return m_processes.empty() ? nullptr : m_processes.front().get(); }

    // Window id of a visible window whose title matches the regular
    // expression, or empty after the timeout.
    QString waitForWindow(const QString &titleRegExp, int timeoutMs = 20000) const;
    bool isWindowVisible(const QString &titleRegExp) const;
    bool waitForWindowGone(const QString &titleRegExp, int timeoutMs = 20000) const;
    // The home page is the window titled "home".
    QString waitForHomePage(int timeoutMs = 20000) const;

    bool click(int designX, int designY, int button = 1) const;
    bool moveMouse(int designX, int designY) const;
    // Starts a click and returns at once, for a test that watches what the
    // click sets off while it happens; the caller waits for the process.
    std::unique_ptr<QProcess> startClick(QPoint designPos, int button = 1) const;
    // xdotool key names, e.g. "Return", "ctrl+a".
    bool key(const QString &keys, const QString &windowId = QString()) const;
    bool type(const QString &text) const;
    bool focusWindow(const QString &windowId) const;

    QImage screenshot(const QString &path = QString()) const;
    // Waits until two screenshots in a row are the same.
    QImage waitForStillScreen(int timeoutMs = 10000) const;

    // Waits for a started process to end; false on timeout.
    static bool waitForExit(QProcess *process, int timeoutMs = 20000);
    // Ends every started process still running.
    void stop();

    static QString run(const QString &program, const QStringList &arguments, bool *ok = nullptr,
                       int timeoutMs = 20000);

    // A wait of the given length on this machine: longer by the whole factor
    // VERODESK_WAIT_FACTOR (an emulated run sets it), else unchanged. Every
    // wait above goes through it.
    static int waitMs(int ms);

private:
    QPoint toScreen(int designX, int designY) const;

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
