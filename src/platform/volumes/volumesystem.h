#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The volume side of the platform: which volumes exist, where they are mounted,
// what they hold and where they lie on the physical drives. The disk code builds
// its volume lists from these answers; each backend answers from its own source
// (fixtures, or the mount table and sysfs on Linux).
namespace platform {

// Drive-type codes of a root, as the volume API reports them.
namespace drivetype {
constexpr int Unknown = 0;
constexpr int NoRootDir = 1;
constexpr int Removable = 2;
constexpr int Fixed = 3;
constexpr int Remote = 4;
constexpr int CdRom = 5;
constexpr int RamDisk = 6;
} // namespace drivetype

// Partition styles of a drive layout.
namespace partitionstyle {
constexpr quint32 Mbr = 0;
constexpr quint32 Gpt = 1;
constexpr quint32 Raw = 2;
constexpr quint32 Unknown = 0xFFFFFFFF; // the table type could not be read
} // namespace partitionstyle

// One piece of a volume on a physical drive; diskNumber -1 when the piece lies
// on a device that has no drive number (loop or RAM device).
struct VolumeExtent {
    int diskNumber = -1;
    quint64 startingOffset = 0;
    quint64 length = 0;
};

struct PartitionEntry {
    quint64 startingOffset = 0;
    quint64 length = 0;
    quint32 number = 0;
    bool bootIndicator = false; // MBR active flag
};

struct DriveLayout {
    quint32 style = partitionstyle::Unknown;
    QList<PartitionEntry> partitions;
};

struct VolumeSpace {
    quint64 totalBytes = 0;
    quint64 freeBytes = 0; // available to the calling user
};

// How one block device of a drive (the drive itself or a partition) is in use.
struct BlockDeviceUse {
    QString device;
    QStringList mountPoints;
    bool swap = false;
    QStringList holders; // device-mapper or md devices built on it
};

class VolumeSystem {
public:
    virtual ~VolumeSystem() = default;

    // Names of every volume that can be examined, in the system's order.
    virtual QStringList volumeNames() = 0;
    // Mount paths of a volume in the system's order, each ending with a separator;
    // nullopt when the query fails.
    virtual std::optional<QStringList> mountPaths(const QString& volumeName) = 0;
    // Label and file system of a root or a volume name.
    virtual bool labelAndFileSystem(const QString& path, QString* label, QString* fileSystem) = 0;
    virtual int driveType(const QString& root) = 0;
    virtual std::optional<VolumeSpace> freeSpace(const QString& root) = 0;
    virtual std::optional<quint64> volumeLength(const QString& volumeName) = 0;
    // Extents of a volume given by name or by a root (the volume that holds it).
    virtual std::optional<QList<VolumeExtent>> extents(const QString& volumeOrRoot) = 0;
    // Roots of the file systems reachable without the volume walk (drive letters,
    // or one mount point per mounted file system), in the system's order.
    virtual QStringList logicalDriveRoots() = 0;
    // Partition table of a drive; nullopt when the drive cannot be opened.
    virtual std::optional<DriveLayout> driveLayout(int diskNumber) = 0;
    // The drive and each of its partitions with their uses; nullopt when the
    // uses cannot be determined (the caller must then assume the worst).
    virtual std::optional<QList<BlockDeviceUse>> diskUses(int diskNumber) = 0;
};

} // namespace platform
