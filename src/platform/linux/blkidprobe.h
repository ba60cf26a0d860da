#pragma once

#include "platform/volumes/volumesystem.h"

#include <QString>
#include <optional>

// Reads a block device's signatures with libblkid. Needs read access to the
// device node; every function answers nullopt when the device cannot be read.
namespace platform::linuxsys {

struct FileSystemSignature {
    QString type;  // "ext4", "vfat", "swap", ...; empty when none was found
    QString label;
};

std::optional<FileSystemSignature> probeFileSystem(const QString& devicePath);

// The partition table (style and entries, offsets in bytes) of a whole device;
// a device without a table gives style Raw and no entries.
std::optional<DriveLayout> probePartitionTable(const QString& devicePath);

} // namespace platform::linuxsys
