#pragma once

#include "mainwindow/kestrova.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "services/alerts/monitorservice.h"
#include "services/webstatus/webstatusserver.h"
#include "support/httpreceiver.h"
#include "support/realsmtpserver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

// The window's members that the monitoring tests look at or drive.
class KestrovaTestAccess {
public:
    explicit KestrovaTestAccess(Kestrova& window) : w(window) {}
    KestrovaForm& ui() { return w.ui; }
    // Shows a page as its tab does (a page is built when first shown).
    void showPage(QWidget* page) { w.onShowTabRequested(page); }
    bool scanInProgress() const { return w.scanInProgress; }
    bool updateCheckRunning() const { return w.updateCheckRunning; }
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

// A fresh folder for XDG_DATA_HOME (and the files a test keeps beside the history).
// The process-wide history database stays in the folder where the first window
// opened it, so every folder lives until the process ends.
inline QString freshDataHome()
{
    static QTemporaryDir root;
    static int count = 0;
    const QString path = root.filePath(QString::number(++count));
    QDir().mkpath(path);
    return path;
}

// Alert e-mails to the SMTP server (plain, no login), webhooks to the receiver's "/hook".
inline void sendAlertsTo(AppSettings& s, const RealSmtpServer& smtp, const HttpReceiver& webhook)
{
    s.email.enabled = true;
    s.email.smtpHost = QStringLiteral("127.0.0.1");
    s.email.smtpPort = smtp.startTlsPort;
    s.email.useTls = false;
    s.email.senderEmail = QStringLiteral("kestrova@x.test");
    s.email.recipient = QStringLiteral("ops@x.test");
    s.webhookEnabled = true;
    s.webhookUrl = webhook.url(QStringLiteral("/hook")).toString();
}

} // namespace monitorwindow
