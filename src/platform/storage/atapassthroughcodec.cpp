#include "platform/bytes.h"
#include "platform/storage/codecparts.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/drive.h"

namespace platform::codec {

namespace {

constexpr int PreviousTaskFileOffset = 32;
constexpr int CurrentTaskFileOffset = 40;
constexpr quint32 MaxTransferLength = 32 * 1024 * 1024;

} // namespace

AtaTaskFile readTaskFile(const QByteArray& b, int offset)
{
    return AtaTaskFile{bytes::u8(b, offset),     bytes::u8(b, offset + 1), bytes::u8(b, offset + 2),
                       bytes::u8(b, offset + 3), bytes::u8(b, offset + 4), bytes::u8(b, offset + 5),
                       bytes::u8(b, offset + 6), bytes::u8(b, offset + 7)};
}

void writeTaskFile(QByteArray& b, int offset, const AtaTaskFile& t)
{
    const quint8 values[8] = {t.features, t.sectorCount, t.lbaLow, t.lbaMid, t.lbaHigh, t.device, t.command, t.reserved};
    for (int i = 0; i < 8; ++i)
        bytes::put8(b, offset + i, values[i]);
}

// ATA_PASS_THROUGH_EX followed by its data area in one buffer (the buffered
// form of the request): the header tells direction, length and where the data
// sit; the registers come back in the task-file fields.
ControlReply ataPassThrough(Drive& drive, const QByteArray& input, int outputSize)
{
    if (input.size() < ataflags::HeaderSize || bytes::u16(input, 0) != ataflags::HeaderSize)
        return failure(error::InvalidParameter);
    if (outputSize < ataflags::HeaderSize)
        return failure(error::InsufficientBuffer);
    const quint16 flags = bytes::u16(input, 2);
    const bool in = flags & ataflags::DataIn;
    const bool out = flags & ataflags::DataOut;
    const quint32 length = bytes::u32(input, 8);
    const quint64 dataOffset = bytes::u64(input, 24);
    if ((in && out) || ((in || out) != (length > 0)) || length > MaxTransferLength)
        return failure(error::InvalidParameter);
    if (length > 0) {
        // The data must lie inside the buffer that carries it (the request for
        // data out, the reply for data in). Compared as room left after the offset,
        // so no sum of a caller's numbers can wrap around.
        const quint64 buffer = quint64(out ? input.size() : qMax(outputSize, 0));
        if (dataOffset < quint64(ataflags::HeaderSize) || dataOffset > buffer || length > buffer - dataOffset)
            return failure(error::InvalidParameter);
    }

    AtaCommand command;
    command.current = readTaskFile(input, CurrentTaskFileOffset);
    if (flags & ataflags::Command48Bit)
        command.previous = readTaskFile(input, PreviousTaskFileOffset);
    command.direction = in ? DataDirection::In : out ? DataDirection::Out : DataDirection::None;
    command.useDma = flags & ataflags::UseDma;
    command.timeoutSeconds = bytes::u32(input, 12);
    if (out)
        command.data = input.mid(int(dataOffset), int(length));
    else if (in)
        command.data = QByteArray(int(length), '\0');

    quint32 errorCode = error::Success;
    if (!drive.executeAta(command, &errorCode))
        return failure(errorCode ? errorCode : error::IoDevice);

    // The reply is the request buffer with the result registers (and read data) filled in.
    const int replySize = in ? int(dataOffset + length) : ataflags::HeaderSize;
    QByteArray reply = input.left(replySize).leftJustified(replySize, '\0');
    writeTaskFile(reply, CurrentTaskFileOffset, command.result);
    if (command.previous)
        writeTaskFile(reply, PreviousTaskFileOffset, command.resultPrevious.value_or(AtaTaskFile{}));
    if (in)
        reply.replace(int(dataOffset), int(length), command.data.leftJustified(int(length), '\0', true));
    return success(reply);
}

// STORAGE_PREDICT_FAILURE {PredictFailure u32, VendorSpecific[512]}. The disk
// driver answers it by asking the drive: SMART RETURN STATUS plus the SMART
// data page for ATA drives, the health log's critical warning for NVMe.
ControlReply predictFailure(Drive& drive, int outputSize)
{
    constexpr int ReplySize = 4 + ata::SectorSize;
    if (outputSize < ReplySize)
        return failure(error::InsufficientBuffer);
    QByteArray reply(ReplySize, '\0');
    quint32 errorCode = error::Success;

    if (drive.identity().storageBusType == storagebus::Nvme) {
        NvmeAdminCommand log = nvmeadmin::healthLogCommand();
        if (!drive.executeNvmeAdmin(log, &errorCode))
            return failure(errorCode ? errorCode : error::IoDevice);
        if (log.status != 0)
            return failure(error::IoDevice);
        bytes::put32(reply, 0, bytes::u8(log.data, 0) != 0 ? 1 : 0);
        return success(reply);
    }

    AtaCommand status;
    status.current.features = ata::SmartReturnStatus;
    status.current.lbaMid = ata::SmartLbaMid;
    status.current.lbaHigh = ata::SmartLbaHigh;
    status.current.device = 0xA0;
    status.current.command = ata::Smart;
    if (!drive.executeAta(status, &errorCode))
        return failure(errorCode ? errorCode : error::IoDevice);
    if (status.result.command & atastatus::Error)
        return failure(error::InvalidFunction); // the drive has no SMART
    const bool exceeded = status.result.lbaMid == ata::SmartExceededLbaMid
        && status.result.lbaHigh == ata::SmartExceededLbaHigh;
    bytes::put32(reply, 0, exceeded ? 1 : 0);

    AtaCommand data;
    data.current = status.current;
    data.current.features = ata::SmartReadData;
    data.current.sectorCount = 1;
    data.current.lbaLow = 1;
    data.direction = DataDirection::In;
    data.data = QByteArray(ata::SectorSize, '\0');
    if (drive.executeAta(data, &errorCode) && !(data.result.command & atastatus::Error))
        reply.replace(4, ata::SectorSize, data.data.leftJustified(ata::SectorSize, '\0', true));
    return success(reply);
}

} // namespace platform::codec
