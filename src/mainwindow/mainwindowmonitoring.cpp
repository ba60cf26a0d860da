// The disk scan: starting it (first scan, refresh, monitor tick, disk events) and
// taking its result into the disk list.
#include "mainwindow/kestrova.h"

#include "disk/diskscanworker.h"
#include "services/alerts/monitorservice.h"
#include "views/prompter.h"

#include <QTimer>

void Kestrova::startDiskScan()
{
    if (scanJob.isActive() || scanInProgress)
        return;
    scanInProgress = true;
    ui.actionRefresh->setEnabled(false);
    ui.diskListWidget->setEnabled(false);
    resetDetailViews();
    auto* worker = new DiskScanWorker;
    connect(worker, &DiskScanWorker::scanProgress, this, &Kestrova::onScanProgress);
    connect(worker, &DiskScanWorker::scanFinished, this, &Kestrova::onScanFinished);
    connect(worker, &DiskScanWorker::scanFailed, this, &Kestrova::onScanFailed);
    scanJob.start(worker, [](DiskScanWorker* scan, const std::atomic_bool*) { scan->startScan(); });
}

// A running scan is asked to quit (it cannot be cancelled) and given up to 3000 ms;
// the new scan starts either way, and a late result of the old one is taken as well.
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

// The end of a scan: only the result of the scan now running releases its thread
// (a late result of a replaced scan must not wait for the new one).
void Kestrova::endScan()
{
    scanInProgress = false;
    ui.actionRefresh->setEnabled(true);
    ui.diskListWidget->setEnabled(true);
    if (scanJob.isActive() && sender() == scanJob.worker())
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
    populateDiskList(disks, false);
    endScan();
    lastScanAt = QDateTime::currentDateTime();
    showStatusBarLastUpdated();

    if (ui.diskListWidget->count() == 0) {
        resetDetailViews();
    } else {
        const int row = selected < 0 ? 0 : diskListRowOf(selected);
        ui.diskListWidget->setCurrentRow(row < 0 ? 0 : row);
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
}

void Kestrova::onScanFailed(const QString& error)
{
    statusMailCheckDue = false;
    endScan();
    statusBar()->showMessage(error);
    if (isVisible())
        prompts::warning(this, tr("Scan Failed"), error);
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
    spinDownAfterScan = settings.spinDownAfterBackgroundDetection;
    startDiskScan();
}

void Kestrova::onWindowsDiskEvents(const QList<WindowsDiskEventRecord>& events)
{
    Q_UNUSED(events);
}
