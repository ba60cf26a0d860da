/*
 * Starts, aborts and reads a drive's built-in self-test by sending prepared command blocks over a
 * device channel. startTest and queryStatus each open the drive, choose the NVMe or the ATA path
 * by bus type and release the channel on return, so no state is kept between calls. The ATA path
 * tries the legacy SMART request first and falls back to ATA pass-through, while NVMe has one
 * request for each task. A status read fetches a 512-byte page, which the parse functions turn
 * into a SelfTestStatus; a failed read becomes a status that carries the error text.
 */
#include "disk/selftest/smartselftest.h"

#include "disk/control/devicepath.h"
#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"
#include "platform/storage/drive.h"

#include <QCoreApplication>

namespace {

constexpr int PageSize = 512;
constexpr int DriveCommandReplySize = 528;     // SENDCMDOUTPARAMS with a 512-byte buffer
// The 4-byte buffer size and the 12-byte driver status come before the data, so a full reply is 16
// + 512 = 528 bytes.
constexpr int DriveCommandDataOffset = 16;
constexpr int DriverErrorOffset = 4;           // DRIVERSTATUS.bDriverError
constexpr int PassThroughHeaderSize = 48;
// The task file begins at byte 40 and its seventh register, the command on the way out, returns as
// the status: 40 + 6 = 46.
constexpr int PassThroughStatusOffset = 46;    // CurrentTaskFile: status register
constexpr int ProtocolCommandSize = 144;
constexpr int ProtocolReturnStatusOffset = 16;
constexpr quint32 ProtocolStatusSuccess = 1;
constexpr int LogAnswerSize = 560;             // 8 + 40 + 512

// Lets callers pass a null error when they don't want the text.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString openFailureText() { return QStringLiteral("Failed to open device. Run as root."); }

// Write access is requested for status reads too, because the pass-through requests need it. The
// error code is dropped here; callers only test for a null channel.
std::unique_ptr<platform::DeviceChannel> openDrive(const QString& devicePath)
{
    quint32 code = 0;
    return devicepath::open(devicePath, platform::DriveAccess::ReadWrite, &code);
}

// The size is tested first so that the status byte is read only from a reply that has a whole
// header.
bool ataStatusOk(const QByteArray& reply)
{
    return reply.size() >= PassThroughHeaderSize && !(bytes::u8(reply, PassThroughStatusOffset) & platform::atastatus::Error);
}

} // namespace

namespace SmartSelfTest {

QString jobName(SmartSelfTestMode mode)
{
    switch (mode) {
    case SmartSelfTestExtended: return QCoreApplication::translate("SmartSelfTest", "Extended self-test");
    case SmartSelfTestAbort: return QCoreApplication::translate("SmartSelfTest", "Abort self-test");
    case SmartSelfTestShort: break;
    }
    // Standing after the switch, this also gives a value outside the enum a name.
    return QCoreApplication::translate("SmartSelfTest", "Short self-test");
}

// A command the drive aborts is not a started test: the legacy request then
// reports a driver error, the pass-through the ERR bit in its status.
bool startAtaSelfTest(platform::DeviceChannel& device, quint8 subcommand, QString* error)
{
    QByteArray reply;
    // The pass-through below is tried both when this request can't be delivered and when it is
    // delivered but refused, so a drive can receive the same subcommand twice.
    if (device.control(platform::control::SmartSendDriveCommand, ataDriveCommandBlock(subcommand),
                       DriveCommandReplySize, &reply)
        && bytes::u8(reply, DriverErrorOffset) == platform::legacysmart::NoError)
        return true;
    const QByteArray request = ataPassThroughCommandBlock(subcommand);
    quint32 code = platform::error::Success;
    if (device.control(platform::control::AtaPassThrough, request, int(request.size()), &reply, &code)) {
        if (ataStatusOk(reply))
            return true;
        // The call itself succeeded and has no error code to report, so the message gets the
        // general I/O error.
        code = platform::error::IoDevice; // delivered, but the drive refused it
    }
    setError(error, QStringLiteral("SMART self-test command failed (error %1).").arg(code));
    return false;
}

// Tries the same two roads as the start command, but a reply must also be long enough for a whole
// page before it is accepted. *page is written only on success; the error text is the same
// whichever road failed last.
bool readAtaSelfTestLog(platform::DeviceChannel& device, QByteArray* page, QString* error)
{
    QByteArray reply;
    if (device.control(platform::control::SmartRcvDriveData, ataStatusDriveCommandBlock(), DriveCommandReplySize, &reply)
        && reply.size() >= DriveCommandDataOffset + PageSize
        && bytes::u8(reply, DriverErrorOffset) == platform::legacysmart::NoError) {
        *page = reply.mid(DriveCommandDataOffset, PageSize);
        return true;
    }
    const QByteArray request = ataStatusPassThroughBlock();
    // Header and data share one buffer, so the reply is given the request's size: 48 + 512 = 560
    // bytes.
    if (device.control(platform::control::AtaPassThrough, request, int(request.size()), &reply)
        && reply.size() >= PassThroughHeaderSize + PageSize && ataStatusOk(reply)) {
        *page = reply.mid(PassThroughHeaderSize, PageSize);
        return true;
    }
    setError(error, QStringLiteral("Failed to read SMART self-test log."));
    return false;
}

// Failure can come at two levels: the request fails and gives a system error code, or it goes
// through and the return status inside the reply is something other than success. Both must be
// checked before the test counts as started.
bool startNvmeSelfTest(platform::DeviceChannel& device, quint32 selfTestCode, QString* error)
{
    QByteArray reply;
    quint32 code = platform::error::Success;
    if (!device.control(platform::control::StorageProtocolCommand, nvmeSelfTestCommandBlock(selfTestCode),
                        ProtocolCommandSize, &reply, &code)) {
        setError(error, QCoreApplication::translate("SmartSelfTest", "NVMe self-test command failed (error %1).").arg(code));
        return false;
    }
    const quint32 status = bytes::u32(reply, ProtocolReturnStatusOffset);
    if (status != ProtocolStatusSuccess) {
        setError(error, QCoreApplication::translate("SmartSelfTest", "NVMe self-test rejected by driver (status %1).").arg(status));
        return false;
    }
    return true;
}

// The error text tells a failed query from an answer too short to hold the log; the second comes
// from extractNvmeSelfTestLog.
bool readNvmeSelfTestLog(platform::DeviceChannel& device, QByteArray* page, QString* error)
{
    // The answer buffer starts out as the request (descriptor Version 48, Size 560).
    QByteArray reply;
    if (!device.control(platform::control::StorageQueryProperty, nvmeSelfTestLogQuery(), LogAnswerSize, &reply)) {
        setError(error, QCoreApplication::translate("SmartSelfTest", "Failed to read NVMe log page 0x%1.").arg(selfTestLogIdText()));
        return false;
    }
    return extractNvmeSelfTestLog(reply, page, error);
}

bool startTest(const DiskInfo& disk, SmartSelfTestMode mode, QString* error)
{
    // Keeps the index inside the two three-entry command tables. Mode 1 picks 0x02 for ATA and 0x2
    // for NVMe; a mode of 7 would become 2, the abort entry.
    const int m = qBound(0, int(mode), 2);
    const auto device = openDrive(disk.devicePath);
    if (!device) {
        setError(error, openFailureText());
        return false;
    }
    // Decided before the SMART test below, so smartSupported has no say for NVMe drives.
    if (disk.busType == BusNvme)
        return startNvmeSelfTest(*device, NvmeSelfTestCode[m], error);
    if (!disk.smartSupported) {
        setError(error, QCoreApplication::translate("SmartSelfTest", "SMART is not supported on this drive."));
        return false;
    }
    return startAtaSelfTest(*device, AtaSubcommand[m], error);
}

// Every bus type other than NVMe is read the ATA way. Unlike startTest, this doesn't look at
// smartSupported; a drive without SMART shows up as a failed read.
SelfTestStatus queryStatus(const DiskInfo& disk)
{
    const auto device = openDrive(disk.devicePath);
    if (!device)
        return statusWithError(openFailureText());
    QByteArray page;
    QString error;
    if (disk.busType == BusNvme)
        return readNvmeSelfTestLog(*device, &page, &error) ? parseNvmeSelfTestStatus(page) : statusWithError(error);
    return readAtaSelfTestLog(*device, &page, &error) ? parseAtaSelfTestStatus(page) : statusWithError(error);
}

} // namespace SmartSelfTest
