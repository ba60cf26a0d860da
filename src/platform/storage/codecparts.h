#pragma once

#include "platform/errorcodes.h"
#include "platform/storage/controlcodec.h"
#include "platform/storage/drive.h"

// The pieces of the control-request decoder, one per request family. Each
// validates the request layout, runs the typed command on the drive and
// encodes the reply in the same layout.
namespace platform::codec {

inline ControlReply failure(quint32 errorCode) { return ControlReply{false, {}, errorCode}; }
inline ControlReply success(QByteArray output) { return ControlReply{true, std::move(output), error::Success}; }

// The eight task-file registers in their wire order (features/error,
// count, LBA low, mid, high, device, command/status, reserved).
AtaTaskFile readTaskFile(const QByteArray& buffer, int offset);
void writeTaskFile(QByteArray& buffer, int offset, const AtaTaskFile& taskFile);

ControlReply ataPassThrough(Drive& drive, const QByteArray& input, int outputSize);
ControlReply legacySmart(Drive& drive, quint32 code, const QByteArray& input, int outputSize);
ControlReply predictFailure(Drive& drive, int outputSize);
ControlReply protocolSpecificQuery(Drive& drive, const QByteArray& input, int outputSize);
ControlReply protocolCommand(Drive& drive, const QByteArray& input, int outputSize);
ControlReply temperatureQuery(Drive& drive, int outputSize);

} // namespace platform::codec
