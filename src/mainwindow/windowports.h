#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {
class GlobalHotKeys;
class DeviceChangeMonitor;
}

// What the main window takes from its surroundings besides settings and disks:
// the platform's global hot keys and disk events, single-shot timers (the
// delayed refresh after a disk event, the start-up update check) and the local
// time (self-test schedule, file-name stamps). The program uses the platform's,
// QTimer's and the system clock; tests install fakes and a clock they advance.
struct WindowPorts {
    std::function<std::unique_ptr<platform::GlobalHotKeys>()> makeHotKeys;
    std::function<std::unique_ptr<platform::DeviceChangeMonitor>()> makeDeviceMonitor;
    // Calls `call` once after `msecs`, unless `context` is destroyed first.
    std::function<void(int msecs, QObject* context, std::function<void()> call)> singleShot;
    // Whether the desktop shows tray icons (QSystemTrayIcon::isSystemTrayAvailable).
    std::function<bool()> systemTrayAvailable;
    // The current local date and time.
    std::function<QDateTime()> localNow;
    // Whether a person can see and answer boxes: not without a display, not in
    // service mode. Unattended, nothing interactive is shown at all.
    std::function<bool()> attended;
};

// The program's rule for `attended`: a real display (not Qt's "offscreen" or
// "minimal" platform) and not the child of the service.
bool attendedSession(const QString& platformName, bool serviceChild);

// The ports in use: the installed ones, else the program's.
const WindowPorts& windowPorts();
// Installs ports for the windows built afterwards (tests); empty members keep the
// program's. resetWindowPorts() restores the program's.
void installWindowPorts(WindowPorts ports);
void resetWindowPorts();
