/*
 * Holds one process-wide set of replaceable functions, filled with the program's own on first use.
 * Installing swaps in a merged set, and resetting puts the program's back. Readers get a reference
 * to the shared set, so a later install shows through a reference they already hold; no lock
 * guards it.
 */
#include "mainwindow/windowports.h"

#include "app/shell/servicesupervisor.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

WindowPorts programPorts()
{
    WindowPorts ports;
    ports.makeHotKeys = platform::createGlobalHotKeys;
    ports.makeDeviceMonitor = platform::createDeviceChangeMonitor;
    ports.singleShot = [](int msecs, QObject* context, std::function<void()> call) {
        QTimer::singleShot(msecs, context, std::move(call));
    };
    ports.systemTrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    ports.localNow = [] { return QDateTime::currentDateTime(); };
    ports.attended = [] { return attendedSession(QGuiApplication::platformName(), isServiceChild()); };
    return ports;
}

WindowPorts& currentPorts()
{
    static WindowPorts ports = programPorts();
    return ports;
}

} // namespace

bool attendedSession(const QString& platformName, bool serviceChild)
{
    // Either condition alone makes the session unattended: a service's child stays so even on a
    // real display.
    return !serviceChild && platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

const WindowPorts& windowPorts()
{
    return currentPorts();
}

void installWindowPorts(WindowPorts ports)
{
    // The merge starts from the program's ports, not from those installed before: a second install
    // that sets only localNow also drops an earlier fake singleShot.
    WindowPorts merged = programPorts();
    if (ports.makeHotKeys)
        merged.makeHotKeys = std::move(ports.makeHotKeys);
    if (ports.makeDeviceMonitor)
        merged.makeDeviceMonitor = std::move(ports.makeDeviceMonitor);
    if (ports.singleShot)
        merged.singleShot = std::move(ports.singleShot);
    if (ports.systemTrayAvailable)
        merged.systemTrayAvailable = std::move(ports.systemTrayAvailable);
    if (ports.localNow)
        merged.localNow = std::move(ports.localNow);
    if (ports.attended)
        merged.attended = std::move(ports.attended);
    currentPorts() = std::move(merged);
}

void resetWindowPorts()
{
    currentPorts() = programPorts();
}
