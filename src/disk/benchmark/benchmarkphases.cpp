/*
 * Measures the single phases, each of which times its own loop and turns the amount moved into a
 * rate. The file phases end at their first failed transfer, while the physical read goes on with
 * its next region; a set cancel flag ends either kind. The rate then covers what was done up to
 * that point. The phases share no state, so the caller supplies the file, the clock and, for the
 * random phases, the place on the percent scale.
 */
#include "disk/benchmark/benchmark.h"

#include "platform/jobs/jobclock.h"
#include "platform/jobs/rawdevice.h"

#include <QRandomGenerator>

using namespace benchmark;

namespace {

void report(const BenchmarkProgress& progress, int percent, const QString& message)
{
    if (progress)
        progress(percent, message);
}

// An elapsed time of 0 ms yields 0 instead of a division by zero. 256 MB in 2000 ms give 128.
double perSecond(double amount, qint64 elapsedMs)
{
    return elapsedMs > 0 ? amount / (double(elapsedMs) / 1000.0) : 0.0;
}

// A random 4 KiB-aligned offset inside the file; the last block is never chosen.
quint64 randomOffset(quint64 blocks)
{
    if (blocks <= 1)
        return 0;
    // bounded() excludes its limit: a 256 MiB file has 65536 blocks, the bound is 65535 and the
    // highest index drawn is 65534. The cap keeps the bound within 32 bits, so offsets stay below
    // 8 TiB in larger files.
    const quint32 bound = quint32(qMin<quint64>(blocks - 1, 2147483647));
    return quint64(RandomBlockBytes) * QRandomGenerator::global()->bounded(bound);
}

} // namespace

// Reads three regions, at the start, middle and end of the disk, because the rate of a rotating
// disk changes with the position. True when at least some bytes were read.
bool benchmarkPhysicalRead(const JobEnvironment& environment, const DiskInfo& disk, int fileSizeMB, CancelFlag cancel,
                           const BenchmarkProgress& progress, double* megabytesPerSecond)
{
    *megabytesPerSecond = 0;
    const quint64 sector = disk.physicalSectorSize > 0 ? disk.physicalSectorSize : 512;
    auto device = openRawDisk(environment.storage, disk.devicePath, true);
    if (!device)
        return false;
    platform::AlignedBuffer buffer(RawChunkBytes);
    if (buffer.isNull())
        return false;

    const quint64 capacity = disk.sizeBytes;
    // Each region is a third of the size in whole MiB, at least one, rounded down to whole sectors
    // as unbuffered access needs. For 256 that is 85 MiB, of which 21 chunks of 4 MiB fit, so 252
    // of the 255 planned MiB are read and progress ends at 39.
    const quint64 region = quint64(qMax(1, fileSizeMB / 3)) * MiB / sector * sector;
    quint64 starts[3] = {0, 0, 0};
    // The check keeps the unsigned subtractions from wrapping. On a disk no larger than one
    // region, all three passes start at 0.
    if (capacity > region) {
        starts[1] = (capacity / 2 - region / 2) / sector * sector;
        starts[2] = (capacity - region) / sector * sector;
    }
    const quint64 planned = 3 * region;

    platform::JobClock& clock = environment.clock;
    const qint64 started = clock.nowMs();
    quint64 total = 0;
    bool stopped = false;
    for (quint64 start : starts) {
        if (stopped || isCancelled(cancel))
            break;
        // Sizes below 12 MB give regions of at most 3 MiB, less than one chunk; nothing is read
        // then and the result is false.
        if (region < RawChunkBytes)
            continue;
        for (quint64 offset = start; offset + RawChunkBytes <= start + region; offset += RawChunkBytes) {
            if (isCancelled(cancel)) {
                stopped = true;
                break;
            }
            quint32 transferred = 0;
            // Leaves only the current region; stopped stays false, so the next start is still
            // tried.
            if (!device->read(offset, buffer.data(), RawChunkBytes, &transferred, nullptr) || transferred == 0)
                break;
            total += transferred;
            report(progress, int(total * 40 / planned),
                   QStringLiteral("Sequential read (physical) %1 / %2 MB").arg(total / MiB).arg(planned / MiB));
        }
    }
    device.reset();
    *megabytesPerSecond = perSecond(double(total) / double(MiB), clock.nowMs() - started);
    return total > 0;
}

double benchmarkSequentialWrite(platform::RawDevice& file, quint64 fileSize, CancelFlag cancel,
                                const BenchmarkProgress& progress, platform::JobClock& clock)
{
    platform::AlignedBuffer buffer(WriteChunkBytes);
    if (buffer.isNull())
        return 0;
    buffer.fill(char(0xA5));
    // Only whole chunks are written. Below 1 MiB the count is 0, the loop is skipped and the
    // division by count is never reached.
    const quint64 count = fileSize / WriteChunkBytes;
    const qint64 started = clock.nowMs();
    quint64 written = 0;
    for (quint64 i = 0; i < count && !isCancelled(cancel); ++i) {
        quint32 transferred = 0;
        if (!file.write(i * WriteChunkBytes, buffer.data(), WriteChunkBytes, &transferred, nullptr) || transferred == 0)
            break;
        written += transferred;
        // Reports every 16th chunk: with 256 chunks the first report is 40 and the last, at i =
        // 240, is 54.
        if (i % 16 == 0)
            report(progress, int(40 + 15 * (i + 1) / count), QStringLiteral("Sequential write %1/%2 MB").arg(i + 1).arg(count));
    }
    buffer = {};
    return perSecond(double(written) / double(MiB), clock.nowMs() - started);
}

double benchmarkRandom4kQd1(platform::RawDevice& file, quint64 fileSize, bool write, int operations, CancelFlag cancel,
                            const BenchmarkProgress& progress, int progressBase, platform::JobClock& clock)
{
    platform::AlignedBuffer buffer(RandomBlockBytes);
    if (buffer.isNull())
        return 0;
    buffer.fill(char(0x5A));
    const quint64 blocks = fileSize / RandomBlockBytes;
    const QString label = write ? QStringLiteral("4K QD1 write %1/%2") : QStringLiteral("4K QD1 read %1/%2");
    const qint64 started = clock.nowMs();
    int completed = 0;
    for (int i = 0; i < operations && !isCancelled(cancel); ++i) {
        const quint64 offset = randomOffset(blocks);
        quint32 transferred = 0;
        const bool ok = write ? file.write(offset, buffer.data(), RandomBlockBytes, &transferred, nullptr)
                              : file.read(offset, buffer.data(), RandomBlockBytes, &transferred, nullptr);
        // A short transfer ends the phase uncounted, since the caller converts the count to MB/s
        // on the basis of full 4 KiB blocks.
        if (!ok || transferred != RandomBlockBytes)
            break;
        ++completed;
        if (i % 256 == 0)
            report(progress, progressBase + 10 * (i + 1) / operations, label.arg(i + 1).arg(operations));
    }
    buffer = {};
    return perSecond(completed, clock.nowMs() - started);
}

double benchmarkRandom4kQd32(platform::RawDevice& file, quint64 fileSize, bool write, CancelFlag cancel,
                             const BenchmarkProgress& progress, int progressBase, int progressSpan,
                             platform::JobClock& clock)
{
    // One allocation is cut into 32 slices of 4 KiB, one for each queue slot, so that transfers in
    // flight together never share memory. The batch entries point into it, so it has to outlive
    // the loop.
    platform::AlignedBuffer buffers(qsizetype(QueueDepth) * RandomBlockBytes);
    if (buffers.isNull())
        return 0;
    buffers.fill(char(0x7E));
    const quint64 blocks = fileSize / RandomBlockBytes;
    const QString label = write ? QStringLiteral("4K QD32 write %1/%2 IOPS") : QStringLiteral("4K QD32 read %1/%2 IOPS");
    QList<platform::RawTransfer> batch(QueueDepth);
    const qint64 started = clock.nowMs();
    quint64 completed = 0;
    for (int h = 0; h < Qd32Batches && !isCancelled(cancel); ++h) {
        // Entries are rebuilt for each batch, which draws new offsets and sets the result fields
        // back to 0. A full run makes 256 * 32 = 8192 operations.
        for (int i = 0; i < QueueDepth; ++i)
            batch[i] = {randomOffset(blocks), buffers.data() + qsizetype(i) * RandomBlockBytes, RandomBlockBytes, 0, 0};
        if (!file.transferBatch(batch, write, nullptr))
            break;
        bool failed = false;
        // Transfers are judged one by one: the good ones of a partly failed batch still count, but
        // no further batch is started.
        for (const platform::RawTransfer& t : batch) {
            if (t.error == 0 && t.transferred == RandomBlockBytes)
                ++completed;
            else
                failed = true;
        }
        if (failed)
            break;
        if (h % 4 == 0)
            report(progress, progressBase + progressSpan * (h + 1) / Qd32Batches,
                   label.arg(completed).arg(QueueDepth * Qd32Batches));
    }
    buffers = {};
    return perSecond(double(completed), clock.nowMs() - started);
}
