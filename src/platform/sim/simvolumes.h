#pragma once

#include "platform/sim/simdrivespec.h"
#include "platform/volumes/volumesystem.h"

namespace platform {

// Volumes answered from the "layout", "volumes" and "holders" sections of the
// drive fixtures (see tests/fixtures/drives/README.md). Roots are mount folders
// ending with "/" as on Linux ("/srv/archive/"), or drive letters ("C:\"), which
// match in either case.
class SimVolumes : public VolumeSystem {
public:
    explicit SimVolumes(const QList<SimDriveSpec>& drives);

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
    struct Volume {
        QString name;
        int ownerDisk = -1;
        bool walked = true;     // listed by the volume walk (false: reachable by its root only)
        QStringList mountPaths;
        QString label;
        QString fileSystem;
        int driveType = drivetype::Fixed;
        std::optional<VolumeSpace> space;
        std::optional<quint64> length;
        QList<VolumeExtent> extents;
        bool swap = false;
        QStringList holders;
    };
    struct Disk {
        int number = -1;
        QString device; // the device file, or "PhysicalDrive<n>" when the fixture names none
        bool opens = true;
        std::optional<DriveLayout> layout;
        QStringList holders;
    };

    const Volume* byNameOrRoot(const QString& path) const;

    QList<Volume> m_volumes;
    QList<Disk> m_disks;
};

} // namespace platform
