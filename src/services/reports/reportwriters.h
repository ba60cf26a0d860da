#pragma once

#include "app/history/alertrecord.h"
#include "app/history/historysamples.h"
#include "disk/badsectorscanresult.h"
#include "disk/benchmarkresult.h"
#include "disk/diskinfo.h"
#include "services/reports/batchreportentry.h"
#include "services/reports/reportsources.h"

#include <QList>
#include <QString>

// The four health-report exports the main window offers. Each writes one file
// and returns true only when that file holds the complete report; on failure
// error (when given) receives the reason and an existing file keeps its content.
// lastScan may be null (no surface scan finished in this program run).
// The sources give the remaining-life estimate, the self-test state and the time.

bool writeMarkdownReport(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                         const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                         const QString& path, const DriveReportSources& sources, QString* error = nullptr);

bool writePdfReport(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                    const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                    const QString& path, const DriveReportSources& sources, QString* error = nullptr);

bool writeBatchMarkdownReport(const QList<BatchReportEntry>& entries, const QString& path,
                              const DriveReportSources& sources, QString* error = nullptr);

bool writeBatchPdfReport(const QList<BatchReportEntry>& entries, const QString& path,
                         const DriveReportSources& sources, QString* error = nullptr);
