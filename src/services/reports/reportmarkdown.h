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

// The Markdown forms of the health reports. Values are written as they are,
// except that table cells are kept from breaking their row (markdownCell).
QString buildReportMarkdown(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                            const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                            const DriveReportSources& sources);

QString buildBatchReportMarkdown(const QList<BatchReportEntry>& entries, const DriveReportSources& sources);
