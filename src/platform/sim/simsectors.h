#pragma once

#include "platform/jobs/jobclock.h"
#include "platform/jobs/rawdevice.h"
#include "platform/sim/simdrivespec.h"

#include <QList>
#include <memory>
#include <optional>

namespace platform {

class SimDrive;

// How a simulated medium answers raw reads: the fixture's "sectors" section
// (tests/fixtures/drives/README.md). Ranges are in logical sectors.
struct SimSectorMap {
    struct Range {
        quint64 first = 0;
        quint64 count = 0;
        qint64 ms = 0;
        // Whether [first, first + count) and [start, start + sectors) share a sector;
        // compared by distances, as either end may lie beyond 2^64.
        bool overlaps(quint64 start, quint64 sectors) const
        {
            if (count == 0 || sectors == 0)
                return false;
            return start >= first ? start - first < count : first - start < sectors;
        }
    };

    quint32 sectorSize = 512;
    quint64 sizeBytes = 0;
    double msPerMiB = 0;      // time one MiB takes to read or write
    qint64 errorMs = 0;       // time an unreadable read takes before it fails
    qint64 timeoutMs = 30000; // time a read takes once the drive stopped answering
    QList<Range> unreadable;
    QList<Range> slow;        // each with the extra time a read touching it takes
    std::optional<quint64> stopsAnsweringAt;

    static SimSectorMap fromFixture(const SimDriveSpec& fixture);
    // Time a transfer of `bytes` takes at the medium's rate, in microseconds.
    qint64 transferUs(quint64 bytes) const { return qint64(msPerMiB * 1000.0 * double(bytes) / 1048576.0); }
    // How many of the `length` bytes from `offset` lie below `limit` (no sum that could wrap).
    static quint32 bytesBelow(quint64 limit, quint64 offset, quint32 length)
    {
        return offset < limit ? quint32(qMin<quint64>(length, limit - offset)) : 0;
    }
    // Whether offset, length and buffer obey the rules of unbuffered transfers.
    bool wellFormed(quint64 offset, quint32 length, const char* buffer) const;
};

// A simulated whole disk opened for the jobs' reads. The medium never changes
// (reads return zeros); writes are refused: the jobs only read a disk. Time is
// spent on the backend's job clock.
class SimRawDisk : public RawDevice {
public:
    SimRawDisk(std::shared_ptr<SimDrive> drive, std::shared_ptr<JobClock> clock);
    bool read(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error) override;

private:
    std::shared_ptr<SimDrive> m_drive;
    std::shared_ptr<JobClock> m_clock;
    SimSectorMap m_map;
};

} // namespace platform
