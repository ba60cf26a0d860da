#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// Outcome of one read/write benchmark. Rates of 0 mean "not measured".
struct BenchmarkResult {
    QDateTime testedAt;              // local start time
    qint32 fileSizeMB = 256;
    double seqReadMBps = 0;          // MB = 1048576 bytes
    double seqWriteMBps = 0;
    double rand4kReadMBps = 0;
    double rand4kWriteMBps = 0;
    double rand4kQd32ReadIops = 0;
    double rand4kQd32WriteIops = 0;
    QString testPath;                // volume root of the test file, empty when none
    QString summary;
    QList<double> seqReadSamples;    // per-step sequential read MB/s (not kept in history)
};

Q_DECLARE_METATYPE(BenchmarkResult)
