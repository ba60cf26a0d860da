#pragma once

#include "platform/volumes/volumesystem.h"

#include <functional>

namespace platform {

namespace linuxsys {
struct BlockDevice;
struct MountEntry;
}

// Where the Linux volume view reads from; tests point it at a fixture tree.
struct LinuxVolumeSources {
    QString sysBlockRoot = QStringLiteral("/sys/block");
    QString mountInfo = QStringLiteral("/proc/self/mountinfo");
    QString swaps = QStringLiteral("/proc/swaps");
    QString devDir = QStringLiteral("/dev");
    // Members of the mounted btrfs file systems (one folder per file system).
    QString btrfsRoot = QStringLiteral("/sys/fs/btrfs");
    // Drive numbers of whole devices (-1 for none) and back; shared with the storage side.
    std::function<int(const QString& wholeDevice)> diskNumberOf;
    std::function<QString(int diskNumber)> diskNameOf;
    // Size and free space of the file system that holds a path (statvfs by default).
    std::function<std::optional<VolumeSpace>(const QString& path)> spaceOf;
};

// Volumes on Linux: every partition, and every whole device without partitions
// that carries a file system, is a volume named by its device node; a mount
// point (ending with "/") stands where a drive-letter root would.
class LinuxVolumes : public VolumeSystem {
public:
    explicit LinuxVolumes(LinuxVolumeSources sources);

    QStringList volumeNames() override;
    std::optional<QStringList> mountPaths(const QString& volumeName) override;
    bool labelAndFileSystem(const QString& path, QString* label, QString* fileSystem) override;
    int driveType(const QString& root) override;
    std::optional<VolumeSpace> freeSpace(const QString& root) override;
    std::optional<quint64> volumeLength(const QString& volumeName) override;
    std::optional<QList<VolumeExtent>> extents(const QString& volumeOrRoot) override;
    QStringList logicalDriveRoots() override;
    std::optional<DriveLayout> driveLayout(int diskNumber) override;
    std::optional<QList<BlockDeviceUse>> diskUses(int diskNumber) override;

private:
    struct Snapshot;
    Snapshot snapshot() const;
    QString devicePath(const QString& name) const { return m_sources.devDir + QLatin1Char('/') + name; }
    int numberOf(const QString& wholeDevice) const;
    // The block device name a device path or swap file stands for ("/dev/mapper/vg-home" → "dm-0").
    QString blockNameOf(const QString& path) const;
    bool namesBlockDevice(const QString& devicePath) const;

    LinuxVolumeSources m_sources;
};

} // namespace platform
