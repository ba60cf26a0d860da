#pragma once

#include "app/history/alertrecord.h"
#include "app/history/historysamples.h"
#include "disk/benchmarkresult.h"
#include "disk/diskinfo.h"

#include <QList>

// One disk of a batch report: the disk and its recent history. The batch
// reports print the lists' sizes only.
struct BatchReportEntry {
    DiskInfo disk;
    QList<DiskSample> samples;        // up to 500, oldest first
    QList<AlertRecord> alerts;        // up to 100, newest first
    QList<BenchmarkResult> benchmarks; // up to 100, newest first
};
