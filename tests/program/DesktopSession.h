#pragma once

#include "ProgramDriver.h"

#include <QProcess>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

// Puts the packaged launcher, verodesk-start, into folder/bin beside a link
// to the built program, with its update path moved to folder/sbin (where
// nothing is installed). Returns the bin folder, or empty.
QString installLauncher(const QString &folder);

// The X11 desktop of Raspberry Pi OS on the test's display: openbox as the
// window manager and lxpanel with a panel along the top that holds a
// system tray. Started with the driver's environment and stopped with it.
class X11Desktop
{
public:
    static constexpr QRect kPanel{0, 0, 1920, 36};

    explicit X11Desktop(ProgramDriver &driver);
    ~X11Desktop();

    // Starts both and waits until the window manager runs and the panel is shown.
    bool start();
    void stop();

    // Window id of the program's tray icon inside the panel's tray, or empty.
    QString waitForTrayIcon(qint64 programPid) const;

private:
    ProgramDriver &m_driver;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
