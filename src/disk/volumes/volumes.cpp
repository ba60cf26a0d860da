/*
 * Builds volume records from two sources: the walk over volume names, and the list of drive roots,
 * which adds what the walk did not yield. Each walked name goes through volumeInfoFromGuidPath,
 * which gathers mount path, label, space, disk number and partition data; root entries get a
 * shorter description without partition data. mergeRootEntries joins the two lists, walked volumes
 * first. The queries by disk number and the search for a fixed root rest on these lists, and
 * nothing is cached between calls.
 */
#include "disk/volumes/volumes.h"

#include "disk/diskprobe.h"
#include "disk/volumes/partitioninfo.h"
#include "platform/backend.h"
#include "platform/volumes/volumesystem.h"

namespace {

platform::VolumeSystem& currentVolumes() { return platform::currentBackend().volumes(); }

// The lowest drive number 0..63 on which the volume has an extent, -1 when none.
int lowestDiskOf(const std::optional<QList<platform::VolumeExtent>>& extents)
{
    int lowest = -1;
    if (!extents)
        return lowest;
    for (const platform::VolumeExtent& e : *extents)
        if (e.diskNumber >= 0 && e.diskNumber < MaxPhysicalDrives && (lowest < 0 || e.diskNumber < lowest))
            lowest = e.diskNumber;
    return lowest;
}

bool hasExtentOn(const std::optional<QList<platform::VolumeExtent>>& extents, int diskNumber)
{
    if (!extents || diskNumber < 0 || diskNumber >= MaxPhysicalDrives)
        return false;
    for (const platform::VolumeExtent& e : *extents)
        if (e.diskNumber == diskNumber)
            return true;
    return false;
}

// Returns the first extent in list order on that disk, which need not be the one with the lowest
// offset.
std::optional<quint64> extentOffsetOn(const std::optional<QList<platform::VolumeExtent>>& extents, int diskNumber)
{
    if (extents)
        for (const platform::VolumeExtent& e : *extents)
            if (e.diskNumber == diskNumber)
                return e.startingOffset;
    return std::nullopt;
}

// Appends root-only entries unless the list already has their root (letters in either case).
void mergeRootEntries(QList<VolumeInfo>& list, const QList<VolumeInfo>& rootEntries)
{
    for (const VolumeInfo& entry : rootEntries) {
        // The list grows while it is searched, so two root entries with the same root also
        // collapse into one. An entry with an empty root is never taken as known and is appended.
        const bool known = !entry.root.isEmpty() && std::any_of(list.cbegin(), list.cend(), [&entry](const VolumeInfo& v) {
            return v.root.compare(entry.root, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            list.append(entry);
    }
}

} // namespace

VolumeInfo volumeInfoFromGuidPath(platform::VolumeSystem& volumes, const QString& volumeName)
{
    VolumeInfo v;
    v.volumeGuidPath = volumeName;
    v.valid = true;
    const auto mounts = volumes.mountPaths(volumeName);
    if (mounts && !mounts->isEmpty())
        v.root = mounts->first();

    // Without a mount path the volume name itself is used to ask for label and file system, and
    // drive type and free space are not queried.
    if (v.root.isEmpty()) {
        volumes.labelAndFileSystem(volumeName, &v.label, &v.fileSystem);
        v.driveTypeText = driveTypeName(platform::drivetype::Unknown);
    } else {
        volumes.labelAndFileSystem(v.root, &v.label, &v.fileSystem);
        v.driveTypeText = driveTypeName(volumes.driveType(v.root));
        if (const auto space = volumes.freeSpace(v.root)) {
            v.totalBytes = space->totalBytes;
            v.freeBytes = space->freeBytes;
        }
    }
    // Covers a volume without a root as well as a space query that failed or reported 0. The
    // volume's length then stands in for the total, and nothing is known about free space.
    if (v.totalBytes == 0) {
        v.totalBytes = volumes.volumeLength(volumeName).value_or(v.totalBytes);
        v.freeBytes = 0;
    }
    // Asks once more when the free space is still 0, which is the case after the fallback above
    // but also on a full volume. A successful answer replaces the length taken as the total.
    if (!v.root.isEmpty() && v.freeBytes == 0 && v.totalBytes != 0) {
        if (const auto space = volumes.freeSpace(v.root)) {
            v.totalBytes = space->totalBytes;
            v.freeBytes = space->freeBytes;
        }
    }

    const auto extents = volumes.extents(volumeName);
    v.diskNumber = lowestDiskOf(extents);
    if (v.diskNumber >= 0 && !v.root.isEmpty()) {
        // The return value can be ignored because p stays at its defaults when the layout cannot
        // be read. The empty texts then become "Unknown", "-" and "-", and offset and length
        // remain 0.
        PartitionDescription p;
        readPartitionInfo(volumes, v.diskNumber, v.totalBytes, extentOffsetOn(extents, v.diskNumber), &p);
        v.partitionStyle = p.style.isEmpty() ? QStringLiteral("Unknown") : p.style;
        v.alignmentText = p.alignment.isEmpty() ? QStringLiteral("-") : p.alignment;
        v.bootIndicator = p.bootFlag.isEmpty() ? QStringLiteral("-") : p.bootFlag;
        v.partitionOffset = p.offset;
        v.partitionLength = p.length;
    }
    v.diskKind = v.root.isEmpty() ? QStringLiteral("-") : QStringLiteral("Basic");
    return v;
}

QList<VolumeInfo> logicalDriveVolumes(platform::VolumeSystem& volumes, int diskNumber)
{
    QList<VolumeInfo> list;
    for (const QString& root : volumes.logicalDriveRoots()) {
        VolumeInfo v;
        v.root = root;
        v.valid = true;
        volumes.labelAndFileSystem(root, &v.label, &v.fileSystem);
        v.driveTypeText = driveTypeName(volumes.driveType(root));
        if (const auto space = volumes.freeSpace(root)) {
            v.totalBytes = space->totalBytes;
            v.freeBytes = space->freeBytes;
        }
        v.diskNumber = lowestDiskOf(volumes.extents(root));
        // A negative number keeps all roots, including those whose disk is unknown. Otherwise the
        // root's lowest disk must match: a root spanning disks 1 and 2 is listed for 1 but not for
        // 2.
        if (diskNumber >= 0 && v.diskNumber != diskNumber)
            continue;
        v.diskKind = QStringLiteral("Basic");
        if (v.fileSystem.isEmpty())
            v.fileSystem = QStringLiteral("-");
        list.append(v);
    }
    return list;
}

QList<VolumeInfo> enumerateDiskVolumes(platform::VolumeSystem& volumes, int diskNumber)
{
    QList<VolumeInfo> list;
    for (const QString& name : volumes.volumeNames()) {
        // Unlike the root list, this accepts an extent anywhere on the disk, so a volume spanning
        // disks 1 and 2 appears for both. A negative number matches no volume here.
        if (!hasExtentOn(volumes.extents(name), diskNumber))
            continue;
        VolumeInfo v = volumeInfoFromGuidPath(volumes, name);
        // volumeInfoFromGuidPath queries the extents again and may get none this time; the disk
        // that was just matched is then filled in. A valid lower disk number is left as it is.
        if (v.diskNumber < 0)
            v.diskNumber = diskNumber;
        list.append(v);
    }
    // Must come after the walk, so that the fuller walked records win over root entries with the
    // same root.
    mergeRootEntries(list, logicalDriveVolumes(volumes, diskNumber));
    return list;
}

QList<VolumeInfo> enumerateVolumes(platform::VolumeSystem& volumes, int diskNumber)
{
    if (diskNumber >= 0)
        return enumerateDiskVolumes(volumes, diskNumber);
    QList<VolumeInfo> list;
    for (const QString& name : volumes.volumeNames())
        list.append(volumeInfoFromGuidPath(volumes, name));
    mergeRootEntries(list, logicalDriveVolumes(volumes, -1));
    return list;
}

// Goes through the list twice, so a fixed volume further down is preferred to a removable one at
// the top. With a negative number the candidates are the roots of the whole machine, as the walk
// then adds nothing.
QString firstFixedVolumeRoot(platform::VolumeSystem& volumes, int diskNumber)
{
    const QList<VolumeInfo> list = enumerateDiskVolumes(volumes, diskNumber);
    for (const VolumeInfo& v : list)
        if (!v.root.isEmpty() && v.driveTypeText == QLatin1String("Fixed"))
            return v.root;
    for (const VolumeInfo& v : list)
        if (!v.root.isEmpty())
            return v.root;
    return {};
}

bool isVolumeOnDisk(platform::VolumeSystem& volumes, const QString& root, int diskNumber)
{
    // A failed extent query gives the same answer as a volume on another disk: false.
    return hasExtentOn(volumes.extents(root), diskNumber);
}

// These overloads look up the current backend on each call rather than keep a reference to it.
QList<VolumeInfo> enumerateVolumes(int diskNumber) { return enumerateVolumes(currentVolumes(), diskNumber); }
QList<VolumeInfo> enumerateDiskVolumes(int diskNumber) { return enumerateDiskVolumes(currentVolumes(), diskNumber); }
QList<VolumeInfo> logicalDriveVolumes(int diskNumber) { return logicalDriveVolumes(currentVolumes(), diskNumber); }
QString firstFixedVolumeRoot(int diskNumber) { return firstFixedVolumeRoot(currentVolumes(), diskNumber); }
bool isVolumeOnDisk(const QString& root, int diskNumber) { return isVolumeOnDisk(currentVolumes(), root, diskNumber); }
