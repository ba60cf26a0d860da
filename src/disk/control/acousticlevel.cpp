/*
 * Sends an acoustic level to one drive or to the fitting disks of a list. applyAcousticLevel
 * filters the disks and calls the sender, which opens the drive and passes it the block from
 * acousticLevelPassThroughRequest. With the default sender the count tells how many drives could
 * be opened, not how many took the level.
 */
#include "disk/control/acousticlevel.h"

#include "disk/control/atarequest.h"
#include "disk/control/devicepath.h"
#include "disk/control/hddeligibility.h"
#include "platform/storage/acousticcodes.h"
#include "platform/storage/devicechannel.h"

namespace {

constexpr quint32 AcousticTimeoutSeconds = 10;

} // namespace

QByteArray acousticLevelPassThroughRequest(int level)
{
    platform::AtaTaskFile t;
    t.features = platform::ata::SetFeaturesEnableAcoustic;
    // Limited before narrowing: 300 becomes 255, where the cast alone would make it 44.
    t.sectorCount = quint8(qBound(0, level, 255));
    t.device = atarequest::DeviceLba;
    t.command = platform::ata::SetFeatures;
    return atarequest::build(atarequest::DrdyRequired, AcousticTimeoutSeconds, t);
}

bool sendAcousticLevel(const QString& devicePath, int level)
{
    quint32 code = 0;
    auto device = devicepath::open(devicePath, platform::DriveAccess::ReadWrite, &code);
    if (!device)
        device = devicepath::open(devicePath, platform::DriveAccess::ReadOnly, &code);
    if (!device)
        return false;
    const QByteArray request = acousticLevelPassThroughRequest(level);
    QByteArray reply;
    // The reply may be as long as the request, as the registers come back in the same layout.
    device->control(platform::control::AtaPassThrough, request, int(request.size()), &reply, &code);
    return true;
}

int applyAcousticLevel(const QList<DiskInfo>& disks, int level, const AcousticOptions& options)
{
    const auto send = options.send ? options.send : sendAcousticLevel;
    int sent = 0;
    for (const DiskInfo& disk : disks) {
        // Without a filter function, no disk is left out for being hidden.
        if (options.isShownInMainWindow && !options.isShownInMainWindow(disk))
            continue;
        if (!isEligibleHardDisk(disk, options.skipUsbDrives))
            continue;
        if (send(disk.devicePath, level))
            ++sent;
    }
    return sent;
}
