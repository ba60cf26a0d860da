/*
 * Builds the raw request blocks that start a drive self-test or read its status, for ATA and NVMe
 * drives; nothing is sent from here. Each ATA request exists in two layouts, a drive command block
 * and a pass-through block, filled with the same register values by two helpers. The NVMe start
 * command is laid out by hand, while its log query uses the shared query builder.
 */
#include "disk/selftest/smartselftest.h"

#include "disk/smart/atapassthrough.h"
#include "disk/smart/nvmehealth.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"

namespace {

constexpr int DriveCommandSize = 33;  // SENDCMDINPARAMS
constexpr int PageSize = 512;

QByteArray driveCommandBlock(quint8 feature, quint8 lbaLow)
{
    QByteArray block(DriveCommandSize, '\0');
    bytes::put32(block, 0, PageSize);              // buffer size
    bytes::put8(block, 4, feature);
    bytes::put8(block, 5, 0x01);                   // sector count
    bytes::put8(block, 6, lbaLow);
    // SMART commands carry a fixed signature in LBA mid and high; a drive rejects the command
    // without it.
    bytes::put8(block, 7, platform::ata::SmartLbaMid);
    bytes::put8(block, 8, platform::ata::SmartLbaHigh);
    bytes::put8(block, 10, platform::ata::Smart);  // command; device/head, drive number and the rest stay 0
    return block;
}

platform::AtaTaskFile smartTaskFile(quint8 feature, quint8 lbaLow)
{
    platform::AtaTaskFile t;
    t.features = feature;
    t.sectorCount = 0x01;
    t.lbaLow = lbaLow;
    t.lbaMid = platform::ata::SmartLbaMid;
    t.lbaHigh = platform::ata::SmartLbaHigh;
    t.command = platform::ata::Smart;
    return t;
}

} // namespace

namespace SmartSelfTest {

QByteArray ataDriveCommandBlock(quint8 subcommand)
{
    // The subcommand, which selects the test, travels in the LBA low register.
    return driveCommandBlock(platform::ata::SmartExecuteOffline, subcommand);
}

QByteArray ataPassThroughCommandBlock(quint8 subcommand)
{
    // Starting a test transfers no data, hence the size of 0; the status request below reads one
    // page instead.
    return atapassthrough::buildRequest(smartTaskFile(platform::ata::SmartExecuteOffline, subcommand),
                                        platform::ataflags::DrdyRequired, 0, 30);
}

QByteArray ataStatusDriveCommandBlock() { return driveCommandBlock(StatusPageFeature, StatusPageLbaLow); }

QByteArray ataStatusPassThroughBlock()
{
    return atapassthrough::buildRequest(smartTaskFile(StatusPageFeature, StatusPageLbaLow),
                                        platform::ataflags::DataIn, PageSize, 10);
}

QByteArray nvmeSelfTestCommandBlock(quint32 selfTestCode)
{
    // An 80-byte header followed by the 64-byte NVMe command makes 144 bytes. Offsets from 80 up
    // are therefore command offsets plus 80: the namespace at byte 4 lands at 84, and CDW10 at
    // byte 40 lands at 120.
    QByteArray block(144, '\0');
    bytes::put32(block, 0, 1);            // Version
    bytes::put32(block, 4, 84);           // Length
    bytes::put32(block, 8, 3);            // ProtocolType: NVMe
    bytes::put32(block, 12, 0x80000000);  // Flags: adapter request
    bytes::put32(block, 24, 64);          // CommandLength
    bytes::put32(block, 40, 60);          // TimeOutValue, seconds
    bytes::put32(block, 56, 1);           // CommandSpecific: admin command
    bytes::put32(block, 80, 0x14);        // CDW0: Device Self-test
    bytes::put32(block, 84, 0xFFFFFFFF);  // namespace: all
    bytes::put32(block, 120, selfTestCode); // CDW10
    return block;
}

QByteArray nvmeSelfTestLogQuery()
{
    // Uses the same all-namespaces value as the start command and asks for 512 bytes.
    return buildNvmeProtocolQuery(platform::protocol::NvmeLogPage, 0x06, 0xFFFFFFFF, PageSize);
}

} // namespace SmartSelfTest
