// The health-report exports of the Report menu: one disk or every disk shown in
// the window, as Markdown or PDF, through the report writers.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "mainwindow/windowports.h"
#include "services/jobs/exportnames.h"
#include "services/reports/reportwriters.h"
#include "views/prompter.h"

namespace {

// Qt separates the filters with two semicolons and offers the first one by default, so the
// report's own type has to stay in front.
QString reportFilter(bool pdf)
{
    return pdf ? QStringLiteral("PDF Files (*.pdf);;All Files (*.*)")
               : QStringLiteral("Markdown Files (*.md);;All Files (*.*)");
}

} // namespace

// The four menu slots differ only in the flag they pass, where false means Markdown and true PDF,
// and in whether they export one disk or the batch.
void Kestrova::onExportReportTriggered()
{
    exportHealthReport(false);
}

void Kestrova::onExportPdfReportTriggered()
{
    exportHealthReport(true);
}

void Kestrova::onExportBatchReportTriggered()
{
    exportBatchReport(false);
}

void Kestrova::onExportBatchPdfReportTriggered()
{
    exportBatchReport(true);
}

// The disk is copied before the save dialog, whose event loop may let a new scan
// replace the list. Its report carries the last surface scan of that disk only.
void Kestrova::exportHealthReport(bool pdf)
{
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk) {
        prompts::information(this, tr("Export Report"), tr("Select a disk first."));
        return;
    }
    const QString path = prompts::getSaveFileName(this, pdf ? tr("Export PDF Report") : tr("Export Markdown Report"),
                                                  healthReportFileName(disk->serial, windowPorts().localNow(), pdf),
                                                  reportFilter(pdf));
    // An empty path means the dialog was cancelled, which ends the export without a message.
    if (path.isEmpty())
        return;
    // Taken from the copied disk, so the history loaded below belongs to the disk chosen before
    // the dialog, even if the selection has changed since.
    const QString key = HistoryDatabase::diskKey(*disk);
    HistoryDatabase& history = HistoryDatabase::instance();
    const QList<DiskSample> samples = history.loadSamples(key, 500);
    const QList<AlertRecord> alerts = history.loadAlerts(key, 100);
    const QList<BenchmarkResult> benchmarks = history.loadBenchmarks(key, 100);
    // The key is tested first because value() would return a default-constructed result for a disk
    // that was not scanned, and the report would then carry a scan that never took place.
    const std::optional<BadSectorScanResult> lastScan =
        lastSectorScans.contains(key) ? std::optional<BadSectorScanResult>(lastSectorScans.value(key)) : std::nullopt;
    // Points into lastScan, which lives until the method returns and so outlasts the writer call.
    // Null tells the writer there is no scan.
    const BadSectorScanResult* scan = lastScan ? &*lastScan : nullptr;
    QString error;
    const bool written = pdf ? writePdfReport(*disk, samples, alerts, benchmarks, scan, path, DriveReportSources(), &error)
                             : writeMarkdownReport(*disk, samples, alerts, benchmarks, scan, path, DriveReportSources(),
                                                   &error);
    if (written)
        prompts::information(this, tr("Export Complete"), tr("Report saved to:\n%1").arg(path));
    else
        prompts::warning(this, tr("Export Failed"), error);
}

// Needs no selection, only a scanned disk. Unlike the single export it reads disks after the save
// dialog has closed, so a scan that finished meanwhile is what gets reported.
void Kestrova::exportBatchReport(bool pdf)
{
    if (disks.isEmpty()) {
        prompts::information(this, tr("Export Report"), tr("No disks scanned yet."));
        return;
    }
    const QString path =
        prompts::getSaveFileName(this, pdf ? tr("Export Batch PDF Report") : tr("Export Batch Markdown Report"),
                                 batchReportFileName(windowPorts().localNow(), pdf), reportFilter(pdf));
    if (path.isEmpty())
        return;
    const QList<BatchReportEntry> entries = buildBatchReportEntries();
    QString error;
    const bool written = pdf ? writeBatchPdfReport(entries, path, DriveReportSources(), &error)
                             : writeBatchMarkdownReport(entries, path, DriveReportSources(), &error);
    if (written)
        prompts::information(this, tr("Export Complete"), tr("Batch report saved to:\n%1").arg(path));
    else
        prompts::warning(this, tr("Export Failed"), error);
}

// The disks shown in the window, in list order, each with its recent history.
QList<BatchReportEntry> Kestrova::buildBatchReportEntries() const
{
    QList<BatchReportEntry> entries;
    HistoryDatabase& history = HistoryDatabase::instance();
    for (const DiskInfo& disk : disks) {
        const QString key = HistoryDatabase::diskKey(disk);
        // The same preference decides the rows in populateDiskList(), which keeps the batch in
        // step with the left pane.
        if (!loadDiskPrefs(key).showInMainWindow)
            continue;
        // The values are matched to the entry's fields by position, so their order matters. Each
        // disk gets the same history limits as a single report, but no surface scan is passed.
        entries << BatchReportEntry{disk, history.loadSamples(key, 500), history.loadAlerts(key, 100),
                                    history.loadBenchmarks(key, 100)};
    }
    return entries;
}
