#pragma once

#include "platform/storage/drive.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::linuxsys {

// One sysfs attribute file, trimmed; empty when it cannot be read.
QByteArray readAttribute(const QString& path);

// Whole disks under a sysfs block folder (normally /sys/block): real devices
// only (no loop, ram, zram, device-mapper, md or optical drives), sorted by name.
QStringList wholeDiskNames(const QString& sysBlockRoot);

// Identity of one disk from sysfs, shaped like the storage stack's replies.
DriveIdentity identityFromSysfs(const QString& sysBlockRoot, const QString& name);

// Where a disk is attached, from the resolved sysfs path of its block folder:
// the PCI function, USB port, ATA port and SCSI channel:target:lun it sits
// behind ("pci-0000:00:14.0-usb-2-1-0:0:0"), leaving out the numbers the
// kernel hands out anew on every attach (SCSI hosts, block names). Empty when
// the path shows none of them.
QString stableLocation(const QString& resolvedBlockPath);

// The USB device folder a disk sits behind (the nearest "2-1.4"-style folder
// above its block folder), or empty when it is not on USB.
QString usbDeviceFolder(const QString& resolvedBlockPath);

// The Nominal Medium Rotation Rate (bytes 4-5) of a Block Device Characteristics
// VPD page (B1h) as sysfs keeps it ("vpd_pgb1"); none when the page is too short
// or another page.
std::optional<quint16> nominalRotationRateFromVpdB1(const QByteArray& page);

// Drive temperature in °C from the disk's hwmon sensor (drivetemp or nvme), if any.
std::optional<int> hwmonTemperature(const QString& sysBlockRoot, const QString& name);

} // namespace platform::linuxsys
