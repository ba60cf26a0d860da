/*
 * Turns the kernel's disk counters into rates in two steps: the text is parsed into one counter
 * set per device name, then two sets of the same device are compared over the elapsed time.
 * Nothing is kept between calls, so the caller stores the earlier reading.
 */
#include "platform/linux/diskstats.h"

#include <QList>

namespace platform::linuxsys {

QHash<QString, DiskStatCounters> parseDiskStats(const QByteArray& text)
{
    // major minor name reads merged sectors-read ms writes merged sectors-written ms in-flight io-ticks ...
    QHash<QString, DiskStatCounters> stats;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // The highest index read is 12; shorter lines, including the empty one after the last
        // newline, are skipped.
        if (f.size() < 14)
            continue;
        DiskStatCounters c;
        c.sectorsRead = f.at(5).toULongLong();
        c.sectorsWritten = f.at(9).toULongLong();
        c.ioTicksMs = f.at(12).toULongLong();
        stats.insert(QString::fromLatin1(f.at(2)), c);
    }
    return stats;
}

DiskRates ratesBetween(const DiskStatCounters& before, const DiskStatCounters& after, qint64 elapsedMs)
{
    DiskRates r;
    // The counters are unsigned, so subtracting a larger earlier value would wrap to a huge rate.
    if (elapsedMs <= 0 || after.sectorsRead < before.sectorsRead || after.sectorsWritten < before.sectorsWritten
        || after.ioTicksMs < before.ioTicksMs)
        return r;
    const double seconds = double(elapsedMs) / 1000.0;
    // For example, 2048 sectors in 500 ms give 2097152 bytes per second.
    r.readBytesPerSec = double(after.sectorsRead - before.sectorsRead) * 512.0 / seconds;
    r.writeBytesPerSec = double(after.sectorsWritten - before.sectorsWritten) * 512.0 / seconds;
    r.busyPercent = double(after.ioTicksMs - before.ioTicksMs) * 100.0 / double(elapsedMs);
    return r;
}

} // namespace platform::linuxsys
