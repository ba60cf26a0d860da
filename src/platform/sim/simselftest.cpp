/*
 * Simulates drive self-tests for ATA and NVMe on one kind of state, of which a drive holds a
 * separate copy for each protocol. A test advances by polls, not by time: start resets the count,
 * and a read of the ATA SMART data or of the NVMe self-test log is one poll. The last poll or an
 * abort goes through finish, which adds the result to the log. Handlers call load before they use
 * the state, so that the fixture's settings and earlier results are in place.
 */
#include "platform/sim/simselftest.h"

#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simdrive.h"
#include "platform/sim/simnvmecommands.h"
#include "platform/storage/controlcodes.h"

#include <QJsonArray>

namespace platform {

namespace {

constexpr quint8 AtaShortOffline = 0x01;
constexpr quint8 AtaExtendedOffline = 0x02;
constexpr quint8 AtaAbort = 0x7F;
constexpr quint8 AtaSelfTestLogAddress = 0x06;
// Both protocols use this status for a test stopped by a host command.
constexpr quint8 AbortedByHost = 0x1;
constexpr int AtaDescriptors = 21;
constexpr int AtaDescriptorSize = 24;
constexpr int NvmeResults = 20;
constexpr int NvmeResultSize = 28;
constexpr int NvmeSelfTestLogSize = 4 + NvmeResults * NvmeResultSize;
// This is the code in the command that stops a test; the next constant is the result that marks an
// empty log slot. They are equal but unrelated.
constexpr quint8 NvmeAbortCode = 0xF;
constexpr quint8 NvmeUnusedEntry = 0x0F;

} // namespace

// Only the first call has an effect. Handlers call this on each command, and loading again would
// append the fixture's log entries a second time.
void SimSelfTestState::load(const QJsonObject& selfTest)
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Three polls by default and at least one, so a value of 0 finishes the test at the first
    // poll.
    m_pollsPerTest = qMax(1, selfTest.value(QLatin1String("polls")).toInt(3));
    // Both logs store the status in half a byte, hence the mask.
    m_resultStatus = quint8(simata::fixtureNumber(selfTest, "result") & 0xF);
    for (const QJsonValue& v : selfTest.value(QLatin1String("log")).toArray()) {
        const QJsonObject e = v.toObject();
        // A fixture lists its results oldest first, as finish appends new ones at the end.
        m_log.append({quint8(simata::fixtureNumber(e, "test", 1)), quint8(simata::fixtureNumber(e, "status") & 0xF)});
    }
}

// A test still running is replaced and leaves no log entry. The ATA command relies on this
// restart, while the NVMe handler checks running() beforehand.
void SimSelfTestState::start(quint8 test)
{
    m_running = true;
    m_test = test;
    m_pollsDone = 0;
    m_pollsTotal = m_pollsPerTest;
}

// Without a running test nothing is logged.
void SimSelfTestState::abort(quint8 status)
{
    if (m_running)
        finish(status);
}

// With three polls the test still runs after the second and ends on the third, so the read that
// makes the last poll already reports the result.
void SimSelfTestState::poll()
{
    if (!m_running)
        return;
    if (++m_pollsDone >= m_pollsTotal)
        finish(m_resultStatus);
}

void SimSelfTestState::finish(quint8 status)
{
    m_running = false;
    m_lastStatus = status;
    m_log.append({m_test, status});
}

namespace simata {

namespace {

QJsonObject selfTestFixture(SimDrive& drive)
{
    return drive.ataSection().value(QLatin1String("smart")).toObject().value(QLatin1String("selfTest")).toObject();
}

// The SMART self-test log (address 06h): 21 descriptors of 24 bytes in a
// circular buffer, the newest named by the index at byte 508.
QByteArray ataSelfTestLog(const QList<SimSelfTestState::Result>& log)
{
    QByteArray page(ata::SectorSize, '\0');
    bytes::put16(page, 0, 0x0001);
    const int kept = qMin<int>(log.size(), AtaDescriptors);
    for (int k = 0; k < kept; ++k) {
        // With 25 results the entries 4 to 24 are kept. Entry 21 wraps to slot 0 at byte 2, and
        // entry 24 lands in slot 3 at byte 74.
        const int n = int(log.size()) - kept + k; // the log entry in this slot
        const int at = 2 + AtaDescriptorSize * (n % AtaDescriptors);
        bytes::put8(page, at, log[n].test);
        // The status goes in the upper half; the lower half, the part remaining, is zero because
        // only ended tests are logged.
        bytes::put8(page, at + 1, quint8(log[n].status << 4));
    }
    // The index counts from 1, so 25 results give 24 % 21 + 1 = 4. Zero stands for an empty log.
    if (!log.isEmpty())
        bytes::put8(page, 508, quint8((log.size() - 1) % AtaDescriptors + 1));
    // Must come last, as the checksum covers the bytes written above.
    setChecksum(page);
    return page;
}

} // namespace

// EXECUTE OFF-LINE IMMEDIATE: short and extended off-line self-tests and the
// abort; a drive whose fixture refuses self-tests aborts the command, as does
// every other subcommand (captive tests, off-line data collection).
bool smartExecuteOffline(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::None, 0, error))
        return false;
    const QJsonObject fixture = selfTestFixture(drive);
    if (!smartAvailable(drive, command, true) || fixture.value(QLatin1String("refused")).toBool(false))
        return abortAta(command);
    SimSelfTestState& state = drive.state().ataSelfTest;
    state.load(fixture);
    switch (command.current.lbaLow) {
    case AtaShortOffline:
    case AtaExtendedOffline:
        state.start(command.current.lbaLow);
        return completeAta(command);
    // Succeeds even if no test is running.
    case AtaAbort:
        state.abort(AbortedByHost);
        return completeAta(command);
    default:
        return abortAta(command);
    }
}

// SMART READ DATA with the self-test execution status at byte 363: each read
// is one look at a running test.
bool smartReadData(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::In, ata::SectorSize, error))
        return false;
    if (!smartAvailable(drive, command, true))
        return abortAta(command);
    SimSelfTestState& state = drive.state().ataSelfTest;
    state.load(selfTestFixture(drive));
    // Polling comes before the status is worked out, so the answer includes the progress made by
    // this read.
    state.poll();
    // Stays empty until a test ends in this session; results loaded from the fixture's log do not
    // set it.
    std::optional<quint8> status;
    // The low half is the remaining part in tenths: 33 percent done gives (100 - 33) / 10 = 6, so
    // F6h. At 0 percent the quotient is 10, which is capped at 9 to stay a decimal digit.
    if (state.running())
        status = quint8(0xF0 | qMin(9, (100 - state.percentDone()) / 10));
    else if (state.lastStatus())
        status = quint8(*state.lastStatus() << 4);
    command.data = smartDataPage(drive.ataSection().value(QLatin1String("smart")).toObject(), status);
    return completeAta(command);
}

// SMART READ LOG: the self-test log only.
bool smartReadLog(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::In, command.current.sectorCount * ata::SectorSize, error))
        return false;
    if (!smartAvailable(drive, command, true) || command.current.lbaLow != AtaSelfTestLogAddress || command.current.sectorCount != 1)
        return abortAta(command);
    SimSelfTestState& state = drive.state().ataSelfTest;
    state.load(selfTestFixture(drive));
    // Reading this log does not poll, so a running test neither advances nor shows up here until
    // it ends.
    command.data = ataSelfTestLog(state.log());
    return completeAta(command);
}

} // namespace simata

namespace simnvme {

namespace {

// The "nvme.selfTest" object; absent: the controller has no Device Self-test.
std::optional<QJsonObject> selfTestFixture(SimDrive& drive)
{
    // An empty object is enough to enable the self-test; its settings then take their defaults.
    const QJsonValue v = drive.nvmeSection().value(QLatin1String("selfTest"));
    return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
}

// The Device Self-test log: the running operation and its completion, then
// twenty results, newest first (unused entries carry result Fh).
QByteArray nvmeSelfTestLog(const SimSelfTestState& state)
{
    QByteArray log(NvmeSelfTestLogSize, '\0');
    if (state.running()) {
        bytes::put8(log, 0, state.test());
        bytes::put8(log, 1, quint8(state.percentDone()));
    }
    const QList<SimSelfTestState::Result>& results = state.log();
    for (int k = 0; k < NvmeResults; ++k) {
        const int at = 4 + NvmeResultSize * k;
        // With 22 results the slots run from entry 21 down to entry 2; a negative index marks a
        // slot without a result.
        const int n = int(results.size()) - 1 - k;
        // The test is in the upper half and the status in the lower: extended test 2 with status 1
        // gives 21h. The ATA log keeps the two in separate bytes.
        bytes::put8(log, at, n >= 0 ? quint8((results[n].test << 4) | results[n].status) : NvmeUnusedEntry);
    }
    return log;
}

} // namespace

bool deviceSelfTest(SimDrive& drive, NvmeAdminCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::None, 0, error))
        return false;
    const auto fixture = selfTestFixture(drive);
    if (!fixture)
        return fail(command, nvmeadmin::InvalidOpcode);
    SimSelfTestState& state = drive.state().nvmeSelfTest;
    state.load(*fixture);
    const quint8 code = quint8(command.cdw10 & 0xF);
    // Handled before the check for a running test, which would otherwise refuse the abort.
    if (code == NvmeAbortCode) {
        state.abort(AbortedByHost);
        return complete(command);
    }
    if (code != 1 && code != 2)
        return fail(command, nvmeadmin::InvalidField);
    // A second test is refused and the first goes on, whereas the ATA command restarts.
    if (state.running())
        return fail(command, nvmeadmin::SelfTestInProgress);
    state.start(code);
    return complete(command);
}

bool selfTestLog(SimDrive& drive, NvmeAdminCommand& command, quint32* error)
{
    // Short reads are allowed: 4 bytes are enough to see the running operation and its progress.
    if (!expectTransfer(command, DataDirection::In, 4, error) || requestedLogLength(command) != command.data.size()) {
        if (error)
            *error = error::InvalidParameter;
        return false;
    }
    const auto fixture = selfTestFixture(drive);
    if (!fixture)
        return fail(command, nvmeadmin::InvalidField); // log page not supported
    SimSelfTestState& state = drive.state().nvmeSelfTest;
    state.load(*fixture);
    // Each accepted read counts as a poll, whatever its length.
    state.poll();
    const int length = int(command.data.size());
    // Cuts the 564-byte log for small buffers and fills larger ones up with zeros.
    command.data = nvmeSelfTestLog(state).left(length).leftJustified(length, '\0');
    return complete(command);
}

} // namespace simnvme

} // namespace platform
