#include "platform/linux/linuxvolumes.h"

#include "platform/linux/blkidprobe.h"
#include "platform/linux/blocktree.h"
#include "platform/linux/mounttable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

using linuxsys::BlockDevice;
using linuxsys::MountEntry;

struct LinuxVolumes::Snapshot {
    QList<BlockDevice> tree;
    QList<MountEntry> mounts;
    QList<QStringList> btrfsMembers;   // per mounted btrfs file system: its member devices
    QStringList swaps;
    bool mountsRead = false;
    bool swapsRead = false;
    // A disk-backed mount whose devices cannot be told: every disk may be in use.
    bool unresolvedMount = false;

    const BlockDevice* device(const QString& name) const { return linuxsys::findBlockDevice(tree, name); }

    // The members of the mounted btrfs file system a device belongs to, in tree order.
    QList<const BlockDevice*> btrfsGroupOf(const BlockDevice& d) const
    {
        QList<const BlockDevice*> group;
        for (const QStringList& members : btrfsMembers) {
            if (!members.contains(d.name))
                continue;
            for (const BlockDevice& candidate : tree)
                if (members.contains(candidate.name))
                    group.append(&candidate);
        }
        return group;
    }

    // Whether a mount lives on a device. btrfs (and fuseblk, zfs, overlay)
    // report an anonymous device number, so the mount's source device counts
    // too, and a btrfs member counts for every mount of its file system.
    bool mountIsOn(const MountEntry& m, const BlockDevice& d) const
    {
        if (!d.majorMinor.isEmpty() && m.majorMinor == d.majorMinor)
            return true;
        const QStringList& sources = m.sourceDevices;
        if (sources.contains(d.name))
            return true;
        for (const QStringList& members : btrfsMembers)
            if (members.contains(d.name) && std::any_of(sources.cbegin(), sources.cend(), [&](const QString& source) {
                    return members.contains(source);
                }))
                return true;
        return false;
    }

    // Mounts of one device, those of the whole file system first, in table order.
    QList<MountEntry> mountsOf(const BlockDevice& d) const
    {
        QList<MountEntry> whole, parts;
        for (const MountEntry& m : mounts)
            if (mountIsOn(m, d))
                (m.root == QLatin1String("/") ? whole : parts).append(m);
        return whole + parts;
    }

    // The mount that holds a path: the longest mount point that contains it; the
    // later of two equal ones (it hides the earlier).
    const MountEntry* mountHolding(const QString& path) const
    {
        const MountEntry* best = nullptr;
        for (const MountEntry& m : mounts) {
            const QString mp = m.mountPoint;
            const bool contains = mp == QLatin1String("/") || path == mp || path.startsWith(mp + QLatin1Char('/'));
            if (contains && (!best || mp.size() >= best->mountPoint.size()))
                best = &m;
        }
        return best;
    }

    const BlockDevice* deviceOfMount(const MountEntry& m) const
    {
        for (const BlockDevice& d : tree)
            if (mountIsOn(m, d))
                return &d;
        return nullptr;
    }
};

namespace {

QByteArray readFile(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

QString withSeparator(const QString& mountPoint)
{
    return mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
}

// A mount path as the caller passes it back ("/mnt/data/" → "/mnt/data").
QString withoutSeparator(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

std::optional<VolumeSpace> statvfsSpace(const QString& path)
{
    struct statvfs s {};
    if (statvfs(QFile::encodeName(path).constData(), &s) != 0)
        return std::nullopt;
    return VolumeSpace{quint64(s.f_blocks) * s.f_frsize, quint64(s.f_bavail) * s.f_frsize};
}

// Extended-partition containers show up as partitions of one or two sectors.
constexpr quint64 ContainerPartitionSectors = 2;
constexpr quint64 SysfsSectorSize = 512;
constexpr int MaxStackDepth = 8;

} // namespace

LinuxVolumes::LinuxVolumes(LinuxVolumeSources sources)
    : m_sources(std::move(sources))
{
    if (!m_sources.spaceOf)
        m_sources.spaceOf = statvfsSpace;
}

QString LinuxVolumes::blockNameOf(const QString& path) const
{
    // Device paths are looked up in our device folder (a fixture in tests).
    const QString local = path.startsWith(QLatin1String("/dev/")) ? m_sources.devDir + path.mid(4) : path;
    const QString canonical = QFileInfo(local).canonicalFilePath();
    return QFileInfo(canonical.isEmpty() ? path : canonical).fileName();
}

// Whether a mount source names a device node that is, or may be, a block
// device: a node that does not exist (any more) counts, /dev/fuse does not.
bool LinuxVolumes::namesBlockDevice(const QString& path) const
{
    struct stat st {};
    const QString local = m_sources.devDir + path.mid(4);
    return ::stat(QFile::encodeName(local).constData(), &st) != 0 || S_ISBLK(st.st_mode);
}

LinuxVolumes::Snapshot LinuxVolumes::snapshot() const
{
    Snapshot s;
    s.tree = linuxsys::readBlockTree(m_sources.sysBlockRoot);
    s.btrfsMembers = linuxsys::readBtrfsMembers(m_sources.btrfsRoot);
    s.mounts = linuxsys::parseMountInfo(readFile(m_sources.mountInfo, &s.mountsRead));
    for (MountEntry& m : s.mounts) {
        // One device ("/dev/sda2") or several joined by ':' (bcachefs).
        QStringList devicePaths;
        for (const QString& part : m.source.split(QLatin1Char(':')))
            if (part.startsWith(QLatin1String("/dev/")))
                devicePaths.append(part);
        for (const QString& path : devicePaths)
            m.sourceDevices.append(blockNameOf(path));
        if (s.deviceOfMount(m))
            continue;
        const bool onUnknownDevice = std::any_of(devicePaths.cbegin(), devicePaths.cend(),
                                                 [this](const QString& path) { return namesBlockDevice(path); });
        if (onUnknownDevice || m.fileSystemType == QLatin1String("zfs"))
            s.unresolvedMount = true;
    }
    for (const QString& swap : linuxsys::parseSwaps(readFile(m_sources.swaps, &s.swapsRead)))
        s.swaps.append(blockNameOf(swap));
    return s;
}

int LinuxVolumes::numberOf(const QString& wholeDevice) const
{
    return m_sources.diskNumberOf ? m_sources.diskNumberOf(wholeDevice) : -1;
}

QStringList LinuxVolumes::volumeNames()
{
    const Snapshot s = snapshot();
    QStringList names;
    for (const BlockDevice& d : s.tree) {
        if (d.sizeSectors == 0)
            continue;
        // A btrfs file system over several devices is one volume, named after its first member.
        if (const auto group = s.btrfsGroupOf(d); !group.isEmpty() && group.first() != &d)
            continue;
        if (!d.parent.isEmpty()) {
            if (d.sizeSectors > ContainerPartitionSectors)
                names.append(devicePath(d.name));
            continue;
        }
        // A whole device is a volume only without partitions, when nothing is
        // stacked on it and it holds something: a mount, swap, a stack or a signature.
        if (!linuxsys::partitionsOf(s.tree, d.name).isEmpty() || !d.holders.isEmpty())
            continue;
        bool holdsSomething = !s.mountsOf(d).isEmpty() || s.swaps.contains(d.name) || !d.slaves.isEmpty();
        if (!holdsSomething) {
            const auto signature = linuxsys::probeFileSystem(devicePath(d.name));
            holdsSomething = signature && !signature->type.isEmpty();
        }
        if (holdsSomething)
            names.append(devicePath(d.name));
    }
    return names;
}

std::optional<QStringList> LinuxVolumes::mountPaths(const QString& volumeName)
{
    const Snapshot s = snapshot();
    const BlockDevice* d = s.device(QFileInfo(volumeName).fileName());
    if (!d || !s.mountsRead)
        return std::nullopt;
    QStringList paths;
    for (const MountEntry& m : s.mountsOf(*d))
        if (!paths.contains(withSeparator(m.mountPoint)))
            paths.append(withSeparator(m.mountPoint));
    return paths;
}

bool LinuxVolumes::labelAndFileSystem(const QString& path, QString* label, QString* fileSystem)
{
    const Snapshot s = snapshot();
    const BlockDevice* d = nullptr;
    const MountEntry* mount = nullptr;
    if (path.startsWith(m_sources.devDir + QLatin1Char('/'))) {
        d = s.device(QFileInfo(path).fileName());
    } else {
        mount = s.mountHolding(withoutSeparator(path));
        d = mount ? s.deviceOfMount(*mount) : nullptr;
    }
    if (d) {
        if (const auto signature = linuxsys::probeFileSystem(devicePath(d->name)); signature && !signature->type.isEmpty()) {
            *label = signature->label;
            *fileSystem = signature->type;
            return true;
        }
        const QList<MountEntry> mounts = s.mountsOf(*d);
        if (!mounts.isEmpty())
            mount = &mounts.first();
        if (!mount)
            return false;
        // Without read access to the device: the mounted type and the udev label link.
        *fileSystem = mount->fileSystemType;
        label->clear();
        const QDir byLabel(m_sources.devDir + QStringLiteral("/disk/by-label"));
        for (const QFileInfo& link : byLabel.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            if (QFileInfo(link.canonicalFilePath()).fileName() == d->name) {
                *label = link.fileName().replace(QLatin1String("\\x20"), QLatin1String(" "));
                break;
            }
        }
        return true;
    }
    if (!mount)
        return false;
    label->clear();
    *fileSystem = mount->fileSystemType;
    return true;
}

int LinuxVolumes::driveType(const QString& root)
{
    const Snapshot s = snapshot();
    const MountEntry* mount = s.mountHolding(withoutSeparator(root));
    if (!mount)
        return drivetype::NoRootDir;
    if (linuxsys::isNetworkFileSystem(mount->fileSystemType))
        return drivetype::Remote;
    if (mount->fileSystemType == QLatin1String("tmpfs") || mount->fileSystemType == QLatin1String("ramfs"))
        return drivetype::RamDisk;
    const BlockDevice* d = s.deviceOfMount(*mount);
    if (!d)
        return drivetype::Unknown;
    const BlockDevice* whole = d->parent.isEmpty() ? d : s.device(d->parent);
    const QString name = whole ? whole->name : d->name;
    if (name.startsWith(QLatin1String("sr")))
        return drivetype::CdRom;
    if (name.startsWith(QLatin1String("zram")) || name.startsWith(QLatin1String("ram")))
        return drivetype::RamDisk;
    return whole && whole->removable ? drivetype::Removable : drivetype::Fixed;
}

std::optional<VolumeSpace> LinuxVolumes::freeSpace(const QString& root)
{
    return m_sources.spaceOf(root);
}

std::optional<quint64> LinuxVolumes::volumeLength(const QString& volumeName)
{
    const Snapshot s = snapshot();
    const BlockDevice* d = s.device(QFileInfo(volumeName).fileName());
    if (!d)
        return std::nullopt;
    return d->sizeSectors * SysfsSectorSize;
}

std::optional<QList<VolumeExtent>> LinuxVolumes::extents(const QString& volumeOrRoot)
{
    const Snapshot s = snapshot();
    const BlockDevice* d = nullptr;
    if (volumeOrRoot.startsWith(m_sources.devDir + QLatin1Char('/'))) {
        d = s.device(QFileInfo(volumeOrRoot).fileName());
    } else if (const MountEntry* mount = s.mountHolding(withoutSeparator(volumeOrRoot))) {
        d = s.deviceOfMount(*mount);
    }
    if (!d)
        return std::nullopt;

    QList<VolumeExtent> result;
    std::function<void(const BlockDevice&, int)> collect = [&](const BlockDevice& device, int depth) {
        if (!device.slaves.isEmpty() && depth < MaxStackDepth) {
            for (const QString& slave : device.slaves)
                if (const BlockDevice* below = s.device(slave))
                    collect(*below, depth + 1);
            return;
        }
        VolumeExtent e;
        e.diskNumber = numberOf(device.parent.isEmpty() ? device.name : device.parent);
        e.startingOffset = device.startSectors * SysfsSectorSize;
        e.length = device.sizeSectors * SysfsSectorSize;
        result.append(e);
    };
    const QList<const BlockDevice*> members = s.btrfsGroupOf(*d);
    for (const BlockDevice* member : members.isEmpty() ? QList<const BlockDevice*>{d} : members)
        collect(*member, 0);
    return result;
}

QStringList LinuxVolumes::logicalDriveRoots()
{
    // One root per mounted file system (a block device or a network share): the
    // first mount point under which the whole of it is reachable.
    const Snapshot s = snapshot();
    QStringList seen, roots;
    for (const MountEntry& m : s.mounts) {
        const BlockDevice* d = s.deviceOfMount(m);
        if (!d && !linuxsys::isNetworkFileSystem(m.fileSystemType))
            continue;
        const QString key = d ? d->majorMinor : m.source;
        if (seen.contains(key))
            continue;
        seen.append(key);
        const QList<MountEntry> mounts = d ? s.mountsOf(*d) : QList<MountEntry>();
        roots.append(withSeparator((mounts.isEmpty() ? m : mounts.first()).mountPoint));
    }
    return roots;
}

std::optional<DriveLayout> LinuxVolumes::driveLayout(int diskNumber)
{
    const QString name = m_sources.diskNameOf ? m_sources.diskNameOf(diskNumber) : QString();
    if (name.isEmpty())
        return std::nullopt;
    if (const auto layout = linuxsys::probePartitionTable(devicePath(name)))
        return layout;
    // Without read access: the kernel's view of the partitions, table type unknown.
    const QList<BlockDevice> tree = linuxsys::readBlockTree(m_sources.sysBlockRoot);
    if (!linuxsys::findBlockDevice(tree, name))
        return std::nullopt;
    DriveLayout layout;
    for (const BlockDevice* p : linuxsys::partitionsOf(tree, name))
        layout.partitions.append({p->startSectors * SysfsSectorSize, p->sizeSectors * SysfsSectorSize, p->partitionNumber, false});
    return layout;
}

std::optional<QList<BlockDeviceUse>> LinuxVolumes::diskUses(int diskNumber)
{
    const QString name = m_sources.diskNameOf ? m_sources.diskNameOf(diskNumber) : QString();
    if (name.isEmpty())
        return QList<BlockDeviceUse>{};
    const Snapshot s = snapshot();
    const BlockDevice* whole = s.device(name);
    // Any doubt about what is mounted where answers "in use".
    if (!whole || !s.mountsRead || !s.swapsRead || s.unresolvedMount)
        return std::nullopt;
    QList<const BlockDevice*> devices{whole};
    devices += linuxsys::partitionsOf(s.tree, name);
    QList<BlockDeviceUse> uses;
    for (const BlockDevice* d : devices) {
        BlockDeviceUse use;
        use.device = devicePath(d->name);
        for (const MountEntry& m : s.mountsOf(*d))
            use.mountPoints.append(m.mountPoint);
        use.swap = s.swaps.contains(d->name);
        use.holders = d->holders;
        uses.append(use);
    }
    return uses;
}

} // namespace platform
