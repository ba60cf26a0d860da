/*
 * Answers volume and disk queries from drive fixtures without touching a real system. The
 * constructor turns each drive's JSON into one disk and its volumes, and the queries then only
 * read those two lists. Queries about a path share one lookup that accepts a volume name or
 * anything below a mount path, while disk queries match on the disk number. A volume is tied to
 * disks through its extents, which come from a partition of the drive's own layout, from an
 * explicit list, or from both.
 */
#include "platform/sim/simvolumes.h"

#include <QJsonArray>
#include <algorithm>

namespace platform {

namespace {

// Names match exactly and in lower case; an absent or different name gives Unknown.
quint32 styleFromName(const QString& name)
{
    if (name == QLatin1String("mbr"))
        return partitionstyle::Mbr;
    if (name == QLatin1String("gpt"))
        return partitionstyle::Gpt;
    if (name == QLatin1String("raw"))
        return partitionstyle::Raw;
    return partitionstyle::Unknown;
}

int driveTypeFromJson(const QJsonValue& value)
{
    // A number is taken as the drive type itself, so a fixture can also give values that have no
    // name in the table.
    if (value.isDouble())
        return value.toInt();
    static const QList<QPair<QString, int>> names = {
        {QStringLiteral("removable"), drivetype::Removable}, {QStringLiteral("fixed"), drivetype::Fixed},
        {QStringLiteral("remote"), drivetype::Remote},       {QStringLiteral("cdrom"), drivetype::CdRom},
        {QStringLiteral("ramdisk"), drivetype::RamDisk},     {QStringLiteral("unknown"), drivetype::Unknown},
    };
    // A missing value counts as "fixed", but a string not in the table ends as Unknown.
    const QString name = value.toString(QStringLiteral("fixed"));
    for (const auto& entry : names)
        if (entry.first == name)
            return entry.second;
    return drivetype::Unknown;
}

QStringList stringList(const QJsonValue& value)
{
    // A value that is not an array gives an empty list, while an item that is not a string still
    // takes its place as an empty string.
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

bool isLetterRoot(const QString& path) { return path.size() >= 2 && path.at(1) == QLatin1Char(':'); }

bool isFolderRoot(const QString& path) { return path.startsWith(QLatin1Char('/')); }

// Whether a path lies under a mount path. Drive letters match whatever follows and
// in either case, like the volume API; a Linux mount folder ("/srv/archive/")
// holds itself with or without the separator and what lies below it, names
// compared exactly.
bool mountHolds(const QString& mount, const QString& path)
{
    // The size limit keeps this rule to bare roots: "C:\" holds "c:\data" and also "c:". A longer
    // mount such as "C:\mnt\" falls through to the prefix comparison at the end.
    if (isLetterRoot(path) && isLetterRoot(mount) && mount.size() <= 3)
        return path.left(2).compare(mount.left(2), Qt::CaseInsensitive) == 0;
    // The closing separator keeps "/srv/archive/" from holding "/srv/archive2". Chopping it off
    // lets the mount match "/srv/archive" too; the size test leaves out "/", which would be
    // chopped to an empty path.
    if (isFolderRoot(mount))
        return path.startsWith(mount) || (mount.size() > 1 && path == mount.chopped(1));
    return path.startsWith(mount, Qt::CaseInsensitive);
}

} // namespace

SimVolumes::SimVolumes(const QList<SimDriveSpec>& drives)
{
    for (const SimDriveSpec& drive : drives) {
        const QJsonObject& doc = drive.document;
        Disk disk;
        disk.number = drive.driveNumber;
        disk.opens = drive.opens;
        disk.device = drive.device.isEmpty() ? QStringLiteral("PhysicalDrive%1").arg(drive.driveNumber) : simDeviceNode(drive);
        disk.holders = stringList(doc.value(QLatin1String("holders")));
        if (doc.contains(QLatin1String("layout"))) {
            const QJsonObject layout = doc.value(QLatin1String("layout")).toObject();
            DriveLayout l;
            l.style = styleFromName(layout.value(QLatin1String("style")).toString());
            for (const QJsonValue& p : layout.value(QLatin1String("partitions")).toArray()) {
                const QJsonObject o = p.toObject();
                PartitionEntry e;
                e.startingOffset = simJsonU64(o.value(QLatin1String("offset"))).value_or(0);
                e.length = simJsonU64(o.value(QLatin1String("length"))).value_or(0);
                // Without a "number", a partition gets its position counted from 1, because the
                // entry is not yet in the list when its size is read.
                e.number = quint32(o.value(QLatin1String("number")).toInt(l.partitions.size() + 1));
                e.bootIndicator = o.value(QLatin1String("boot")).toBool(false);
                l.partitions.append(e);
            }
            disk.layout = l;
        }
        // The disk is copied into the list, and the local one stays in use below, where volumes
        // look up their partition in its layout.
        m_disks.append(disk);

        for (const QJsonValue& v : doc.value(QLatin1String("volumes")).toArray()) {
            const QJsonObject o = v.toObject();
            Volume volume;
            volume.name = o.value(QLatin1String("name")).toString();
            volume.ownerDisk = drive.driveNumber;
            volume.walked = o.value(QLatin1String("walk")).toBool(true);
            volume.mountPaths = stringList(o.value(QLatin1String("mountPaths")));
            volume.label = o.value(QLatin1String("label")).toString();
            volume.fileSystem = o.value(QLatin1String("fileSystem")).toString();
            volume.driveType = driveTypeFromJson(o.value(QLatin1String("driveType")));
            // Space is known only when a total is given; a total without a free figure reports 0
            // bytes free.
            if (const auto total = simJsonU64(o.value(QLatin1String("totalBytes"))))
                volume.space = VolumeSpace{*total, simJsonU64(o.value(QLatin1String("freeBytes"))).value_or(0)};
            volume.length = simJsonU64(o.value(QLatin1String("lengthBytes")));
            volume.swap = o.value(QLatin1String("swap")).toBool(false);
            volume.holders = stringList(o.value(QLatin1String("holders")));
            // "partition" is a zero-based index into the layout's array, not a partition number: 1
            // picks the second entry. An index outside the array, or a drive without a layout,
            // adds no extent.
            const QJsonValue partition = o.value(QLatin1String("partition"));
            if (partition.isDouble() && disk.layout && partition.toInt() >= 0
                && partition.toInt() < disk.layout->partitions.size()) {
                const PartitionEntry& e = disk.layout->partitions.at(partition.toInt());
                volume.extents.append({drive.driveNumber, e.startingOffset, e.length});
                // An explicit "lengthBytes" wins; the partition's length only fills the gap.
                if (!volume.length)
                    volume.length = e.length;
            }
            // These extents are added after the partition's one and may name other disks, which
            // lets a volume span several drives. An extent without a "disk" gets -1.
            for (const QJsonValue& x : o.value(QLatin1String("extents")).toArray()) {
                const QJsonObject e = x.toObject();
                volume.extents.append({e.value(QLatin1String("disk")).toInt(-1), simJsonU64(e.value(QLatin1String("offset"))).value_or(0),
                                       simJsonU64(e.value(QLatin1String("length"))).value_or(0)});
            }
            m_volumes.append(volume);
        }
    }
}

// The result points into m_volumes and is null when nothing matches. A full volume name is tried
// across all volumes first, so it wins over any mount path.
const SimVolumes::Volume* SimVolumes::byNameOrRoot(const QString& path) const
{
    for (const Volume& v : m_volumes)
        if (v.name == path)
            return &v;
    // A path belongs to the volume with the longest mount path that holds it.
    const Volume* best = nullptr;
    // Starting at 0 with a strict comparison means an empty mount path cannot win, and among equal
    // lengths the first volume stays. For "/srv/archive/x", the mount "/" scores 1 and
    // "/srv/archive/" scores 13, so the latter is chosen.
    qsizetype bestLength = 0;
    for (const Volume& v : m_volumes) {
        for (const QString& mount : v.mountPaths) {
            if (mountHolds(mount, path) && mount.size() > bestLength) {
                best = &v;
                bestLength = mount.size();
            }
        }
    }
    return best;
}

QStringList SimVolumes::volumeNames()
{
    QStringList names;
    for (const Volume& v : m_volumes)
        if (v.walked)
            names.append(v.name);
    return names;
}

// Takes the exact volume name only, not a root. A known volume without mounts gives an empty list,
// which differs from nullopt for an unknown name.
std::optional<QStringList> SimVolumes::mountPaths(const QString& volumeName)
{
    for (const Volume& v : m_volumes)
        if (v.name == volumeName)
            return v.mountPaths;
    return std::nullopt;
}

bool SimVolumes::labelAndFileSystem(const QString& path, QString* label, QString* fileSystem)
{
    const Volume* v = byNameOrRoot(path);
    // An empty file system name makes the query fail, and both outputs are then left untouched.
    if (!v || v->fileSystem.isEmpty())
        return false;
    *label = v->label;
    *fileSystem = v->fileSystem;
    return true;
}

int SimVolumes::driveType(const QString& root)
{
    const Volume* v = byNameOrRoot(root);
    return v ? v->driveType : drivetype::NoRootDir;
}

std::optional<VolumeSpace> SimVolumes::freeSpace(const QString& root)
{
    const Volume* v = byNameOrRoot(root);
    // nullopt covers both an unknown path and a volume whose fixture gives no total.
    return v ? v->space : std::nullopt;
}

std::optional<quint64> SimVolumes::volumeLength(const QString& volumeName)
{
    const Volume* v = byNameOrRoot(volumeName);
    return v ? v->length : std::nullopt;
}

std::optional<QList<VolumeExtent>> SimVolumes::extents(const QString& volumeOrRoot)
{
    const Volume* v = byNameOrRoot(volumeOrRoot);
    if (!v)
        return std::nullopt;
    return v->extents;
}

QStringList SimVolumes::logicalDriveRoots()
{
    // One bit per letter: the letters in alphabetical order, each once; then, as
    // the Linux mount table gives them, the first mount folder of each mounted volume.
    QStringList roots;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (const Volume& v : m_volumes) {
            // Only bare three-character roots count, so a folder mount under a letter adds no
            // drive. Volumes left out of the walk are still considered here.
            const bool hasLetter = std::any_of(v.mountPaths.cbegin(), v.mountPaths.cend(), [letter](const QString& m) {
                return m.size() == 3 && isLetterRoot(m) && m.at(0).toUpper() == QLatin1Char(letter);
            });
            if (hasLetter) {
                // The root is rebuilt from the loop's letter, so "d:\" in a fixture comes out as
                // "D:\".
                roots.append(QStringLiteral("%1:\\").arg(QLatin1Char(letter)));
                break;
            }
        }
    }
    for (const Volume& v : m_volumes) {
        const auto folder = std::find_if(v.mountPaths.cbegin(), v.mountPaths.cend(), isFolderRoot);
        if (folder != v.mountPaths.cend())
            roots.append(*folder);
    }
    return roots;
}

std::optional<DriveLayout> SimVolumes::driveLayout(int diskNumber)
{
    for (const Disk& d : m_disks) {
        if (d.number != diskNumber)
            continue;
        if (!d.opens)
            return std::nullopt;
        // A disk that opens but has no layout gives a default DriveLayout, while one that cannot
        // be opened, or is unknown, gives nullopt.
        return d.layout.value_or(DriveLayout{});
    }
    return std::nullopt;
}

// The whole disk comes first, then each volume with at least one extent on it; a volume spanning
// disks 0 and 1 shows up for both. The extents decide this, not ownerDisk. No match gives an empty
// list, not nullopt, and a disk that does not open is still reported.
std::optional<QList<BlockDeviceUse>> SimVolumes::diskUses(int diskNumber)
{
    QList<BlockDeviceUse> uses;
    for (const Disk& d : m_disks)
        if (d.number == diskNumber)
            uses.append({d.device, {}, false, d.holders});
    for (const Volume& v : m_volumes) {
        const bool onDisk = std::any_of(v.extents.cbegin(), v.extents.cend(),
                                        [diskNumber](const VolumeExtent& e) { return e.diskNumber == diskNumber; });
        if (onDisk)
            uses.append({v.name, v.mountPaths, v.swap, v.holders});
    }
    return uses;
}

} // namespace platform
