#pragma once

#include "platform/storage/drive.h"

#include <QByteArray>

namespace platform {
class DeviceChannel;
}

// IOCTL_ATA_PASS_THROUGH requests: an ATA_PASS_THROUGH_EX header (48 bytes)
// followed by the data area, one buffer used as input and output.
namespace atapassthrough {

constexpr int HeaderSize = 48;

// A zeroed header plus dataLength bytes with Length 48, the given flags,
// DataTransferLength, TimeOutValue (seconds), DataBufferOffset 48 and the
// current task file at bytes 40-47.
QByteArray buildRequest(const platform::AtaTaskFile& taskFile, quint16 flags, quint32 dataLength,
                        quint32 timeoutSeconds);

// Writes the eight task-file registers at offset (IDEREGS order).
void putTaskFile(QByteArray& buffer, int offset, const platform::AtaTaskFile& taskFile);

// Sends a request built above; on success *reply is the returned buffer.
bool send(platform::DeviceChannel& device, const QByteArray& request, QByteArray* reply);

// The task file of a SMART command (B0h with the 4Fh/C2h signature) for a feature.
platform::AtaTaskFile smartTaskFile(quint8 feature);

} // namespace atapassthrough
