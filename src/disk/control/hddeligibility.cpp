/*
 * Decides from the DiskInfo record alone, by elimination: missing path, bus and SSD first, then
 * signs of rotating media.
 */
#include "disk/control/hddeligibility.h"

#include "disk/diskinfo.h"

bool isEligibleHardDisk(const DiskInfo& disk, bool skipUsb)
{
    if (disk.devicePath.isEmpty())
        return false;
    if (disk.busType == BusNvme || (skipUsb && disk.busType == BusUsb))
        return false;
    if (disk.mediaType == MediaSsd)
        return false;
    // An unknown medium on SATA with rpm 0 passes; the same on BusUnknown does not.
    return disk.mediaType == MediaHdd || disk.rotationRpm > 1 || (disk.rotationRpm <= 0 && disk.busType == BusSata);
}
