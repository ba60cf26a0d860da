// SMART READ THRESHOLDS (the first 512 bytes) and READ DATA (the rest) as a drive
// or a broken bridge may answer them.
#include "disk/smart/atasmart.h"
#include "disk/smart/temperature.h"
#include "targets/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QByteArray thresholds = input.left(512);
    const QByteArray page = input.mid(512);
    DiskInfo disk;
    if (isPlausibleSmartPage(page))
        parseSmartAttributes(page, parseSmartThresholds(thresholds), disk);
    fillTemperatureFromAttributes(disk);
    FUZZ_CHECK(disk.attributes.size() <= 30);
    for (const SmartAttribute& row : disk.attributes) {
        FUZZ_CHECK(row.id >= 0 && row.id <= 255);
        FUZZ_CHECK(row.raw < (quint64(1) << 48));
        FUZZ_CHECK(row.status == "OK" || row.status == "Warning" || row.status == "Critical");
    }
    FUZZ_CHECK(disk.temperatureC == -1 || (disk.temperatureC >= 1 && disk.temperatureC <= 120));
    return 0;
}
