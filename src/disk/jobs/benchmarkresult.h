#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// The outcome of one read/write benchmark. Rates of 0 mean "not measured".
// MB is 1048576 bytes throughout.
struct BenchmarkResult {
    QDateTime testedAt; // local start time
    qint32 fileSizeMB = 256;
    double seqReadMBps = 0;
    double seqWriteMBps = 0;
    double rand4kReadMBps = 0;
    double rand4kWriteMBps = 0;
    double rand4kQd32ReadIops = 0;
    double rand4kQd32WriteIops = 0;
    QString testPath; // volume root of the test file, empty when none was found
    QString summary;
};

// "N/A" for 0 or less, "%1 GB/s" from 1024 MB/s up, else "%1 MB/s"; two decimals.
QString formatSpeed(double megabytesPerSecond);

Q_DECLARE_METATYPE(BenchmarkResult)
