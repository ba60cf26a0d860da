/*
 * Builds a flat list of block devices by walking a sysfs folder, with partitions tied to their
 * whole device by name instead of by nesting. The lookup functions then search that list, and the
 * btrfs reader separately groups member names from its own folder. All reads go through the paths
 * passed in, so another root can stand in for the live sysfs.
 */
#include "platform/linux/blocktree.h"

#include "platform/linux/sysfsblock.h"
#include <QDir>
#include <QFile>
#include <algorithm>

namespace platform::linuxsys {

namespace {

quint64 readU64(const QString& path) { return readAttribute(path).toULongLong(); }

// Entry names in name order; a folder that does not exist gives an empty list. The System filter
// also admits links whose target is missing.
QStringList links(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

BlockDevice readDevice(const QString& dir, const QString& name, const QString& parent)
{
    BlockDevice d;
    d.name = name;
    d.parent = parent;
    d.majorMinor = QString::fromLatin1(readAttribute(dir + QStringLiteral("/dev")));
    d.sizeSectors = readU64(dir + QStringLiteral("/size"));
    d.holders = links(dir + QStringLiteral("/holders"));
    d.slaves = links(dir + QStringLiteral("/slaves"));
    // An empty parent marks a whole device. The start and partition attributes exist only for
    // partitions.
    if (parent.isEmpty()) {
        d.removable = readAttribute(dir + QStringLiteral("/removable")) == "1";
    } else {
        d.startSectors = readU64(dir + QStringLiteral("/start"));
        d.partitionNumber = quint32(readU64(dir + QStringLiteral("/partition")));
    }
    return d;
}

} // namespace

QList<BlockDevice> readBlockTree(const QString& sysBlockRoot)
{
    QList<BlockDevice> tree;
    const QDir root(sysBlockRoot);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString dir = root.filePath(name);
        tree.append(readDevice(dir, name, {}));
        QList<BlockDevice> partitions;
        for (const QString& child : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString childDir = dir + QLatin1Char('/') + child;
            // A disk's folder also holds subfolders such as queue and holders; only a partition's
            // folder has a file named partition.
            if (QFile::exists(childDir + QStringLiteral("/partition")))
                partitions.append(readDevice(childDir, child, name));
        }
        // Name order would put sda10 before sda2, so the numbers decide.
        std::sort(partitions.begin(), partitions.end(), [](const BlockDevice& a, const BlockDevice& b) {
            return a.partitionNumber < b.partitionNumber;
        });
        tree.append(partitions);
    }
    return tree;
}

// The pointer leads into the tree passed in, so it is valid only while that list lives unchanged.
// An unknown name gives null.
const BlockDevice* findBlockDevice(const QList<BlockDevice>& tree, const QString& name)
{
    for (const BlockDevice& d : tree)
        if (d.name == name)
            return &d;
    return nullptr;
}

// Whole devices have an empty parent, so an empty name would select them.
QList<const BlockDevice*> partitionsOf(const QList<BlockDevice>& tree, const QString& wholeDevice)
{
    QList<const BlockDevice*> parts;
    for (const BlockDevice& d : tree)
        if (d.parent == wholeDevice)
            parts.append(&d);
    return parts;
}

QList<QStringList> readBtrfsMembers(const QString& btrfsRoot)
{
    QList<QStringList> fileSystems;
    const QDir root(btrfsRoot);
    for (const QString& fsid : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QStringList members = links(root.filePath(fsid) + QStringLiteral("/devices"));
        if (!members.isEmpty())
            fileSystems.append(members);
    }
    return fileSystems;
}

} // namespace platform::linuxsys
