/*
 * Builds each report completely in memory, then hands the bytes to writeReportFile as one block.
 * Markdown text goes there as UTF-8, while PDF exports first render HTML through writePdf.
 * Failures detected here go through failReport, which carries the reason to the caller's error
 * pointer.
 */
#include "services/reports/reportwriters.h"

#include "services/reports/reportfile.h"
#include "services/reports/reporthtml.h"
#include "services/reports/reportmarkdown.h"

#include <QFile>

namespace {

// Shared by both batch exports, so an empty drive list gives the same message in either format.
const QString kNoDrives = QStringLiteral("No drives available for batch export.");

bool writePdf(const QString& html, const QString& path, QString* error)
{
    // Rendering ends before path is touched, so an empty result is reported without writing
    // anything.
    const QByteArray pdf = renderHtmlToPdf(html);
    if (pdf.isEmpty())
        return failReport(error, QStringLiteral("PDF export produced an empty file."));
    return writeReportFile(path, pdf, error);
}

} // namespace

bool writeMarkdownReport(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                         const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                         const QString& path, const DriveReportSources& sources, QString* error)
{
    const QString markdown = buildReportMarkdown(disk, samples, alerts, benchmarks, lastScan, sources);
    return writeReportFile(path, markdown.toUtf8(), error);
}

bool writePdfReport(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                    const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                    const QString& path, const DriveReportSources& sources, QString* error)
{
    // Fail early, before the drive is queried, when the path cannot be written.
    // Appending leaves an existing report intact should the export fail later.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return failReport(error, probe.errorString());
    // Closed before the slow part starts: the HTML is built as an argument, so the drive is
    // queried only after the probe succeeded and was released.
    probe.close();
    return writePdf(buildReportHtml(disk, samples, alerts, benchmarks, lastScan, sources), path, error);
}

bool writeBatchMarkdownReport(const QList<BatchReportEntry>& entries, const QString& path,
                              const DriveReportSources& sources, QString* error)
{
    // Checked before building, so no sources are queried and no file is written for an empty list.
    if (entries.isEmpty())
        return failReport(error, kNoDrives);
    return writeReportFile(path, buildBatchReportMarkdown(entries, sources).toUtf8(), error);
}

bool writeBatchPdfReport(const QList<BatchReportEntry>& entries, const QString& path,
                         const DriveReportSources& sources, QString* error)
{
    if (entries.isEmpty())
        return failReport(error, kNoDrives);
    return writePdf(buildBatchReportHtml(entries, sources), path, error);
}
