// The kernel log as /dev/kmsg hands it out, and the disk events its messages report.
#include "platform/linux/kernellogevents.h"
#include "targets/fuzzinput.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzzBytes(data, size);
    for (const KernelLogRecord& record : parseKernelLog(text)) {
        FUZZ_CHECK(record.facility >= 0 && record.level >= 0 && record.level <= 7);
        if (const auto event = kernelDiskEvent(record.message)) {
            FUZZ_CHECK(!event->source.isEmpty());
            const quint16 id = event->eventId;
            FUZZ_CHECK(id == 7 || id == 9 || id == 51 || id == 55 || id == 129 || id == 153);
        }
    }
    // A message on its own, as a journal's kernel transport gives it.
    kernelDiskEvent(QString::fromUtf8(text));
    return 0;
}
