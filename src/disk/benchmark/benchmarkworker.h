#pragma once

#include "disk/benchmarkresult.h"
#include "disk/diskinfo.h"
#include "disk/jobs/jobenvironment.h"

#include <QObject>

// The benchmark as a job on a thread of its own (4096 operations per
// queue-depth-1 phase).
class BenchmarkWorker : public QObject {
    Q_OBJECT
public:
    explicit BenchmarkWorker(SharedCancelFlag cancel = {}) : m_cancel(std::move(cancel)) {}
    void setCancelFlag(SharedCancelFlag cancel) { m_cancel = std::move(cancel); }

Q_SIGNALS:
    void benchmarkProgress(int percent, QString message);
    void benchmarkFinished(BenchmarkResult result);

public Q_SLOTS:
    // Emits benchmarkFinished exactly once, as its last act.
    void startBenchmark(const DiskInfo& disk, int fileSizeMB);

private:
    SharedCancelFlag m_cancel;
};
