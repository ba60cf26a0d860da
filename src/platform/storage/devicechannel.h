#pragma once

#include "platform/jobs/rawdevice.h"

#include <QByteArray>
#include <memory>

namespace platform {

class Drive;

// An open drive as the disk code sees it: control requests in the wire layout
// of the storage stack (code + input bytes + output size), plus raw reads of the whole disk.
// This is the "device handle" of the disk code; closing is destruction.
class DeviceChannel {
public:
    explicit DeviceChannel(std::shared_ptr<Drive> drive);
    virtual ~DeviceChannel() = default;

    // Sends one control request. On success *output holds at most outputSize
    // bytes; on failure *error receives the error number.
    // Virtual so that tests can put a scripted device in its place.
    virtual bool control(quint32 code, const QByteArray& input, int outputSize,
                 QByteArray* output, quint32* error = nullptr);

    // The whole disk for the jobs' raw reads; one open per job.
    std::unique_ptr<RawDevice> openRaw(RawMode mode, quint32* error = nullptr);

    Drive& drive() { return *m_drive; }

private:
    std::shared_ptr<Drive> m_drive;
};

} // namespace platform
