/*
 * Spins a drive down by trying two request formats in turn over one opened channel. The ATA
 * pass-through comes first, and its reply registers are checked; the older SMART drive-command
 * request is the fallback. The two builder functions only fill byte blocks, and standbyImmediate
 * does the opening and sending.
 */
#include "disk/control/standby.h"

#include "disk/control/atarequest.h"
#include "disk/control/devicepath.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace {

constexpr quint32 StandbyTimeoutSeconds = 10;
constexpr int DriveCommandRequestSize = platform::legacysmart::InParamsSize;
// The registers follow the 4-byte buffer size, so drive/head is byte 9 and the command byte 10.
constexpr int DriveCommandRegistersOffset = 4;

platform::AtaTaskFile standbyTaskFile()
{
    platform::AtaTaskFile t;
    t.device = atarequest::DeviceLba;
    t.command = AtaStandbyImmediate;
    return t;
}

} // namespace

QByteArray standbyImmediatePassThroughRequest()
{
    return atarequest::build(atarequest::DrdyRequired, StandbyTimeoutSeconds, standbyTaskFile());
}

QByteArray standbyImmediateDriveCommandRequest()
{
    // cBufferSize 0, the register block, drive number 0, the rest zero.
    QByteArray block(DriveCommandRequestSize, '\0');
    bytes::put8(block, DriveCommandRegistersOffset + 5, atarequest::DeviceLba); // drive/head
    bytes::put8(block, DriveCommandRegistersOffset + 6, AtaStandbyImmediate);   // command
    return block;
}

bool standbyImmediate(const QString& devicePath, QString* error)
{
    quint32 code = 0;
    auto device = devicepath::open(devicePath, platform::DriveAccess::ReadWrite, &code);
    // Without write access the command is still tried on a read-only channel.
    if (!device)
        device = devicepath::open(devicePath, platform::DriveAccess::ReadOnly, &code);
    if (!device) {
        if (error)
            *error = QStringLiteral("Unable to open %1 (error %2).").arg(devicePath, QString::number(code));
        return false;
    }
    const QByteArray request = standbyImmediatePassThroughRequest();
    QByteArray reply;
    // A request that went through may still carry a refusal from the drive, so the status
    // register's error bit is tested as well. Either kind of failure leads to the legacy request.
    if (device->control(platform::control::AtaPassThrough, request, int(request.size()), &reply, &code)
        && !(atarequest::replyTaskFile(reply).command & platform::atastatus::Error))
        return true;

    if (device->control(platform::control::SmartSendDriveCommand, standbyImmediateDriveCommandRequest(),
                        DriveCommandReplySize, &reply, &code))
        return true;
    if (error)
        *error = QStringLiteral("STANDBY IMMEDIATE failed for %1 (error %2).").arg(devicePath, QString::number(code));
    return false;
}
