// Two readings of /proc/diskstats (the first half of the input before, the second
// after) and the rates between them.
#include "platform/linux/diskstats.h"
#include "targets/fuzzinput.h"

#include <cmath>

using namespace platform::linuxsys;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzzBytes(data, size);
    const QHash<QString, DiskStatCounters> before = parseDiskStats(text.left(text.size() / 2));
    const QHash<QString, DiskStatCounters> after = parseDiskStats(text.mid(text.size() / 2));
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const DiskRates rates = ratesBetween(before.value(it.key()), it.value(), 500);
        FUZZ_CHECK(std::isfinite(rates.readBytesPerSec) && rates.readBytesPerSec >= 0);
        FUZZ_CHECK(std::isfinite(rates.writeBytesPerSec) && rates.writeBytesPerSec >= 0);
        FUZZ_CHECK(std::isfinite(rates.busyPercent) && rates.busyPercent >= 0);
    }
    return 0;
}
