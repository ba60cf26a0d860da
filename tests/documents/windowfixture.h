#pragma once

// What the window tests of this folder share: a window over simulated drives, with
// boxes answered by the prompter, single shots run by hand and a tray, and the
// window's private members.
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/shell/language.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/settingsapply/settingsdialogrunner.h"
#include "mainwindow/windowports.h"
#include "platform/backend.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "platform/sim/simdrive.h"
#include "platform/system/systemports.h"
#include "services/remote/agenthttp.h"
#include "services/remote/remoteagentclient.h"
#include "services/update/updatecheck.h"
#include "services/webstatus/webstatusserver.h"
#include "settings/settingsdialog.h"
#include "views/alertlogdialog.h"
#include "support/scriptedprompter.h"
#include "support/simdrives.h"
#include "support/statusbartimeout.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"
#include "webstatus/loopbackhttp.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <optional>


// The window's private members, for these tests.
class KestrovaTestAccess {
public:
    explicit KestrovaTestAccess(Kestrova& window) : w(window) {}
    QList<DiskInfo>& disks() { return w.disks; }
    AppSettings& settings() { return w.settings; }
    bool& adminElevated() { return w.adminElevated; }
    bool& scanInProgress() { return w.scanInProgress; }
    bool& selfTestRunning() { return w.selfTestRunning; }
    bool& selfTestQueueActive() { return w.selfTestQueueActive; }
    bool updateCheckRunning() { return w.updateCheckRunning; }
    WebStatusServer* server() { return w.webStatusServer; }
    QTimer* remotePollTimer() { return w.remotePollTimer; }
    QList<RemoteAgentSnapshot>& remoteSnapshots() { return w.remoteSnapshots; }
    QList<NasSnapshot>& nasSnapshots() { return w.nasSnapshots; }
    QListWidget* diskList() { return w.ui.diskListWidget; }
    QString statusMessage() { return w.statusBar()->currentMessage(); }
    int statusTimeout() { return testsupport::statusMessageTimeout(w.statusBar()); }
    QString trayToolTip() { return w.trayIcon ? w.trayIcon->toolTip() : QString(); }
    void restartWebStatus() { w.restartWebStatus(); }
    void configureRemotePolling() { w.configureRemotePolling(); }
    // Starts a poll of the remote hosts and NAS boxes (it runs off the window's thread).
    void startPoll() { w.onRemotePollTimer(); }
    bool remotePollRunning() const { return w.remotePollRunning; }
    // A poll, waited for until its snapshots are in.
    void pollNow()
    {
        w.onRemotePollTimer();
        QTRY_VERIFY_WITH_TIMEOUT(!w.remotePollRunning, 60000);
    }
    QString selfTestRequest(int mode) { return w.handleAgentSelfTestRequest(mode); }
    QString acousticRequest(const QUrl& url) { return w.handleAgentAcousticRequest(url); }
    QString buildStatusXml() { return w.buildStatusXml(); }
    // What the tests change behind the window's back, the window is told of.
    void statusChanged() { w.statusChanged(); }
    // The status server's answer for a route now (without a turn of the event loop),
    // and the same document built afresh from the window's state.
    QString served(const QString& route) { return statusRoute(route).served(); }
    QString built(const QString& route) { return statusRoute(route).built(); }
    void clearMessageLog() { w.clearMessageLog(); }
    void showDisks(const QList<DiskInfo>& list)
    {
        w.disks = list;
        w.populateDiskList(list, false);
        w.statusChanged();
    }
    QList<DiskInfo> filterScannedDisks(const QList<DiskInfo>& scanned) { return w.filterScannedDisks(scanned); }
    QDateTime& lastScanAt() { return w.lastScanAt; }
    void monitorTick() { w.onMonitorTick(); }
    void handleAlerts(const QList<AlertRecord>& alerts) { w.handleAlerts(alerts); }
    void refreshTabViews() { w.refreshTabViews(); }
    // Shows a page as its tab does (a page is built when first shown).
    void showPage(QWidget* page) { w.onShowTabRequested(page); }
    QWidget* logPage() { return w.ui.logTab; }
    QWidget* diskPerformancePage() { return w.ui.benchmarkTab; }
    QTableWidget* logTable() { return w.ui.logTable; }
    QTableWidget* benchmarkHistoryTable() { return w.ui.benchmarkHistoryTable; }
    void showMessageLog() { w.onShowAlertLogTriggered(); }
    QWidget* messageLog() { return w.alertLogDialog; }
    void reinitialize(int index) { w.reinitializeDiskStructure(index); }
    void secureErase(int index) { w.secureEraseDisk(index); }

private:
    struct StatusRoute {
        std::function<QString()> served;
        std::function<QString()> built;
    };
    StatusRoute statusRoute(const QString& route)
    {
        WebStatusServer& server = *w.webStatusServer;
        const QHash<QString, StatusRoute> routes{
            {"/", {server.statusHtmlCallback, [this] { return w.buildStatusHtml(); }}},
            {"/status.json", {server.statusJsonCallback, [this] { return w.buildStatusJson(); }}},
            {"/status.xml", {server.statusXmlCallback, [this] { return w.buildStatusXml(); }}},
            {"/agent/v1/info", {server.agentInfoCallback, [this] { return w.buildAgentInfoWithHost(); }}},
            {"/agent/v1/selftest/status", {server.agentSelfTestStatusCallback, [this] { return w.buildSelfTestStatusJson(); }}},
        };
        return routes.value(route);
    }

    Kestrova& w;
};

namespace windowtest {

// Simulated drives of these tests: 0 a SATA disk with the security feature set, 1 a
// serial-less one, 2 the disk holding the system volume, 3 a SATA hard disk that
// only takes the acoustic level.
inline QList<platform::SimDriveSpec> driveSpecs()
{
    return {
        testsupport::simDrive(R"({"driveNumber": 0, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {"serial": "WD-1234", "model": "Erasable", "words": {"90": 30}}, "security": {}}})"),
        testsupport::simDrive(R"({"driveNumber": 1, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {"model": "Nameless"}, "security": {}}})"),
        testsupport::simDrive(R"({"driveNumber": 2, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {}, "security": {}},
                     "layout": {"style": "gpt", "partitions": [{"offset": 1048576, "length": 900}]},
                     "volumes": [{"name": "V", "mountPaths": ["C:\\"], "fileSystem": "NTFS", "totalBytes": 900, "partition": 0}]})"),
        testsupport::simDrive(R"({"driveNumber": 3, "descriptor": {"busType": "sata"}, "sizeBytes": 1000, "ata": {"identify": {}}})"),
    };
}

inline std::shared_ptr<platform::SimBackend> drives()
{
    return testsupport::simBackend(driveSpecs());
}

inline const platform::SimAtaControlState& driveState(int driveNumber)
{
    auto channel = platform::currentBackend().storage().openDrive(driveNumber, platform::DriveAccess::ReadOnly);
    return static_cast<platform::SimDrive&>(channel->drive()).state().control;
}

inline DiskInfo disk(int index, const QString& model, const QString& serial)
{
    DiskInfo d;
    d.index = index;
    d.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(index);
    d.deviceNode = QStringLiteral("/dev/sd") + QChar(u'a' + index);
    d.busType = BusSata;
    d.mediaType = MediaHdd;
    d.rotationRpm = 7200;
    d.smartSupported = true;
    d.model = model;
    d.serial = serial;
    d.healthScore = 90;
    d.healthLevel = HealthGood;
    d.temperatureC = 30;
    return d;
}

// Hot keys that bind nothing: the desktop's are not the tests' business.
class NoHotKeys : public platform::GlobalHotKeys {
public:
    bool registerHotKey(int, Qt::KeyboardModifiers, int) override { return true; }
    void unregisterHotKey(int) override {}
};

// Receives the URLs the program hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

// The body of one GET answered by the window's status server.
inline QByteArray get(quint16 port, const QByteArray& target)
{
    const QByteArray response =
        loopbackhttp::exchange(port, {"GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"});
    return response.mid(response.indexOf("\r\n\r\n") + 4);
}

} // namespace windowtest

// The fixture: each test builds its window with makeWindow.
class WindowTestBase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<testsupport::TempStore> store;
    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<ScriptedPrompter> prompter;
    QList<std::pair<int, std::function<void()>>> singleShots; // (msecs, call), run by hand

    std::unique_ptr<Kestrova> makeWindow(const std::function<void(AppSettings&)>& change = {})
    {
        AppSettings s = AppSettings::load();
        s.checkUpdatesOnStartup = false;
        if (change)
            change(s);
        s.save();
        auto window = std::make_unique<Kestrova>();
        KestrovaTestAccess access(*window);
        [[maybe_unused]] const bool settled = QTest::qWaitFor([&] { return !access.scanInProgress(); }, 10000);
        prompter->boxes.clear();
        return window;
    }

protected Q_SLOTS:
    void init()
    {
        platform::installBackend(windowtest::drives());
        store = std::make_unique<testsupport::TempStore>();
        data = std::make_unique<QTemporaryDir>();
        // The history database is opened once per process: its folder lives as long.
        static const QTemporaryDir historyFolder;
        qputenv("XDG_DATA_HOME", historyFolder.path().toLocal8Bit());
        platform::installSystemPorts(platform::createSystemPorts(QStringLiteral("sim"), data->filePath(QStringLiteral("sim"))));
        prompter = std::make_unique<ScriptedPrompter>();
        singleShots.clear();
        installPorts(std::nullopt);
    }

    // attended: whether a person sees the boxes; unset keeps the program's rule (no
    // one does offscreen).
    void installPorts(std::optional<bool> attended)
    {
        WindowPorts ports;
        ports.singleShot = [this](int msecs, QObject*, std::function<void()> call) {
            singleShots.append({msecs, std::move(call)});
        };
        ports.systemTrayAvailable = [] { return true; };
        ports.makeHotKeys = [] { return std::unique_ptr<platform::GlobalHotKeys>(std::make_unique<windowtest::NoHotKeys>()); };
        ports.makeDeviceMonitor = [] { return std::make_unique<platform::DeviceChangeMonitor>(); };
        if (attended)
            ports.attended = [value = *attended] { return value; };
        installWindowPorts(std::move(ports));
    }

    void cleanup()
    {
        installTranslator(qApp, QStringLiteral("en")); // also after a failed test in another language
        setSettingsDialogRunner({});
        prompter.reset();
        resetWindowPorts();
        store.reset();
        platform::installBackend(nullptr);
    }

};
