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
    const FuzzPick pick = fuzzPick(data, size, 3);
    const QByteArray& buffer = pick.rest;
    switch (pick.way) {
    case 0:
        checkStatus(SmartSelfTest::parseAtaSelfTestStatus(buffer));
        break;
    case 1:
        checkStatus(SmartSelfTest::parseNvmeSelfTestStatus(buffer));
        break;
    case 2: {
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
    default:
        break;
    }
    return 0;
}
