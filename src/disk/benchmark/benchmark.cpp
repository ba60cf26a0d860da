/*
 * Carries one benchmark from start to end and gathers the rates in a single result. The raw disk
 * is read first, which needs no file; then a volume of the same disk is looked up, a test file is
 * created and sized in its root, and the write and random phases run on it before it is removed.
 * Without such a volume, or when the file can't be created or sized, the run still ends normally,
 * with the rates of the file phases left at 0. One cancel flag and one progress callback are
 * handed through all phases.
 */
#include "disk/benchmark/benchmark.h"

#include "disk/displaynames.h"
#include "disk/volumes/volumes.h"
#include "platform/jobs/rawdevice.h"

using namespace benchmark;

namespace {

void report(const BenchmarkProgress& progress, int percent, const QString& message)
{
    if (progress)
        progress(percent, message);
}

QString rateLine(const BenchmarkResult& r)
{
    return QStringLiteral("Seq R/W: %1 / %2 | 4K QD1 R/W: %3 / %4 | 4K QD32 R/W: %5 / %6 IOPS")
        .arg(formatSpeed(r.seqReadMBps), formatSpeed(r.seqWriteMBps), formatSpeed(r.rand4kReadMBps),
             formatSpeed(r.rand4kWriteMBps), QString::number(r.rand4kQd32ReadIops, 'f', 0),
             QString::number(r.rand4kQd32WriteIops, 'f', 0));
}

// The write and random phases on an open, sized test file.
void runFilePhases(const JobEnvironment& environment, platform::RawDevice& file, quint64 fileSize,
                   const BenchmarkOptions& options, CancelFlag cancel, const BenchmarkProgress& progress,
                   BenchmarkResult& result)
{
    platform::JobClock& clock = environment.clock;
    // The queue-depth-1 phases return operations per second. An operation moves 4096 bytes, so the
    // factor is 4096 / 1048576 = 1/256, and 25600 operations per second become 100 MB/s.
    const double toMBps = double(RandomBlockBytes) / double(MiB);
    // The sequential write goes first so that the random reads find blocks it has written, as far
    // as it got. The order also keeps the percentage rising: this phase covers 40 to 55, the next
    // ones start at 55, 65, 75 and 90.
    result.seqWriteMBps = benchmarkSequentialWrite(file, fileSize, cancel, progress, clock);
    result.rand4kReadMBps =
        benchmarkRandom4kQd1(file, fileSize, false, options.randomOperations, cancel, progress, 55, clock) * toMBps;
    result.rand4kWriteMBps =
        benchmarkRandom4kQd1(file, fileSize, true, options.randomOperations, cancel, progress, 65, clock) * toMBps;
    // The queue-depth-32 results stay in operations per second and are not scaled by toMBps.
    result.rand4kQd32ReadIops = benchmarkRandom4kQd32(file, fileSize, false, cancel, progress, 75, 15, clock);
    result.rand4kQd32WriteIops = benchmarkRandom4kQd32(file, fileSize, true, cancel, progress, 90, 10, clock);
}

} // namespace

BenchmarkResult runBenchmark(const DiskInfo& disk, const BenchmarkOptions& options, CancelFlag cancel,
                             const BenchmarkProgress& progress)
{
    return runBenchmark(currentJobEnvironment(), disk, options, cancel, progress);
}

BenchmarkResult runBenchmark(const JobEnvironment& environment, const DiskInfo& disk, const BenchmarkOptions& options,
                             CancelFlag cancel, const BenchmarkProgress& progress)
{
    BenchmarkResult result;
    result.testedAt = QDateTime::currentDateTime();
    result.fileSizeMB = options.fileSizeMB;
    report(progress, 0, QStringLiteral("Preparing benchmark..."));
    // The return value is not needed here: a failed read leaves the rate at 0, "not measured", and
    // the file phases are tried all the same.
    benchmarkPhysicalRead(environment, disk, options.fileSizeMB, cancel, progress, &result.seqReadMBps);

    const QString root = firstFixedVolumeRoot(environment.volumes, disk.index);
    if (root.isEmpty()) {
        result.summary = QStringLiteral("Physical read benchmark completed. No writable volume found for write/random tests.");
        if (result.seqReadMBps > 0)
            result.summary += QStringLiteral(" Seq read: %1.").arg(formatSpeed(result.seqReadMBps));
        report(progress, 100, QStringLiteral("Benchmark complete"));
        return result;
    }

    result.testPath = root;
    const QString path = root + QLatin1String(testFileName());
    // A negative size becomes 0 instead of wrapping to a huge unsigned number; 256 gives 268435456
    // bytes.
    const quint64 fileSize = quint64(qMax(0, options.fileSizeMB)) * MiB;
    platform::JobFiles& files = environment.files;
    // A stale file of ours goes first. The new one is created exclusively and
    // never through a link: whatever else sits at the name (planted there
    // between the two steps, say) makes the run read-only instead.
    files.remove(path, nullptr);
    std::unique_ptr<platform::RawDevice> file = files.createNew(path, nullptr);
    if (file && file->allocate(fileSize, nullptr)) {
        runFilePhases(environment, *file, fileSize, options, cancel, progress, result);
        // removeCreated takes the open file as well as its path, so the file object may be
        // released only afterwards.
        files.removeCreated(path, *file, nullptr);
        file.reset();
        report(progress, 100, QStringLiteral("Benchmark complete"));
    } else {
        // A file object here means that it was created but could not be sized, so it has to be
        // removed; after a failed creation nothing of ours is on the volume.
        if (file) {
            files.removeCreated(path, *file, nullptr);
            file.reset();
        }
        report(progress, 100, QStringLiteral("Benchmark complete (read-only, no writable volume)"));
        report(progress, 100, QStringLiteral("Benchmark complete"));
    }
    // Also reached after a cancelled run, where phases that never got going show a rate of 0.
    result.summary = rateLine(result);
    return result;
}
