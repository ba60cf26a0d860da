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

// The HTML forms of the health reports, from which the PDFs are printed.
// Every text value is escaped; lastScan may be null (no surface scan this run).
QString buildReportHtml(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                        const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                        const DriveReportSources& sources);

QString buildBatchReportHtml(const QList<BatchReportEntry>& entries, const DriveReportSources& sources);
