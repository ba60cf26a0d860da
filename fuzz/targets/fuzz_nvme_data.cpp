// NVMe Identify Controller data and a SMART / Health Information log whose
// claimed length (the first four bytes) need not match the bytes behind it.
#include "disk/smart/nvmehealth.h"
#include "platform/bytes.h"
#include "targets/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const int claimedLength = int(bytes::u32(input, 0));
    const QByteArray page = input.mid(4);
    DiskInfo disk;
    parseNvmeIdentify(page, disk);
    parseNvmeHealthLog(page, claimedLength, disk);
    for (const SmartAttribute& row : disk.attributes)
        FUZZ_CHECK(row.status == "OK" || row.status == "Warning");
    FUZZ_CHECK(disk.temperatureSensorsC.size() <= 8);
    return 0;
}
