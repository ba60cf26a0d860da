#include "disk/smart/atapassthrough.h"

#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace atapassthrough {

QByteArray buildRequest(const platform::AtaTaskFile& taskFile, quint16 flags, quint32 dataLength,
                        quint32 timeoutSeconds)
{
    QByteArray request(HeaderSize + int(dataLength), '\0');
    bytes::put16(request, 0, HeaderSize);        // Length
    bytes::put16(request, 2, flags);             // AtaFlags
    bytes::put32(request, 8, dataLength);        // DataTransferLength
    bytes::put32(request, 12, timeoutSeconds);   // TimeOutValue
    bytes::put64(request, 24, dataLength ? HeaderSize : 0); // DataBufferOffset
    const quint8 registers[8] = {taskFile.features, taskFile.sectorCount, taskFile.lbaLow, taskFile.lbaMid,
                                 taskFile.lbaHigh,  taskFile.device,      taskFile.command, taskFile.reserved};
    for (int i = 0; i < 8; ++i)
        bytes::put8(request, 40 + i, registers[i]);
    return request;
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
