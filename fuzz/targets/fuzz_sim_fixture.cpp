// A simulated-drive fixture file, then the drive it describes answering the
// requests of a disk scan: identity, IDENTIFY, SMART pages, NVMe data, temperature.
#include "disk/smart/ataidentify.h"
#include "disk/smart/atasmart.h"
#include "disk/smart/nvmehealth.h"
#include "disk/smart/temperature.h"
#include "platform/sim/simdrive.h"
#include "platform/sim/simdrivespec.h"
#include "platform/storage/devicechannel.h"
#include "targets/fuzzinput.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(fuzzBytes(data, size));
    platform::SimDriveSpec fixture;
    QString error;
    if (!platform::parseSimDriveSpec(document.object(), &fixture, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    platform::DeviceChannel channel(std::make_shared<platform::SimDrive>(fixture));
    DiskInfo disk;
    readTemperatureProperty(channel, disk);
    ataIdentify(channel, disk);
    readAtaSmart(channel, disk);
    readNvmeIdentify(channel, disk);
    readNvmeHealth(channel, disk);
    FUZZ_CHECK(disk.temperatureC == -1 || (disk.temperatureC >= 1 && disk.temperatureC <= 120));
    return 0;
}
