#include "platform/storage/devicechannel.h"

#include "platform/storage/controlcodec.h"
#include "platform/storage/drive.h"

namespace platform {

DeviceChannel::DeviceChannel(std::shared_ptr<Drive> drive)
    : m_drive(std::move(drive))
{
}

bool DeviceChannel::control(quint32 code, const QByteArray& input, int outputSize,
                            QByteArray* output, quint32* error)
{
    const ControlReply reply = executeControl(*m_drive, code, input, outputSize);
    if (error)
        *error = reply.error;
    if (output)
        *output = reply.ok ? reply.output : QByteArray();
    return reply.ok;
}

bool DeviceChannel::readAt(quint64 offset, char* buffer, quint32 length, quint32* error)
{
    return m_drive->readAt(offset, buffer, length, error);
}

bool DeviceChannel::writeAt(quint64 offset, const char* buffer, quint32 length, quint32* error)
{
    return m_drive->writeAt(offset, buffer, length, error);
}

} // namespace platform
