/*
 * Measures where the space on a volume goes, in two ways. The quick scan lists the top level of
 * the root and sums the files below each directory; the deep scan walks the tree once and keeps
 * the largest files. Both begin with startResult, poll the cancel flag, report progress through an
 * optional callback and return what they gathered with a summary line, also after a cancel. The
 * overloads without an environment pass in the current one.
 */
#include "disk/spacescan/spacescan.h"

#include "disk/displaynames.h"
#include "disk/spacescan/largestfiles.h"
#include "disk/volumes/volumeinfo.h"
#include "platform/jobs/directorywalk.h"
#include "platform/volumes/volumesystem.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Polling on every 128th entry keeps the check cheap; a walk of fewer entries runs to its end even
// after a cancel.
constexpr quint64 CancelEvery = 128;
constexpr int MinimumListLength = 10;
constexpr quint64 ProgressEntriesPerPercent = 10000;

// The trailing slash lets callers append a file name directly: D:\Data becomes D:/Data/.
QString normalizedRoot(const QString& root)
{
    QString path = root;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void startResult(platform::VolumeSystem& volumes, const QString& root, SpaceScanResult& result)
{
    result.rootPath = normalizedRoot(root);
    if (const auto space = volumes.freeSpace(root)) {
        result.totalBytes = space->totalBytes;
        result.freeBytes = space->freeBytes;
    }
}

QString usedAndTotal(const SpaceScanResult& r)
{
    // Unsigned subtraction would wrap if free were larger than total, so that case counts as 0
    // used.
    const quint64 used = r.freeBytes < r.totalBytes ? r.totalBytes - r.freeBytes : 0;
    return QStringLiteral("(%1 used / %2 total)").arg(formatBytes(used), formatBytes(r.totalBytes));
}

void report(const SpaceScanProgress& progress, int percent, const QString& message)
{
    if (progress)
        progress(percent, message);
}

// The regular files below path, walked inside `within` (path itself when empty).
quint64 sumOfFiles(const QString& path, CancelFlag cancel, const QString& within)
{
    quint64 sum = 0;
    quint64 entries = 0;
    platform::WalkOptions options;
    options.within = within;
    platform::walkDirectory(
        path,
        [&](const platform::WalkEntry& e) {
            // Returning false ends the walk, and the sum so far is returned; the caller has to
            // check the flag itself to know that it may be partial.
            if (++entries % CancelEvery == 0 && isCancelled(cancel))
                return false;
            if (e.isRegularFile)
                sum += e.size;
            return true;
        },
        options);
    return sum;
}

} // namespace

quint64 directorySize(const QString& path, CancelFlag cancel) { return sumOfFiles(path, cancel, QString()); }

SpaceScanResult quickSpaceScan(const QString& root, int topLimit, CancelFlag cancel, const SpaceScanProgress& progress)
{
    return quickSpaceScan(currentJobEnvironment(), root, topLimit, cancel, progress);
}

SpaceScanResult quickSpaceScan(const JobEnvironment& environment, const QString& root, int topLimit, CancelFlag cancel,
                               const SpaceScanProgress& progress)
{
    SpaceScanResult result;
    startResult(environment.volumes, root, result);
    if (!QFileInfo(root).isDir()) {
        result.summary = QStringLiteral("Volume path not accessible.");
        return result;
    }

    QList<SpaceEntry> items;
    platform::WalkOptions topLevel;
    // Only the root's direct entries are wanted here; the loop below walks into each directory on
    // its own.
    topLevel.recursive = false;
    platform::walkDirectory(
        root,
        [&](const platform::WalkEntry& e) {
            items.append({result.rootPath + e.fileName(), e.fileName(), e.size, e.isDirectory});
            return true;
        },
        topLevel);
    // Fixes the order in which items are sized and reported; the result is sorted again by size
    // later.
    std::sort(items.begin(), items.end(), [](const SpaceEntry& a, const SpaceEntry& b) { return a.name < b.name; });

    for (int h = 0; h < items.size(); ++h) {
        // Items sized before the cancel stay in the result.
        if (isCancelled(cancel)) {
            result.cancelled = true;
            break;
        }
        SpaceEntry entry = items[h];
        // Sized inside the root: a directory that is the mount point of another
        // file system counts nothing, as with "du -x".
        if (entry.isDir)
            entry.sizeBytes = sumOfFiles(entry.path, cancel, root);
        result.entries.append(entry);
        // Held at 99 at most: with 4 items the steps are 25, 50, 75 and 99.
        report(progress, qMin(99, (h + 1) * 100 / int(qMax<qsizetype>(items.size(), 1))),
               QStringLiteral("Scanning %1...").arg(entry.name));
    }
    // Taken before the list is cut to topLimit, so the summary counts every item sized.
    const int sized = int(result.entries.size());
    std::sort(result.entries.begin(), result.entries.end(),
              [](const SpaceEntry& a, const SpaceEntry& b) { return a.sizeBytes > b.sizeBytes; });
    // A topLimit of 0 or less keeps the whole list.
    if (topLimit > 0 && topLimit < result.entries.size())
        result.entries.resize(topLimit);
    result.summary = QStringLiteral("Scanned %1 top-level items on %2 %3.")
                         .arg(QString::number(sized), mountPointText(result.rootPath), usedAndTotal(result));
    if (result.cancelled)
        result.summary += QStringLiteral(" Scan cancelled.");
    return result;
}

SpaceScanResult deepSpaceScan(const QString& root, int topLimit, quint64 minimumBytes, CancelFlag cancel,
                              const SpaceScanProgress& progress)
{
    return deepSpaceScan(currentJobEnvironment(), root, topLimit, minimumBytes, cancel, progress);
}

int deepScanPercent(quint64 entriesScanned)
{
    // The number of entries is not known in advance, so the value climbs one percent per 10000
    // entries and starts over after 95: 950000 gives 95, 960000 gives 0.
    return int((entriesScanned / ProgressEntriesPerPercent) % 96);
}

SpaceScanResult deepSpaceScan(const JobEnvironment& environment, const QString& root, int topLimit,
                              quint64 minimumBytes, CancelFlag cancel, const SpaceScanProgress& progress)
{
    SpaceScanResult result;
    result.mode = SpaceScanDeep;
    result.minFileSizeBytes = minimumBytes;
    startResult(environment.volumes, root, result);
    if (!QFileInfo::exists(root)) {
        result.summary = QStringLiteral("Volume path not accessible.");
        return result;
    }

    // A topLimit below 10 is raised to 10, so a limit of 3 can still list ten files.
    LargestFiles kept(topLimit <= MinimumListLength ? MinimumListLength : topLimit);
    quint64 i = 0;
    platform::walkDirectory(root, [&](const platform::WalkEntry& e) {
        ++i;
        if (i % CancelEvery == 0) {
            if (isCancelled(cancel)) {
                result.cancelled = true;
                return false;
            }
            report(progress, deepScanPercent(i),
                   QStringLiteral("Scanned %1 files, found %2 large files...").arg(i).arg(kept.count()));
        }
        // wouldKeep is asked before the path and name are built, so files that cannot enter the
        // list cost no strings.
        if (e.isRegularFile && e.size >= minimumBytes && kept.wouldKeep(e.size))
            kept.offer({e.path(), e.fileName(), e.size, false});
        return true;
    });
    // i counts each entry the walk hands over, not just those that pass the size and type test.
    result.filesScanned = i;
    result.entries = kept.takeLargestFirst();
    result.summary = QStringLiteral("Deep scan on %1: %2 files scanned, %3 large files (>=%4) listed %5.")
                         .arg(mountPointText(result.rootPath), QString::number(result.filesScanned),
                              QString::number(result.entries.size()), formatBytes(minimumBytes), usedAndTotal(result));
    if (result.cancelled)
        result.summary += QStringLiteral(" Scan cancelled.");
    return result;
}
