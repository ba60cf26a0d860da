/*
 * Runs the benchmark within the slot call, blocking the thread it is called on, and passes
 * progress on as signals. The member keeps its hold on the cancel flag meanwhile.
 */
#include "disk/benchmark/benchmarkworker.h"

#include "disk/benchmark/benchmark.h"

void BenchmarkWorker::startBenchmark(const DiskInfo& disk, int fileSizeMB)
{
    const BenchmarkResult result = runBenchmark(disk, BenchmarkOptions{fileSizeMB, 4096}, m_cancel.get(),
                                                [this](int percent, const QString& message) {
                                                    Q_EMIT benchmarkProgress(percent, message);
                                                });
    Q_EMIT benchmarkFinished(result);
}
