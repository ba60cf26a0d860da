// The job tabs of the surface scan, the benchmark and the storage analysis. Each
// job runs through its runner on a thread of its own; the tabs' controls follow
// the decisions of services/jobs/jobcontrols.h.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "disk/benchmark/benchmarkworker.h"
#include "disk/displaynames.h"
#include "disk/spacescan/spacescanworker.h"
#include "disk/surfacescan/badsectorscanworker.h"
#include "disk/volumes/volumes.h"
#include "services/jobs/jobcontrols.h"
#include "services/jobs/jobtexts.h"
#include "views/prompter.h"

namespace {

// Allocates the item with no parent: the caller must pass it to setItem at once, because the table
// then owns it and deletes it when the row goes or the cell is replaced.
QTableWidgetItem* cell(const QString& text)
{
    return new QTableWidgetItem(text);
}

// QD32 rates: rounded operations per second, "-" when not measured.
QString iopsText(double iops)
{
    // Zero and negative rates both give "-"; 12345.6 gives "12346", without a unit, so the history
    // table can use the bare number.
    return iops > 0 ? QString::number(iops, 'f', 0) : QStringLiteral("-");
}

} // namespace

// Returns a copy, so a caller can keep the disk through a question box or a whole job although a
// refresh clears the list meanwhile. No selection, or an index beyond the current list, gives
// nullopt.
std::optional<DiskInfo> Kestrova::selectedDisk() const
{
    const int index = selectedDiskIndex();
    if (index < 0 || index >= disks.size())
        return std::nullopt;
    return disks.at(index);
}

// ---- Surface scan ----

void Kestrova::onQuickSectorScan()
{
    startSectorScan(BadSectorScanQuick);
}

// Asked even while a scan runs; the start then refuses silently.
void Kestrova::onDeepSectorScan()
{
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk)
        return;
    // The size is in decimal gigabytes with one digit: 500107862016 bytes reads as "500.1 GB".
    const QString text =
        QStringLiteral("Deep scan reads the ENTIRE disk (%1 GB) sector by sector.\n"
                       "It is strictly read-only, but on a mechanical disk it can take several hours. "
                       "You can cancel at any time.\n\nContinue?")
            .arg(double(disk->sizeBytes) / 1e9, 0, 'f', 1);
    if (prompts::question(this, QStringLiteral("Full Surface Scan"), text, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::NoButton)
        == QMessageBox::Yes)
        startSectorScan(BadSectorScanDeep);
}

// Shared by the quick and the deep scan. It prepares the tab, records which disk is tested and
// hands the worker to the job runner; the rest happens in onSectorScanProgress and
// onSectorScanFinished.
void Kestrova::startSectorScan(BadSectorScanMode mode)
{
    // Both checks count: the flag covers the time until the result is taken in, while the job can
    // still be active after the flag has been cleared.
    if (sectorScanRunning || sectorScanJob.isActive())
        return;
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk)
        return;
    ui.sectorScanTab->build(); // a scan from the disk list's menu reports on its page
    sectorScanRunning = true;
    // The key is fixed at the start because the selection may change during the scan; the finish
    // slot files the result under this key, not under the disk selected then.
    sectorScanDiskKey = HistoryDatabase::diskKey(*disk);
    updateSectorScanButtons();
    ui.sectorScanProgress->setValue(0);
    ui.sectorScanStatus->setText(displayedSurfaceScanText(QStringLiteral("Starting %1...").arg(badSectorScanModeName(mode))));
    ui.sectorScanTable->setRowCount(0);

    auto* worker = new BadSectorScanWorker;
    connect(worker, &BadSectorScanWorker::scanProgress, this, &Kestrova::onSectorScanProgress);
    connect(worker, &BadSectorScanWorker::scanFinished, this, &Kestrova::onSectorScanFinished);
    // The worker gets the runner's flag before it starts, so that requestCancel() reaches it. The
    // start function can therefore ignore its own flag argument.
    worker->setCancelFlag(sectorScanJob.cancelFlag());
    // Disk and mode are captured by value: the job must not read the window's disk list, which a
    // refresh can clear while the scan runs.
    sectorScanJob.start(worker, [disk = *disk, mode](BadSectorScanWorker* scan, const std::atomic_bool*) {
        scan->startScan(disk, mode);
    });
}

// The cancel button stays enabled: the scan ends through its finish slot.
void Kestrova::onCancelSectorScan()
{
    ui.sectorScanTab->build();
    sectorScanJob.requestCancel();
    ui.sectorScanStatus->setText(displayedSurfaceScanText(QStringLiteral("Cancelling scan...")));
}

// Takes the result in before releasing the job: the issues are stored and shown, then the running
// flag is cleared so that the buttons are computed for an idle tab.
void Kestrova::onSectorScanFinished(const BadSectorScanResult& result)
{
    ui.sectorScanTab->build();
    lastSectorScans.insert(sectorScanDiskKey, result);
    fillSectorScanTable(result);
    sectorScanRunning = false;
    updateSectorScanButtons();
    sectorScanJob.finish();
    ui.sectorScanProgress->setValue(100);
    statusBar()->showMessage(displayedSurfaceScanText(result.summary), 8000);
}

// Writes straight to the tab's widgets, so the page must have been built; onSectorScanFinished
// sees to that first.
void Kestrova::fillSectorScanTable(const BadSectorScanResult& result)
{
    ui.sectorScanStatus->setText(displayedSurfaceScanText(result.summary));
    QTableWidget* table = ui.sectorScanTable;
    // Setting the row count drops surplus rows of an earlier result, and the loop replaces the
    // cells of those that remain. A result without issues leaves an empty table.
    table->setRowCount(int(result.issues.size()));
    for (int row = 0; row < result.issues.size(); ++row) {
        const SectorIssue& issue = result.issues.at(row);
        table->setItem(row, 0, cell(QString::number(issue.lba)));
        table->setItem(row, 1, cell(QString::number(issue.elapsedMs)));
        QTableWidgetItem* kind = cell(displayedSectorIssueKind(issue.kind));
        // The colour is chosen from the raw kind, not from the displayed text, so it does not
        // depend on how the kind is worded for the user: red for a read error, orange for any
        // other kind.
        kind->setForeground(issue.kind == QLatin1String("Read Error") ? QColor(200, 40, 40) : QColor(200, 120, 0));
        table->setItem(row, 2, kind);
    }
}

// Recomputes all three buttons from the selection and the running flag, so it has to be called
// after either one changes.
void Kestrova::updateSectorScanButtons()
{
    if (!ui.sectorScanTab->isBuilt())
        return;
    const SectorScanControls controls = sectorScanControls(selectedDiskIndex() >= 0, sectorScanRunning);
    ui.btnQuickScan->setEnabled(controls.quick);
    ui.btnDeepScan->setEnabled(controls.deep);
    ui.btnCancelSectorScan->setEnabled(controls.cancel);
}

// ---- Benchmark ----

void Kestrova::onStartBenchmark()
{
    // Checked before the question, so that a second click during a benchmark neither asks again
    // nor starts another one.
    if (benchmarkRunning || benchmarkJob.isActive())
        return;
    // The disk is taken before the question: the result belongs to the disk the
    // user agreed to test, whatever is selected when it ends.
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk) {
        prompts::information(this, QStringLiteral("Benchmark"), QStringLiteral("Select a disk first."));
        return;
    }
    if (prompts::question(this, QStringLiteral("Start Benchmark"),
                          QStringLiteral("This will create a temporary file on the selected disk and run read/write "
                                         "tests.\nContinue?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    // The page has to exist before the controls are set and the test size is read from its spin
    // box further down.
    ui.benchmarkTab->build();
    benchmarkRunning = true;
    benchmarkDiskKey = HistoryDatabase::diskKey(*disk);
    applyBenchmarkControls();
    ui.benchmarkProgress->setValue(0);
    ui.benchmarkStatus->setText(QStringLiteral("Starting benchmark..."));

    auto* worker = new BenchmarkWorker;
    connect(worker, &BenchmarkWorker::benchmarkProgress, this, &Kestrova::onBenchmarkProgress);
    connect(worker, &BenchmarkWorker::benchmarkFinished, this, &Kestrova::onBenchmarkFinished);
    // Widgets may only be read on the GUI thread, so the size is taken here and passed to the job
    // as a plain number.
    const int sizeMB = ui.spinBenchmarkSize->value();
    worker->setCancelFlag(benchmarkJob.cancelFlag());
    benchmarkJob.start(worker, [disk = *disk, sizeMB](BenchmarkWorker* bench, const std::atomic_bool*) {
        bench->startBenchmark(disk, sizeMB);
    });
}

void Kestrova::onCancelBenchmark()
{
    ui.benchmarkTab->build();
    benchmarkJob.requestCancel();
    ui.benchmarkStatus->setText(QStringLiteral("Cancelling benchmark..."));
}

// The result is saved before the history is reloaded, so the new run can appear in the table. The
// job is released last; until then its active state still blocks a new start.
void Kestrova::onBenchmarkFinished(const BenchmarkResult& result)
{
    ui.benchmarkTab->build();
    showBenchmarkResult(result);
    // Saved under the key recorded at the start, whatever disk is selected now; without a key the
    // result is shown but not stored.
    if (!benchmarkDiskKey.isEmpty())
        HistoryDatabase::instance().insertBenchmark(benchmarkDiskKey, result);
    benchmarkRunning = false;
    applyBenchmarkControls();
    ui.benchmarkProgress->setValue(100);
    refreshBenchmarkHistory();
    statusBar()->showMessage(result.summary, 8000);
    benchmarkJob.finish();
}

// Has no check for an unbuilt page, unlike updateSectorScanButtons; the start and finish paths
// build the tab before calling it.
void Kestrova::applyBenchmarkControls()
{
    const BenchmarkControls controls = benchmarkControls(benchmarkRunning);
    ui.btnStartBenchmark->setEnabled(controls.start);
    ui.btnCancelBenchmark->setEnabled(controls.cancel);
}

void Kestrova::showBenchmarkResult(const BenchmarkResult& result)
{
    ui.valueSeqRead->setText(formatSpeed(result.seqReadMBps));
    ui.valueSeqWrite->setText(formatSpeed(result.seqWriteMBps));
    ui.valueRandRead->setText(formatSpeed(result.rand4kReadMBps));
    ui.valueRandWrite->setText(formatSpeed(result.rand4kWriteMBps));
    const auto qd32 = [](double iops) {
        // The rate is tested here as well so that a missing one reads "-" and not "- IOPS";
        // 12345.6 reads "12346 IOPS".
        return iops > 0 ? QStringLiteral("%1 IOPS").arg(iopsText(iops)) : QStringLiteral("-");
    };
    ui.valueQD32Read->setText(qd32(result.rand4kQd32ReadIops));
    ui.valueQD32Write->setText(qd32(result.rand4kQd32WriteIops));
    ui.benchmarkStatus->setText(result.summary);
}

// Shows the history of the disk selected now, which need not be the one just tested. Without a
// selection the table stays empty, and the chart is refreshed either way.
void Kestrova::refreshBenchmarkHistory()
{
    if (!ui.benchmarkTab->isBuilt())
        return;
    QTableWidget* table = ui.benchmarkHistoryTable;
    table->setRowCount(0);
    if (const std::optional<DiskInfo> disk = selectedDisk()) {
        const QList<BenchmarkResult> rows = HistoryDatabase::instance().loadBenchmarks(HistoryDatabase::diskKey(*disk), 50);
        table->setRowCount(int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            const BenchmarkResult& r = rows.at(row);
            // The order of these texts is the column order: time, sequential read and write,
            // random 4K read and write, then the two QD32 rates.
            const QStringList texts = {r.testedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                       formatSpeed(r.seqReadMBps),     formatSpeed(r.seqWriteMBps),
                                       formatSpeed(r.rand4kReadMBps),  formatSpeed(r.rand4kWriteMBps),
                                       iopsText(r.rand4kQd32ReadIops), iopsText(r.rand4kQd32WriteIops)};
            for (int column = 0; column < texts.size(); ++column)
                table->setItem(row, column, cell(texts.at(column)));
        }
    }
    refreshBenchmarkChart();
}

// ---- Storage analysis ----

void Kestrova::onScanStorage()
{
    if (storageScanRunning || storageScanJob.isActive())
        return;
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk) {
        prompts::information(this, tr("Storage Analysis"), tr("Select a disk first."));
        return;
    }
    // The analysis walks a mounted volume and not the raw disk, so a disk without a usable root
    // ends here, before the tab or the running flag is touched.
    const QString root = firstFixedVolumeRoot(disk->index);
    if (root.isEmpty()) {
        prompts::warning(this, tr("Storage Analysis"), tr("No mounted volume of this physical disk is accessible."));
        return;
    }
    ui.storageTab->build();
    // The second entry of the mode box selects the deep scan; reordering the entries would swap
    // the modes.
    const bool deep = ui.comboStorageScanMode->currentIndex() == 1;
    setStorageScanRunning(true);
    ui.storageProgress->setValue(0);
    ui.storageStatus->setText(deep ? tr("Starting deep large-file scan on %1...").arg(mountPointText(root))
                                   : tr("Starting space analysis on %1...").arg(mountPointText(root)));
    ui.storageTable->setRowCount(0);

    auto* worker = new SpaceScanWorker;
    connect(worker, &SpaceScanWorker::scanProgress, this, &Kestrova::onStorageScanProgress);
    connect(worker, &SpaceScanWorker::scanFinished, this, &Kestrova::onStorageScanFinished);
    // The limits are read on the GUI thread and captured by value, so later changes to the boxes
    // do not affect the running scan.
    const int topLimit = ui.spinStorageTopCount->value();
    const SpaceScanMode mode = deep ? SpaceScanDeep : SpaceScanQuick;
    const int minimumMb = ui.spinStorageMinSizeMb->value();
    worker->setCancelFlag(storageScanJob.cancelFlag());
    storageScanJob.start(worker, [root, topLimit, mode, minimumMb](SpaceScanWorker* scan, const std::atomic_bool*) {
        scan->startScan(root, topLimit, mode, minimumMb);
    });
}

void Kestrova::onCancelStorageScan()
{
    ui.storageTab->build();
    storageScanJob.requestCancel();
    ui.storageStatus->setText(tr("Cancelling scan..."));
}

// Results and summary are shown first, then the controls are set for the idle state and the job is
// released.
void Kestrova::onStorageScanFinished(const SpaceScanResult& result)
{
    ui.storageTab->build();
    fillStorageResults(result);
    ui.storageProgress->setValue(100);
    ui.storageStatus->setText(displayedSpaceScanText(result.summary));
    statusBar()->showMessage(displayedSpaceScanText(result.summary), 8000);
    setStorageScanRunning(false);
    storageScanJob.finish();
}

// Sets the flag and the controls together so that they cannot disagree. It reads the mode box, so
// the page must be built first.
void Kestrova::setStorageScanRunning(bool running)
{
    storageScanRunning = running;
    const StorageScanControls controls = storageScanControls(running, ui.comboStorageScanMode->currentIndex());
    ui.btnScanStorage->setEnabled(controls.scan);
    ui.spinStorageTopCount->setEnabled(controls.topCount);
    ui.comboStorageScanMode->setEnabled(controls.mode);
    ui.spinStorageMinSizeMb->setEnabled(controls.minimumSize);
    ui.btnCancelStorageScan->setEnabled(controls.cancel);
}

// Without a selected disk the analysis's results are cleared.
void Kestrova::resetStorageResults()
{
    // An unbuilt page has no widgets to reset.
    if (!ui.storageTab->isBuilt())
        return;
    for (QLabel* label : {ui.valueStorageTotal, ui.valueStorageUsed, ui.valueStorageFree})
        label->setText(QStringLiteral("-"));
    ui.storageTable->setRowCount(0);
    ui.storageStatus->setText(tr("Ready."));
}

void Kestrova::fillStorageResults(const SpaceScanResult& result)
{
    // A total of zero means there are no capacity figures, so dashes are shown instead of zero
    // sizes; the entries are still listed.
    if (result.totalBytes != 0) {
        // The sizes are unsigned, so free space at or above the total gives 0 instead of wrapping
        // to a huge number: 500 total and 200 free give 200 less, 300 used; 100 and 120 give 0.
        const quint64 used = result.freeBytes < result.totalBytes ? result.totalBytes - result.freeBytes : 0;
        ui.valueStorageTotal->setText(formatBytes(result.totalBytes));
        ui.valueStorageUsed->setText(formatBytes(used));
        ui.valueStorageFree->setText(formatBytes(result.freeBytes));
    } else {
        for (QLabel* label : {ui.valueStorageTotal, ui.valueStorageUsed, ui.valueStorageFree})
            label->setText(QStringLiteral("-"));
    }
    QTableWidget* table = ui.storageTable;
    table->setRowCount(int(result.entries.size()));
    for (int row = 0; row < result.entries.size(); ++row) {
        const SpaceEntry& entry = result.entries.at(row);
        table->setItem(row, 0, cell(entry.name));
        table->setItem(row, 1, cell(entry.isDir ? tr("Folder") : tr("File")));
        table->setItem(row, 2, cell(formatBytes(entry.sizeBytes)));
        table->setItem(row, 3, cell(entry.path));
    }
    // Name, kind and size whole; the path takes the rest of the width.
    for (int column = 0; column < 3; ++column)
        table->resizeColumnToContents(column);
}
