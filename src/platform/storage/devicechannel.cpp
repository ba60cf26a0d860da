/*
 * Forwards control requests to executeControl and raw opens to the drive, whose ownership it
 * shares, so a channel needs a non-null drive.
 */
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
    // A failed request empties *output, so bytes left from an earlier call can't pass as its
    // answer.
    if (output)
        *output = reply.ok ? reply.output : QByteArray();
    return reply.ok;
}

std::unique_ptr<RawDevice> DeviceChannel::openRaw(RawMode mode, quint32* error)
{
    return m_drive->openRaw(mode, error);
}

} // namespace platform
