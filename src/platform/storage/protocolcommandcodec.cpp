#include "platform/bytes.h"
#include "platform/storage/codecparts.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/drive.h"

namespace platform::codec {

namespace {

// STORAGE_PROTOCOL_COMMAND: a fixed header of 80 bytes (Length counts 84, the
// first command dword included), then the 64-byte NVMe command.
constexpr quint32 StructureVersion = 1;
constexpr quint32 StructureLength = 84;
constexpr int CommandOffset = 80;
constexpr quint32 NvmeCommandLength = 64;
constexpr quint32 AdminCommand = 1;      // CommandSpecific: STORAGE_PROTOCOL_SPECIFIC_NVME_ADMIN_COMMAND
constexpr quint32 StatusSuccess = 1;     // ReturnStatus values
constexpr quint32 StatusError = 2;
constexpr int ReturnStatusAt = 16, ErrorCodeAt = 20, CommandLengthAt = 24;
constexpr int ToDeviceLengthAt = 32, FromDeviceLengthAt = 36, FromDeviceOffsetAt = 52;
constexpr int CommandSpecificAt = 56, FixedReturnDataAt = 64;

} // namespace

// IOCTL_STORAGE_PROTOCOL_COMMAND carrying an NVMe admin command. The driver
// completes the request whatever the drive answers; the command's own outcome
// comes back in ReturnStatus (1 success, 2 error) with the NVMe status in
// ErrorCode and completion dword 0 in FixedProtocolReturnData.
ControlReply protocolCommand(Drive& drive, const QByteArray& input, int outputSize)
{
    const int headerAndCommand = CommandOffset + int(NvmeCommandLength);
    if (input.size() < headerAndCommand || bytes::u32(input, 0) != StructureVersion
        || bytes::u32(input, 4) != StructureLength || bytes::u32(input, CommandLengthAt) != NvmeCommandLength)
        return failure(error::InvalidParameter);
    if (bytes::u32(input, 8) != protocol::Nvme || bytes::u32(input, CommandSpecificAt) != AdminCommand)
        return failure(error::NotSupported);
    if (bytes::u32(input, ToDeviceLengthAt) != 0)
        return failure(error::NotSupported); // no command of this program sends data this way
    const quint32 inLength = bytes::u32(input, FromDeviceLengthAt);
    const quint32 inOffset = bytes::u32(input, FromDeviceOffsetAt);
    const quint64 replySize = qMax<quint64>(headerAndCommand, inLength ? quint64(inOffset) + inLength : 0);
    if (inLength && inOffset < quint32(headerAndCommand))
        return failure(error::InvalidParameter);
    if (outputSize < 0 || quint64(outputSize) < replySize)
        return failure(error::InsufficientBuffer);

    NvmeAdminCommand command;
    command.opcode = bytes::u8(input, CommandOffset);
    command.nsid = bytes::u32(input, CommandOffset + 4);
    command.cdw10 = bytes::u32(input, CommandOffset + 40);
    command.cdw11 = bytes::u32(input, CommandOffset + 44);
    command.cdw12 = bytes::u32(input, CommandOffset + 48);
    command.cdw13 = bytes::u32(input, CommandOffset + 52);
    command.cdw14 = bytes::u32(input, CommandOffset + 56);
    command.cdw15 = bytes::u32(input, CommandOffset + 60);
    command.timeoutSeconds = qMax<quint32>(1, bytes::u32(input, 40));
    command.direction = inLength ? DataDirection::In : DataDirection::None;
    command.data = QByteArray(int(inLength), '\0');

    quint32 errorCode = error::Success;
    if (!drive.executeNvmeAdmin(command, &errorCode))
        return failure(errorCode ? errorCode : error::IoDevice);

    QByteArray reply = input.left(int(replySize)).leftJustified(int(replySize), '\0');
    bytes::put32(reply, ReturnStatusAt, command.status == 0 ? StatusSuccess : StatusError);
    bytes::put32(reply, ErrorCodeAt, command.status);
    bytes::put32(reply, FixedReturnDataAt, command.completionDw0);
    if (inLength)
        reply.replace(int(inOffset), int(inLength), command.data.leftJustified(int(inLength), '\0', true));
    return success(reply);
}

} // namespace platform::codec
