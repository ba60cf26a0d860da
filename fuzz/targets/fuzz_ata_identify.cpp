// IDENTIFY DEVICE data of any length.
#include "disk/smart/ataidentify.h"
#include "targets/fuzzinput.h"

// Each run parses into a fresh DiskInfo, so a speed left by an earlier input cannot affect the
// check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DiskInfo disk;
    parseAtaIdentify(fuzzBytes(data, size), disk);
    FUZZ_CHECK(disk.rotationRpm == -1 || disk.rotationRpm == 0 || (disk.rotationRpm >= 1024 && disk.rotationRpm <= 65519));
    return 0;
}
