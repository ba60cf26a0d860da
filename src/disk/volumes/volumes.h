#pragma once

#include "disk/volumes/volumeinfo.h"

namespace platform {
class VolumeSystem;
}

// Volume lists of the machine or of one physical disk. Plain, blocking and
// stateless; every platform failure is absorbed (a volume that cannot be
// examined is left out, a failed query leaves its field at the default text).
// The overloads without a VolumeSystem use the current platform backend.

// Every volume of the machine for a negative number, else enumerateDiskVolumes.
QList<VolumeInfo> enumerateVolumes(int diskNumber);
QList<VolumeInfo> enumerateVolumes(platform::VolumeSystem& volumes, int diskNumber);

// The volumes with an extent on the disk, then its root-only entries.
QList<VolumeInfo> enumerateDiskVolumes(int diskNumber);
QList<VolumeInfo> enumerateDiskVolumes(platform::VolumeSystem& volumes, int diskNumber);

// The description of one volume found by the volume walk.
VolumeInfo volumeInfoFromGuidPath(platform::VolumeSystem& volumes, const QString& volumeName);

// Entries for the roots reachable without the walk (all, or those of one disk).
QList<VolumeInfo> logicalDriveVolumes(int diskNumber);
QList<VolumeInfo> logicalDriveVolumes(platform::VolumeSystem& volumes, int diskNumber);

// Root of the disk's first fixed volume with a root, else its first root, else empty.
QString firstFixedVolumeRoot(int diskNumber);
QString firstFixedVolumeRoot(platform::VolumeSystem& volumes, int diskNumber);

// Whether the volume holding root has an extent on the disk.
bool isVolumeOnDisk(const QString& root, int diskNumber);
bool isVolumeOnDisk(platform::VolumeSystem& volumes, const QString& root, int diskNumber);
