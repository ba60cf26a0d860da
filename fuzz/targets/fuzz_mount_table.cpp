// /proc/self/mountinfo (byte 0 even) and /proc/swaps (odd) as the kernel, or a
// container's view of them, may present them.
#include "platform/linux/mounttable.h"
#include "targets/fuzzinput.h"

using namespace platform::linuxsys;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QByteArray text = input.mid(1);
    if (input.isEmpty() || (input.at(0) & 1) == 0) {
        for (const MountEntry& entry : parseMountInfo(text))
            FUZZ_CHECK(!entry.mountPoint.isEmpty());
    } else {
        for (const QString& device : parseSwaps(text))
            FUZZ_CHECK(!device.isEmpty());
    }
    return 0;
}
