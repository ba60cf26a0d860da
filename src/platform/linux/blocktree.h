#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The block devices of a sysfs block folder (normally /sys/block): whole
// devices with their partitions, sizes, start sectors and stacking links.
namespace platform::linuxsys {

struct BlockDevice {
    QString name;          // "sda1"
    QString parent;        // the whole device of a partition ("sda"); empty for a whole device
    QString majorMinor;    // "8:1"
    quint64 sizeSectors = 0;   // 512-byte units, as sysfs counts them
    quint64 startSectors = 0;  // partitions only
    quint32 partitionNumber = 0;
    bool removable = false;    // whole devices only
    QStringList holders;       // devices built on this one (dm-0, md0)
    QStringList slaves;        // devices this one is built on
};

// Every whole device and partition, whole devices in name order, each followed
// by its partitions in partition-number order.
QList<BlockDevice> readBlockTree(const QString& sysBlockRoot);

const BlockDevice* findBlockDevice(const QList<BlockDevice>& tree, const QString& name);

// Partitions of a whole device.
QList<const BlockDevice*> partitionsOf(const QList<BlockDevice>& tree, const QString& wholeDevice);

// Member devices of each mounted btrfs file system, from its folder under
// /sys/fs/btrfs (one "devices" entry per member, named after the device).
QList<QStringList> readBtrfsMembers(const QString& btrfsRoot);

} // namespace platform::linuxsys
