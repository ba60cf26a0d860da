/*
 * Reads a fixture's description of faulty and slow sectors and plays it back on raw disk reads. A
 * read passes its checks in a fixed order: alignment, a silent drive, unreadable sectors, then
 * slow ones. The first three end it with an error, while slow sectors only add time. The silent
 * state is kept in the drive, not in the opened disk.
 */
#include "platform/sim/simsectors.h"

#include "platform/errorcodes.h"
#include "platform/sim/simdrive.h"

#include <QJsonArray>
#include <cstring>

namespace platform {

namespace {

constexpr quint32 DmaAlignment = 512;
// The longest time a fixture may give one read (a day); longer or negative
// values fall back to the default, so time sums cannot overflow.
constexpr quint64 MaxMs = 86400000;

qint64 durationMs(const QJsonValue& value, qint64 fallback)
{
    const std::optional<quint64> ms = simJsonU64(value);
    return ms && *ms <= MaxMs ? qint64(*ms) : fallback;
}

// A range without a count covers one sector: {"first": 100} is sector 100 alone. The time matters
// only for slow ranges, since unreadable ones use errorMs.
QList<SimSectorMap::Range> rangesOf(const QJsonArray& list)
{
    QList<SimSectorMap::Range> ranges;
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        ranges.append({simJsonU64(o.value(QLatin1String("first"))).value_or(0),
                       simJsonU64(o.value(QLatin1String("count"))).value_or(1),
                       durationMs(o.value(QLatin1String("ms")), 0)});
    }
    return ranges;
}

} // namespace

SimSectorMap SimSectorMap::fromFixture(const SimDriveSpec& fixture)
{
    SimSectorMap map;
    const DriveIdentity& id = fixture.identity;
    map.sectorSize = id.alignmentLogicalSectorSize.value_or(id.geometryBytesPerSector.value_or(512));
    // Offsets are divided by this size, so zero must not get through.
    if (map.sectorSize == 0)
        map.sectorSize = 512;
    // With an unknown length the medium is empty, and reads transfer nothing.
    map.sizeBytes = id.lengthBytes.value_or(0);
    const QJsonObject s = fixture.document.value(QLatin1String("sectors")).toObject();
    const double msPerMiB = s.value(QLatin1String("msPerMiB")).toDouble(0);
    // The limit also keeps transferUs within 64 bits: a 32-bit length is under 4096 MiB, so the
    // result stays below about 3.6e14 microseconds.
    map.msPerMiB = msPerMiB >= 0 && msPerMiB <= double(MaxMs) ? msPerMiB : 0;
    map.errorMs = durationMs(s.value(QLatin1String("errorMs")), 0);
    map.timeoutMs = durationMs(s.value(QLatin1String("timeoutMs")), 30000);
    map.unreadable = rangesOf(s.value(QLatin1String("unreadable")).toArray());
    map.slow = rangesOf(s.value(QLatin1String("slow")).toArray());
    map.stopsAnsweringAt = simJsonU64(s.value(QLatin1String("stopsAnsweringAt")));
    return map;
}

bool SimSectorMap::wellFormed(quint64 offset, quint32 length, const char* buffer) const
{
    return offset % sectorSize == 0 && length % sectorSize == 0 && quintptr(buffer) % DmaAlignment == 0;
}

SimRawDisk::SimRawDisk(std::shared_ptr<SimDrive> drive, std::shared_ptr<JobClock> clock)
    : m_drive(std::move(drive))
    , m_clock(std::move(clock))
    , m_map(SimSectorMap::fromFixture(m_drive->fixture()))
{
}

bool SimRawDisk::read(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error)
{
    *transferred = 0;
    if (!m_map.wellFormed(offset, length, buffer))
        return error::fail(error, error::InvalidParameter);
    // A read across the end is shortened: on a 1 MiB disk with 512-byte sectors, 4096 bytes from
    // offset 1048064 give first = 2047 and one sector.
    const quint64 first = offset / m_map.sectorSize;
    const quint64 sectors = SimSectorMap::bytesBelow(m_map.sizeBytes, offset, length) / m_map.sectorSize;

    // A drive that stopped answering stays silent: every read runs into the time-out.
    if (m_map.stopsAnsweringAt && first + sectors > *m_map.stopsAnsweringAt)
        m_drive->markStoppedAnswering();
    // The limit is the first silent sector: with 1000, eight sectors from 992 are answered, but
    // from 993 they are not. Once the drive is marked, reads below the limit time out too.
    if (m_drive->stoppedAnswering()) {
        m_clock->sleepMs(m_map.timeoutMs);
        return error::fail(error, error::SemaphoreTimeout);
    }
    // One bad sector fails the whole read, with nothing transferred.
    for (const SimSectorMap::Range& r : m_map.unreadable) {
        if (r.overlaps(first, sectors)) {
            m_clock->sleepMs(m_map.errorMs);
            return error::fail(error, error::Crc);
        }
    }
    // Slow ranges do not add up: a read touching ranges of 20 and 50 ms waits 50 ms extra.
    qint64 extraMs = 0;
    for (const SimSectorMap::Range& r : m_map.slow)
        if (r.overlaps(first, sectors))
            extraMs = qMax(extraMs, r.ms);
    m_clock->sleepUs(m_map.transferUs(sectors * m_map.sectorSize) + extraMs * 1000);
    std::memset(buffer, 0, size_t(sectors * m_map.sectorSize));
    *transferred = quint32(sectors * m_map.sectorSize);
    return true;
}

} // namespace platform
