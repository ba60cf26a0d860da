#pragma once

#include "mainwindow/kestrova.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "services/alerts/monitorservice.h"
#include "services/webstatus/webstatusserver.h"

#include <QTimer>

// The window's members that the monitoring tests look at or drive.
class KestrovaTestAccess {
public:
    explicit KestrovaTestAccess(Kestrova& window) : w(window) {}
    Ui_KestrovaClass& ui() { return w.ui; }
    bool scanInProgress() const { return w.scanInProgress; }
    QList<DiskInfo> disks() const { return w.disks; }
    WindowsDiskEventMonitor* diskEventMonitor() { return w.diskEventMonitor; }
    QTimer* monitorTimer() { return w.monitorService->timer; }
    quint16 statusServerPort() const { return w.webStatusServer->port(); }
    QList<QMessageBox*> openAlertBoxes() const { return w.alertBoxes.openBoxes(); }
    void refresh() { w.onRefreshTriggered(); }

private:
    Kestrova& w;
};

namespace monitorwindow {

class NoHotKeys : public platform::GlobalHotKeys {
public:
    bool registerHotKey(int, Qt::KeyboardModifiers, int) override { return true; }
    void unregisterHotKey(int) override {}
};
class NoDeviceChanges : public platform::DeviceChangeMonitor {};

} // namespace monitorwindow
