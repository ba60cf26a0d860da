// The self-test state as drives report it: byte 0 picks the ATA SMART page, the
// NVMe Device Self-test log, or the driver's answer to the NVMe log query with the
// log inside it; the rest is the buffer.
#include "disk/selftest/smartselftest.h"
#include "targets/fuzzinput.h"

namespace {

void checkStatus(const SelfTestStatus& s)
{
    FUZZ_CHECK(s.percentComplete >= 0 && s.percentComplete <= 100);
    FUZZ_CHECK(!(s.inProgress && s.completed));
    FUZZ_CHECK(!s.passed || s.completed);
    FUZZ_CHECK(!s.text.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    if (input.isEmpty())
        return 0;
    const QByteArray buffer = input.mid(1);
    switch (quint8(input.at(0)) % 3) {
    case 0:
        checkStatus(SmartSelfTest::parseAtaSelfTestStatus(buffer));
        break;
    case 1:
        checkStatus(SmartSelfTest::parseNvmeSelfTestStatus(buffer));
        break;
    default: {
        QByteArray page;
        QString error;
        if (SmartSelfTest::extractNvmeSelfTestLog(buffer, &page, &error)) {
            FUZZ_CHECK(page.size() == 512);
            checkStatus(SmartSelfTest::parseNvmeSelfTestStatus(page));
        } else {
            FUZZ_CHECK(!error.isEmpty());
        }
        break;
    }
    }
    return 0;
}
