#include "disk/control/atarequest.h"

#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace atarequest {

namespace {

void putTaskFile(QByteArray& block, int offset, const platform::AtaTaskFile& t)
{
    const quint8 registers[8] = {t.features, t.sectorCount, t.lbaLow, t.lbaMid, t.lbaHigh, t.device, t.command, t.reserved};
    for (int i = 0; i < 8; ++i)
        bytes::put8(block, offset + i, registers[i]);
}

} // namespace

QByteArray build(quint16 flags, quint32 timeoutSeconds, const platform::AtaTaskFile& current,
                 const QByteArray& dataOut, quint32 dataInLength)
{
    const quint32 transferLength = (flags & DataOut) ? quint32(dataOut.size()) : (flags & DataIn) ? dataInLength : 0;
    QByteArray block(HeaderSize, '\0');
    bytes::put16(block, 0, HeaderSize);                          // Length
    bytes::put16(block, 2, flags);                               // AtaFlags
    bytes::put32(block, 8, transferLength);                      // DataTransferLength
    bytes::put32(block, 12, timeoutSeconds);                     // TimeOutValue
    bytes::put64(block, 24, transferLength ? HeaderSize : 0);    // DataBufferOffset
    putTaskFile(block, CurrentTaskFileOffset, current);
    if (flags & DataOut)
        block.append(dataOut);
    else if (flags & DataIn)
        block.append(QByteArray(int(dataInLength), '\0'));
    return block;
}

platform::AtaTaskFile replyTaskFile(const QByteArray& reply)
{
    platform::AtaTaskFile t;
    t.features = bytes::u8(reply, CurrentTaskFileOffset + 0);
    t.sectorCount = bytes::u8(reply, CurrentTaskFileOffset + 1);
    t.lbaLow = bytes::u8(reply, CurrentTaskFileOffset + 2);
    t.lbaMid = bytes::u8(reply, CurrentTaskFileOffset + 3);
    t.lbaHigh = bytes::u8(reply, CurrentTaskFileOffset + 4);
    t.device = bytes::u8(reply, CurrentTaskFileOffset + 5);
    t.command = bytes::u8(reply, CurrentTaskFileOffset + 6);
    t.reserved = bytes::u8(reply, CurrentTaskFileOffset + 7);
    return t;
}

Outcome send(platform::DeviceChannel& device, quint16 flags, quint32 timeoutSeconds,
             const platform::AtaTaskFile& current, const QByteArray& dataOut, quint32 dataInLength)
{
    Outcome outcome;
    const QByteArray request = build(flags, timeoutSeconds, current, dataOut, dataInLength);
    QByteArray reply;
    if (!device.control(platform::control::AtaPassThrough, request, int(request.size()), &reply, &outcome.error))
        return outcome;
    outcome.sent = true;
    outcome.registers = replyTaskFile(reply);
    outcome.rejected = (outcome.registers.command & platform::atastatus::Error) != 0;
    if (flags & DataIn)
        outcome.data = reply.mid(HeaderSize, int(dataInLength));
    return outcome;
}

} // namespace atarequest
