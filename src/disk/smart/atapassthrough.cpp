/*
 * Builds ATA pass-through requests as raw bytes and hands them to a device channel. A caller
 * prepares a task file, for SMART commands with smartTaskFile, turns it into a buffer with
 * buildRequest and passes that to send. As the same layout serves both directions, the size of the
 * request also sets the room for the reply.
 */
#include "disk/smart/atapassthrough.h"

#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace atapassthrough {

QByteArray buildRequest(const platform::AtaTaskFile& taskFile, quint16 flags, quint32 dataLength,
                        quint32 timeoutSeconds)
{
    // Zero filling matters: the header fields not written below must go out as 0.
    QByteArray request(HeaderSize + int(dataLength), '\0');
    bytes::put16(request, 0, HeaderSize);        // Length
    bytes::put16(request, 2, flags);             // AtaFlags
    bytes::put32(request, 8, dataLength);        // DataTransferLength
    bytes::put32(request, 12, timeoutSeconds);   // TimeOutValue
    bytes::put64(request, 24, dataLength ? HeaderSize : 0); // DataBufferOffset
    putTaskFile(request, 40, taskFile);                  // CurrentTaskFile
    return request;
}

void putTaskFile(QByteArray& buffer, int offset, const platform::AtaTaskFile& t)
{
    // The order is fixed by the header layout. At offset 40 the command lands on byte 46.
    const quint8 registers[8] = {t.features, t.sectorCount, t.lbaLow, t.lbaMid, t.lbaHigh, t.device, t.command, t.reserved};
    for (int i = 0; i < 8; ++i)
        bytes::put8(buffer, offset + i, registers[i]);
}

bool send(platform::DeviceChannel& device, const QByteArray& request, QByteArray* reply)
{
    return device.control(platform::control::AtaPassThrough, request, int(request.size()), reply);
}

platform::AtaTaskFile smartTaskFile(quint8 feature)
{
    platform::AtaTaskFile t;
    t.features = feature;
    t.sectorCount = 0x01;
    t.lbaLow = 0x01;
    t.lbaMid = platform::ata::SmartLbaMid;
    t.lbaHigh = platform::ata::SmartLbaHigh;
    t.device = 0xA0;
    t.command = platform::ata::Smart;
    return t;
}

} // namespace atapassthrough
