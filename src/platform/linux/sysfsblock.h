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

// Drive temperature in °C from the disk's hwmon sensor (drivetemp or nvme), if any.
std::optional<int> hwmonTemperature(const QString& sysBlockRoot, const QString& name);

} // namespace platform::linuxsys
