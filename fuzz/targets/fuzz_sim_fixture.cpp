// A simulated-drive fixture file, then the drive it describes answering the
// requests of a disk scan (identity, IDENTIFY, SMART pages, NVMe data,
// temperature) and the raw reads of a surface scan.
#include "disk/smart/ataidentify.h"
#include "disk/smart/atasmart.h"
#include "disk/smart/nvmehealth.h"
#include "disk/smart/temperature.h"
#include "platform/jobs/jobclock.h"
#include "platform/sim/simdrive.h"
#include "platform/sim/simdrivespec.h"
#include "platform/sim/simsectors.h"
#include "platform/storage/devicechannel.h"
#include "targets/fuzzinput.h"

#include <QJsonDocument>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

using Range = platform::SimSectorMap::Range;

// Whether two ranges share a sector, with sums wide enough never to wrap.
bool overlapsWide(const Range& a, const Range& b)
{
    using Wide = unsigned __int128;
    return a.count != 0 && b.count != 0 && Wide(a.first) < Wide(b.first) + b.count
           && Wide(b.first) < Wide(a.first) + a.count;
}

// The medium's sector map: every pair of ranges compared as the wide sums
// would, and raw reads at its start, its end and the last 64-bit offset
// that stay inside their buffer.
void checkSectorMap(const std::shared_ptr<platform::SimDrive>& drive)
{
    const platform::SimSectorMap map = platform::SimSectorMap::fromFixture(drive->fixture());
    for (const Range& unreadable : map.unreadable)
        for (const Range& slow : map.slow)
            FUZZ_CHECK(unreadable.overlaps(slow.first, slow.count) == overlapsWide(unreadable, slow));
    if (map.sectorSize > 65536)
        return;
    const quint32 length = 2 * map.sectorSize;
    const size_t allocated = (size_t(length) + 511) / 512 * 512;
    const std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::aligned_alloc(512, allocated)),
                                                             &std::free);
    platform::SimRawDisk disk(drive, std::make_shared<platform::ManualJobClock>());
    const quint64 lastOffset = std::numeric_limits<quint64>::max() / map.sectorSize * map.sectorSize;
    const quint64 endOffset = map.sizeBytes / map.sectorSize * map.sectorSize;
    for (const quint64 offset : {quint64(0), endOffset - qMin<quint64>(endOffset, map.sectorSize), lastOffset}) {
        quint32 transferred = 0, error = 0;
        disk.read(offset, buffer.get(), length, &transferred, &error);
        FUZZ_CHECK(transferred <= length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(fuzzBytes(data, size));
    platform::SimDriveSpec fixture;
    QString error;
    if (!platform::parseSimDriveSpec(document.object(), &fixture, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    const auto drive = std::make_shared<platform::SimDrive>(fixture);
    platform::DeviceChannel channel(drive);
    DiskInfo disk;
    readTemperatureProperty(channel, disk);
    ataIdentify(channel, disk);
    readAtaSmart(channel, disk);
    readNvmeIdentify(channel, disk);
    readNvmeHealth(channel, disk);
    FUZZ_CHECK(disk.temperatureC == -1 || (disk.temperatureC >= 1 && disk.temperatureC <= 120));
    checkSectorMap(drive);
    return 0;
}
