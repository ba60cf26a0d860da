// The disk scan: starting it (first scan, refresh, monitor tick, disk events) and
// taking its result into the disk list, the views and the scheduled work.
#include "mainwindow/kestrova.h"

#include "app/control/spindownsettings.h"
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/shell/explorericons.h"
#include "disk/diskscanworker.h"
#include "mainwindow/firstframegate.h"
#include "platform/system/heaptuning.h"
#include "services/alerts/monitorservice.h"
#include "views/prompter.h"

#include <QTimer>
#include <QWindow>

namespace {

// Runs a call once a window has been exposed (the call queued behind the paint of
// its first frame), or after a second at the latest: a window shown minimised, or
// one that a window manager leaves unmapped, is not exposed.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWindow* window, QObject* context, std::function<void()> call)
        : QObject(context)
        , m_window(window)
        , m_call(std::move(call))
    {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_window->isExposed())
            QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run()
    {
        if (!m_call)
            return;
        m_window->removeEventFilter(this);
        const std::function<void()> call = std::move(m_call);
        m_call = nullptr;
        deleteLater();
        call();
    }

    QWindow* m_window;
    std::function<void()> m_call;
};

} // namespace

// Each scan gets a generation number: the result of a scan that a manual refresh
// replaced arrives late and is dropped, so it can neither end nor clear the scan
// that runs now (the new scan reads the same disks a moment later).
void Kestrova::startDiskScan()
{
    if (scanJob.isActive() || scanInProgress)
        return;
    // What the last cycle freed (its rows, boxes, balloons, reads) goes back to the
    // system before the next one starts: a window left running for months stays flat.
    platform::releaseFreedHeap();
    scanInProgress = true;
    ui.actionRefresh->setEnabled(false);
    ui.diskListWidget->setEnabled(false);
    resetDetailViews();
    const quint64 generation = ++scanGeneration;
    auto* worker = new DiskScanWorker;
    connect(worker, &DiskScanWorker::scanProgress, this, &Kestrova::onScanProgress);
    connect(worker, &DiskScanWorker::scanFinished, this,
            [this, generation](const QList<DiskInfo>& scanned) { acceptScanResult(generation, scanned); });
    connect(worker, &DiskScanWorker::scanFailed, this,
            [this, generation](const QString& error) { rejectScanResult(generation, error); });
    scanJob.start(worker, [](DiskScanWorker* scan, const std::atomic_bool*) { scan->startScan(); });
}

// A window on its way to the screen shows its first frame before it takes in a scan:
// the result's rows, boxes and charts would hold that frame back (the scan of real
// disks usually ends after it anyway).
void Kestrova::acceptScanResult(quint64 generation, const QList<DiskInfo>& scanned)
{
    if (generation != scanGeneration)
        return;
    QWindow* native = windowHandle();
    if (isVisible() && native && !native->isExposed()) {
        new AfterFirstFrame(native, this, [this, generation, scanned] {
            if (generation == scanGeneration)
                onScanFinished(scanned);
        });
        return;
    }
    onScanFinished(scanned);
}

void Kestrova::rejectScanResult(quint64 generation, const QString& error)
{
    if (generation == scanGeneration)
        onScanFailed(error);
}

// A running scan is asked to quit (it cannot be cancelled) and given up to 3000 ms;
// the new scan starts either way.
void Kestrova::onRefreshTriggered()
{
    spinDownAfterScan = false;
    if (scanJob.isActive())
        scanJob.finish();
    scanInProgress = false;
    ui.diskListWidget->clear();
    disks.clear();
    startDiskScan();
}

void Kestrova::endScan()
{
    scanInProgress = false;
    ui.actionRefresh->setEnabled(true);
    ui.diskListWidget->setEnabled(true);
    if (scanJob.isActive())
        scanJob.finish();
}

// USB and RAID disks stay out of the list when their setting is off; order kept.
QList<DiskInfo> Kestrova::filterScannedDisks(const QList<DiskInfo>& scanned) const
{
    QList<DiskInfo> kept;
    for (const DiskInfo& disk : scanned) {
        if ((disk.busType == BusUsb && !settings.usbDrives) || (disk.busType == BusRaid && !settings.raidDrives))
            continue;
        kept << disk;
    }
    return kept;
}

void Kestrova::onScanFinished(const QList<DiskInfo>& scanned)
{
    const int selected = selectedDiskIndex();
    disks = filterScannedDisks(scanned);
    processScanResults(disks);
    populateDiskList(disks, selected < 0);
    endScan();
    lastScanAt = QDateTime::currentDateTime();
    statusChanged(); // a request from now on sees this cycle

    showStatusBarLastUpdated();
    updateTitleAndTray();
    updateExplorerDriveIcons(disks, settings.driveHealthIcons);
    refreshStatusWindow();
    if (showStatusWindowAfterScan) {
        showStatusWindowAfterScan = false;
        firstFrame->whenPainted([this] { onShowStatusWindowTriggered(); });
    }
    if (balloonAfterScan && trayIcon) {
        balloonAfterScan = false;
        int monitored = 0;
        for (const DiskInfo& disk : std::as_const(disks)) {
            if (loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
                ++monitored;
        }
        prompts::trayMessage(trayIcon, tr("Kestrova"), tr("Monitoring %1 drive(s).").arg(monitored),
                             QSystemTrayIcon::Information, 5000);
    }
    warnScheduledTasksReadiness();
    populateVolumeList();

    if (spinDownAfterScan && settings.spinDownAfterBackgroundDetection && adminElevated) {
        QString summary;
        spinDownDisks(disks, settings, &summary);
        statusBar()->showMessage(summary, 6000);
    }
    spinDownAfterScan = false;

    if (ui.diskListWidget->count() == 0) {
        resetDetailViews();
    } else {
        const int row = selected < 0 ? 0 : diskListRowOf(selected);
        ui.diskListWidget->setCurrentRow(row < 0 ? 0 : row);
        const int current = selectedDiskIndex();
        if (current >= 0)
            renderDiskDetails(current);
        refreshTemperatureTab();
        refreshSummaryHealthChart();
        bindPerformanceTab();
        refreshTrendCharts();
        refreshMonitorLog();
    }

    const int intervalMinutes = monitorService ? monitorService->timer->interval() / 60000 : 5;
    statusBar()->showMessage(tr("Scan complete. %1 physical disk(s) scanned, %2 in list (%3 shown). Next auto-scan in %4 min.")
                                 .arg(scanned.size())
                                 .arg(disks.size())
                                 .arg(ui.diskListWidget->count())
                                 .arg(intervalMinutes),
                             5000);
    if (disks.isEmpty() && !scanned.isEmpty())
        statusBar()->showMessage(tr("All detected disks were hidden by Hard Disk Control (USB/RAID) settings."), 8000);
    bindPerformanceTab();

    sendScheduledStatusEmailIfNeeded();
    runScheduledBackupIfDue();
    // The one thing that waits for an answer comes last, after the first frame.
    firstFrame->whenPainted([this] { askPendingPowerAction(); });
}

void Kestrova::onScanFailed(const QString& error)
{
    statusMailCheckDue = false;
    endScan();
    statusBar()->showMessage(error);
    if (isVisible() && attended())
        alertBoxes.showWarning(this, QStringLiteral("scan-failed"), tr("Scan Failed"), error);
}

// Background cycles need disk access and never overlap a running scan.
void Kestrova::onMonitorTick()
{
    if (!adminElevated || scanInProgress)
        return;
    if (settings.scheduledStatusReport)
        statusMailCheckDue = true;
    if (settings.scheduledBackupEnabled)
        backupCheckDue = true;
    if (settings.spinDownIdleMinutes > 0 && lastScanAt.isValid()
        && lastScanAt.secsTo(QDateTime::currentDateTime()) >= qint64(settings.spinDownIdleMinutes) * 60)
        spinDownDisks(disks, settings, nullptr);
    spinDownAfterScan = settings.spinDownAfterBackgroundDetection;
    startDiskScan();
}
