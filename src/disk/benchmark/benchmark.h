#pragma once

#include "disk/benchmarkresult.h"
#include "disk/diskinfo.h"
#include "disk/jobs/jobenvironment.h"

#include <functional>

namespace platform {
class RawDevice;
}

// The read/write benchmark: a sequential read from the raw disk, then, on a
// test file in the root of one of the disk's volumes, a sequential write and
// 4 KiB random reads and writes at queue depth 1 and 32. Unbuffered and
// write-through, so that the rates are the disk's and not the cache's.

using BenchmarkProgress = std::function<void(int percent, const QString& message)>;

struct BenchmarkOptions {
    int fileSizeMB = 256;
    int randomOperations = 4096; // operations of each queue-depth-1 phase
};

namespace benchmark {
constexpr quint64 MiB = 1048576;
constexpr quint32 RawChunkBytes = 4 * 1048576;
constexpr quint32 WriteChunkBytes = 1048576;
constexpr quint32 RandomBlockBytes = 4096;
constexpr int QueueDepth = 32;
constexpr int Qd32Batches = 256;
inline const char* testFileName() { return "Kestrova_bench.tmp"; }
} // namespace benchmark

// Blocks until the benchmark ends. cancel may be null, progress empty.
BenchmarkResult runBenchmark(const DiskInfo& disk, const BenchmarkOptions& options, CancelFlag cancel,
                             const BenchmarkProgress& progress);
BenchmarkResult runBenchmark(const JobEnvironment& environment, const DiskInfo& disk, const BenchmarkOptions& options,
                             CancelFlag cancel, const BenchmarkProgress& progress);

// The phases. Rates are MB/s (MB = 1048576 bytes) or operations per second; 0 when nothing was measured.
bool benchmarkPhysicalRead(const JobEnvironment& environment, const DiskInfo& disk, int fileSizeMB, CancelFlag cancel,
                           const BenchmarkProgress& progress, double* megabytesPerSecond);
double benchmarkSequentialWrite(platform::RawDevice& file, quint64 fileSize, CancelFlag cancel,
                                const BenchmarkProgress& progress, platform::JobClock& clock);
double benchmarkRandom4kQd1(platform::RawDevice& file, quint64 fileSize, bool write, int operations, CancelFlag cancel,
                            const BenchmarkProgress& progress, int progressBase, platform::JobClock& clock);
double benchmarkRandom4kQd32(platform::RawDevice& file, quint64 fileSize, bool write, CancelFlag cancel,
                             const BenchmarkProgress& progress, int progressBase, int progressSpan,
                             platform::JobClock& clock);
