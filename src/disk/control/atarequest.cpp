/*
 * Packs ATA commands into pass-through blocks and unpacks the answers, which use the same layout.
 * send() tells two failures apart: when the channel fails, sent stays false and error holds its
 * number; when the drive refuses the command, both sent and rejected are true.
 */
#include "disk/control/atarequest.h"

#include "disk/smart/atapassthrough.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace atarequest {

QByteArray build(quint16 flags, quint32 timeoutSeconds, const platform::AtaTaskFile& current,
                 const QByteArray& dataOut, quint32 dataInLength)
{
    // DataOut wins if both direction flags are set; with neither, the length is 0 and the
    // arguments for data are ignored.
    const quint32 transferLength = (flags & DataOut) ? quint32(dataOut.size()) : (flags & DataIn) ? dataInLength : 0;
    QByteArray block = atapassthrough::buildRequest(current, flags, transferLength, timeoutSeconds);
    // Data starts right behind the 48-byte header, so one 512-byte sector fills bytes 48 to 559.
    if (flags & DataOut)
        block.replace(HeaderSize, int(dataOut.size()), dataOut);
    return block;
}

platform::AtaTaskFile replyTaskFile(const QByteArray& reply)
{
    platform::AtaTaskFile t;
    // The registers are the header's last eight bytes, 40 to 47, which puts the status at 46.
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
    // mid() returns fewer bytes than asked for when the reply is short, so callers have to check
    // the size.
    if (flags & DataIn)
        outcome.data = reply.mid(HeaderSize, int(dataInLength));
    return outcome;
}

} // namespace atarequest
