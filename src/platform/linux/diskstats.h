#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// /proc/diskstats: cumulative I/O counters per block device, and the rates
// between two readings.
namespace platform::linuxsys {

struct DiskStatCounters {
    quint64 sectorsRead = 0;     // 512-byte units
    quint64 sectorsWritten = 0;
    quint64 ioTicksMs = 0;       // time the device had I/O in flight
};

QHash<QString, DiskStatCounters> parseDiskStats(const QByteArray& text);

struct DiskRates {
    double readBytesPerSec = 0;
    double writeBytesPerSec = 0;
    double busyPercent = 0;      // share of the interval with I/O in flight
};

// Rates between two readings elapsedMs apart; zero rates when no time passed or
// a counter went backwards (device re-attached).
DiskRates ratesBetween(const DiskStatCounters& before, const DiskStatCounters& after, qint64 elapsedMs);

} // namespace platform::linuxsys
