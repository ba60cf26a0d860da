/*
 * Drives the timed reads of a surface scan and turns their outcomes into counters, an issue list
 * and a one-line summary. The main loop picks a block and reads it through timedRead; when that
 * read fails, rereadBlockSectors goes over the same block to find the sectors at fault. A refused
 * request ends the scan from either level. Both levels write to one result object, and the summary
 * is built from it last.
 */
#include "disk/surfacescan/surfacescan.h"

#include "platform/errorcodes.h"
#include "platform/jobs/jobclock.h"
#include "platform/jobs/rawdevice.h"

#include <limits>

using namespace surfacescan;

namespace {

struct TimedRead {
    bool ok = false;
    qint64 elapsedMs = 0;
    bool requestRefused = false; // the device refused the request's shape: our fault, not the medium's
};

TimedRead timedRead(platform::RawDevice& device, platform::JobClock& clock, quint64 offset, char* buffer,
                    quint32 length)
{
    quint32 transferred = 0, error = 0;
    const qint64 start = clock.nowMs();
    const bool ok = device.read(offset, buffer, length, &transferred, &error);
    TimedRead r;
    r.elapsedMs = clock.nowMs() - start;
    // A short read counts as failed even when the device reported success, because the rest of the
    // buffer was not filled.
    r.ok = ok && transferred == length;
    r.requestRefused = !ok && error == platform::error::InvalidParameter;
    return r;
}

void addIssue(BadSectorScanResult& result, quint64 lba, qint64 elapsedMs, const char* kind)
{
    // Callers raise readErrors or slowSectors before coming here, so the counters keep growing
    // once the list is full; only the details of issue 10001 and later are dropped.
    if (result.issues.size() >= MaxIssues) {
        result.truncated = true;
        return;
    }
    result.issues.append({lba, qint32(qMin<qint64>(elapsedMs, std::numeric_limits<qint32>::max())),
                          QString::fromLatin1(kind)});
}

// The order of the tests sets the priority: cancelled wins over truncated, and truncated over a
// plain count of findings. totalSectors must not be 0, since the cancelled text divides by it;
// runSurfaceScan returns earlier in that case.
QString summaryOf(const BadSectorScanResult& r, quint64 totalSectors)
{
    const QString mode = badSectorScanModeName(r.mode);
    if (r.cancelled)
        return QStringLiteral("Scan cancelled. Checked %1 sectors (%2%), %3 errors, %4 slow.")
            .arg(r.sectorsChecked)
            .arg(r.sectorsChecked * 100 / totalSectors)
            .arg(r.readErrors)
            .arg(r.slowSectors);
    if (r.truncated)
        return QStringLiteral("%1 stopped recording after %2 issues; %3 read errors, %4 slow sectors in %5 sectors.")
            .arg(mode)
            .arg(MaxIssues)
            .arg(r.readErrors)
            .arg(r.slowSectors)
            .arg(r.sectorsChecked);
    if (r.readErrors > 0 || r.slowSectors > 0)
        return QStringLiteral("%1 found %2 read errors and %3 slow sectors in %4 sectors.")
            .arg(mode)
            .arg(r.readErrors)
            .arg(r.slowSectors)
            .arg(r.sectorsChecked);
    return QStringLiteral("%1 completed: %2 sectors checked, no issues found.").arg(mode).arg(r.sectorsChecked);
}

// A request the device refuses outright says nothing about the medium: the
// scan stops there instead of reporting sectors that were never really tried.
QString refusedSummary(const BadSectorScanResult& r)
{
    return QStringLiteral("%1 stopped: the device refused a read request (error %2) after %3 sectors checked; "
                          "%4 read errors, %5 slow sectors.")
        .arg(badSectorScanModeName(r.mode))
        .arg(platform::error::InvalidParameter)
        .arg(r.sectorsChecked)
        .arg(r.readErrors)
        .arg(r.slowSectors);
}

} // namespace

bool rereadBlockSectors(platform::RawDevice& device, quint32 sectorSize, quint64 firstSector, quint64 sectorCount,
                        BadSectorScanResult& result, char* buffer, platform::JobClock& clock, CancelFlag cancel)
{
    for (quint64 i = 0; i < sectorCount; ++i) {
        // A failing block can mean a thousand slow, failing reads: the cancel
        // flag is honoured between them so that a cancel ends the job promptly.
        if (isCancelled(cancel))
            return true;
        const quint64 lba = firstSector + i;
        // Each sector is read to the start of the same buffer, as only the outcome and the time
        // matter. Sectors that now read quickly leave no trace, so a failed block can end up
        // adding no issue.
        const TimedRead r = timedRead(device, clock, lba * sectorSize, buffer, sectorSize);
        if (r.requestRefused)
            return false;
        if (!r.ok) {
            ++result.readErrors;
            addIssue(result, lba, r.elapsedMs, "Read Error");
        } else if (r.elapsedMs >= SlowReadMs) {
            ++result.slowSectors;
            addIssue(result, lba, r.elapsedMs, "Slow Sector");
        }
    }
    // True covers a cancelled pass as well as a finished one; the caller tests the flag itself.
    return true;
}

BadSectorScanResult runSurfaceScan(const DiskInfo& disk, BadSectorScanMode mode, CancelFlag cancel,
                                   const SurfaceScanProgress& progress)
{
    return runSurfaceScan(currentJobEnvironment(), disk, mode, cancel, progress);
}

BadSectorScanResult runSurfaceScan(const JobEnvironment& environment, const DiskInfo& disk, BadSectorScanMode mode,
                                   CancelFlag cancel, const SurfaceScanProgress& progress)
{
    BadSectorScanResult result;
    result.mode = mode;
    const quint32 sectorSize = disk.logicalSectorSize > 0 ? disk.logicalSectorSize : 512;
    // Rounds down, so a trailing part smaller than a sector is not scanned, and a size below one
    // sector ends the scan here.
    const quint64 totalSectors = disk.sizeBytes / sectorSize;
    if (totalSectors == 0) {
        result.summary = QStringLiteral("Unable to determine disk size.");
        return result;
    }
    const auto device = openRawDisk(environment.storage, disk.devicePath, true);
    platform::AlignedBuffer buffer(BlockBytes);
    if (!device || buffer.isNull()) {
        result.summary = QStringLiteral("Failed to open device. Run as root.");
        return result;
    }

    const quint64 sectorsPerBlock = qMax<quint64>(1, BlockBytes / sectorSize);
    // Rounds up to include a partial last block: 2500 sectors of 512 bytes at 1024 per block make
    // 3 blocks, the last one with 452 sectors.
    const quint64 blocks = (totalSectors + sectorsPerBlock - 1) / sectorsPerBlock;
    const quint64 lastBlock = blocks - 1;
    const bool deep = mode != BadSectorScanQuick;
    const quint64 visits = deep ? blocks : qMin(blocks, QuickScanBlocks);
    platform::JobClock& clock = environment.clock;
    bool refused = false;

    for (quint64 w = 0; w < visits && !isCancelled(cancel); ++w) {
        // Spreads the quick visits from the first block to the last. With 10000 blocks and 2048
        // visits, w = 1 gives 9999 / 2047 = 4 and w = 2047 gives 9999. The test for fewer than two
        // visits keeps the divisor from being 0.
        const quint64 block = (deep || visits < 2) ? w : lastBlock * w / (visits - 1);
        const quint64 first = block * sectorsPerBlock;
        const quint64 count = qMin(sectorsPerBlock, totalSectors - first);
        const TimedRead r = timedRead(*device, clock, first * sectorSize, buffer.data(), quint32(count * sectorSize));
        if (r.requestRefused) {
            refused = true;
            break;
        }
        // The whole block is counted before any re-read, so the total includes it even if that
        // pass is cancelled or refused halfway.
        result.sectorsChecked += count;
        if (!r.ok) {
            if (!rereadBlockSectors(*device, sectorSize, first, count, result, buffer.data(), clock, cancel)) {
                refused = true;
                break;
            }
        } else if (r.elapsedMs >= SlowReadMs) {
            // A slow block adds one to slowSectors, not its sector count, and is listed under its
            // first LBA.
            ++result.slowSectors;
            addIssue(result, first, r.elapsedMs, "Slow Block");
        }
        if (progress && (w % ProgressEvery == 0 || w + 1 == visits))
            progress(w + 1, visits,
                     QStringLiteral("Scanning LBA %1 / %2 (%3%)").arg(first).arg(totalSectors - 1).arg((w + 1) * 100 / visits));
    }

    // The flag is read again after the loop, so a cancel that arrives during the last block still
    // marks the result as cancelled. It also takes precedence over a refusal in the summary.
    result.cancelled = isCancelled(cancel);
    result.summary = refused && !result.cancelled ? refusedSummary(result) : summaryOf(result, totalSectors);
    return result;
}
