/*
 * Connects the disk jobs to the platform layer: one function bundles the current backend's
 * services, the other opens a drive for raw reading. The bundle holds references, so it must not
 * outlive the backend.
 */
#include "disk/jobs/jobenvironment.h"

#include "disk/control/devicepath.h"
#include "platform/backend.h"
#include "platform/jobs/rawdevice.h"
#include "platform/storage/devicechannel.h"
#include "platform/storage/storagebackend.h"

JobEnvironment currentJobEnvironment()
{
    platform::Backend& backend = platform::currentBackend();
    return {backend.storage(), backend.volumes(), backend.jobFiles(), backend.jobClock()};
}

std::unique_ptr<platform::RawDevice> openRawDisk(platform::StorageBackend& storage, const QString& devicePath,
                                                 bool allowBuffered)
{
    // A path without a drive number gives a negative result and ends here, before any drive is
    // opened.
    const int number = devicepath::driveNumberOf(devicePath);
    if (number < 0)
        return nullptr;
    const auto channel = storage.openDrive(number, platform::DriveAccess::ReadOnly);
    if (!channel)
        return nullptr;
    auto device = channel->openRaw(platform::RawMode::Unbuffered);
    if (!device && allowBuffered)
        device = channel->openRaw(platform::RawMode::Buffered);
    return device;
}
