#include "platform/bytes.h"
#include "platform/storage/codecparts.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/drive.h"

namespace platform::codec {

namespace {

constexpr int RegistersOffset = 4;   // IDEREGS in SENDCMDINPARAMS
constexpr int IdeRegistersSize = 8;  // RETURN STATUS answers with the registers

struct LegacyShape {
    DataDirection direction = DataDirection::None;
    int dataLength = 0;
};

// Which requests the driver passes on, and what data each moves. Receive
// requests read data; the send request runs non-data commands (and WRITE LOG).
std::optional<LegacyShape> shapeOf(quint32 code, const AtaTaskFile& regs)
{
    const bool receive = code != control::SmartSendDriveCommand;
    const std::optional<LegacyShape> refused;
    const LegacyShape onePageIn{DataDirection::In, ata::SectorSize};
    const int logLength = regs.sectorCount * ata::SectorSize;
    if (regs.command == ata::IdentifyDevice || regs.command == ata::IdentifyPacketDevice)
        return receive ? onePageIn : refused;
    if (regs.command != ata::Smart)
        return refused;
    switch (regs.features) {
    case ata::SmartReadData:
    case ata::SmartReadThresholds:
        return receive ? onePageIn : refused;
    case ata::SmartReadLog:
        return receive && logLength > 0 ? LegacyShape{DataDirection::In, logLength} : refused;
    case ata::SmartWriteLog:
        return !receive && logLength > 0 ? LegacyShape{DataDirection::Out, logLength} : refused;
    case ata::SmartEnable:
    case ata::SmartDisable:
    case ata::SmartReturnStatus:
    case ata::SmartAutosave:
    case ata::SmartSaveAttributes:
    case ata::SmartExecuteOffline:
    case ata::SmartAutoOffline:
        return receive ? refused : LegacyShape{};
    default:
        return refused;
    }
}

} // namespace

// SMART_RCV_DRIVE_DATA(_EX) and SMART_SEND_DRIVE_COMMAND: SENDCMDINPARAMS in,
// SENDCMDOUTPARAMS out. A command the drive aborts still completes the request,
// with the driver error SMART_IDE_ERROR and the drive's error register.
ControlReply legacySmart(Drive& drive, quint32 code, const QByteArray& input, int outputSize)
{
    if (input.size() < legacysmart::InParamsMinSize)
        return failure(error::InvalidParameter);
    AtaCommand command;
    command.current = readTaskFile(input, RegistersOffset);
    command.current.reserved = 0;
    const AtaTaskFile& regs = command.current;
    const auto shape = shapeOf(code, regs);
    if (!shape)
        return failure(error::InvalidParameter);

    const bool returnsRegisters = regs.command == ata::Smart && regs.features == ata::SmartReturnStatus;
    const int payload = shape->direction == DataDirection::In ? shape->dataLength
                        : returnsRegisters                    ? IdeRegistersSize
                                                              : 0;
    // Requests that bring data back need room for it; the others may go without output.
    if ((payload > 0 && outputSize < legacysmart::OutHeaderSize + payload)
        || (payload > 0 && bytes::u32(input, 0) < quint32(shape->dataLength)))
        return failure(error::InsufficientBuffer);
    command.direction = shape->direction;
    if (shape->direction == DataDirection::In)
        command.data = QByteArray(shape->dataLength, '\0');
    if (shape->direction == DataDirection::Out) {
        if (input.size() < legacysmart::InBufferOffset + shape->dataLength)
            return failure(error::InvalidParameter);
        command.data = input.mid(legacysmart::InBufferOffset, shape->dataLength);
    }

    quint32 errorCode = error::Success;
    if (!drive.executeAta(command, &errorCode))
        return failure(errorCode ? errorCode : error::IoDevice);

    const bool aborted = command.result.command & atastatus::Error;
    if (aborted && outputSize < legacysmart::OutHeaderSize)
        return failure(error::IoDevice); // no room to report the drive's error: do not claim success
    QByteArray reply(legacysmart::OutHeaderSize + payload, '\0');
    bytes::put32(reply, 0, quint32(payload));
    bytes::put8(reply, 4, aborted ? legacysmart::IdeError : legacysmart::NoError);
    bytes::put8(reply, 5, aborted ? command.result.features : 0);
    if (shape->direction == DataDirection::In && !aborted)
        reply.replace(legacysmart::OutHeaderSize, payload, command.data.leftJustified(payload, '\0', true));
    if (returnsRegisters) {
        AtaTaskFile registers = command.result;
        registers.reserved = 0;
        writeTaskFile(reply, legacysmart::OutHeaderSize, registers);
    }
    return success(reply.left(qMax(0, outputSize)));
}

} // namespace platform::codec
