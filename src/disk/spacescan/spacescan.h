#pragma once

#include "disk/jobs/jobenvironment.h"
#include "disk/spacescan/spacescanresult.h"

#include <functional>

// The storage scan: what takes up the space on a volume. The quick scan sizes
// each top-level item of the root; the deep scan walks the whole volume and
// keeps the largest files at or above a minimum size. Walks follow no link and
// never leave the root's file system.

using SpaceScanProgress = std::function<void(int percent, const QString& message)>;

SpaceScanResult quickSpaceScan(const QString& root, int topLimit, CancelFlag cancel, const SpaceScanProgress& progress);
SpaceScanResult quickSpaceScan(const JobEnvironment& environment, const QString& root, int topLimit, CancelFlag cancel,
                               const SpaceScanProgress& progress);

SpaceScanResult deepSpaceScan(const QString& root, int topLimit, quint64 minimumBytes, CancelFlag cancel,
                              const SpaceScanProgress& progress);
SpaceScanResult deepSpaceScan(const JobEnvironment& environment, const QString& root, int topLimit,
                              quint64 minimumBytes, CancelFlag cancel, const SpaceScanProgress& progress);

// The deep scan's progress percentage after that many entries: one point per
// 10000 entries, starting again at 0 after 95 (the walk's length is unknown).
int deepScanPercent(quint64 entriesScanned);

// The sum of the sizes of the regular files below path; the cancel flag is
// tested at every 128th entry and a cancelled walk returns what it summed.
quint64 directorySize(const QString& path, CancelFlag cancel);
