#pragma once

#include <QString>
#include <optional>

namespace platform {
class VolumeSystem;
}

// What the partition table of a disk says about the partition a volume occupies.
struct PartitionDescription {
    QString style;      // "MBR", "GPT" or "Unknown"
    QString alignment;  // alignment text, or "N/A" when no partition matched
    QString bootFlag;   // "Yes"/"No" on an MBR disk, else "-"
    quint64 offset = 0;
    quint64 length = 0;
};

// Looks up the partition of a volume of volumeSize bytes on a disk. The
// partition is found by its start offset when the volume's extent gives it
// (two partitions of equal size cannot be mixed up then); otherwise by the
// length nearest to the volume size within 1 %. False when the disk cannot be
// opened, leaving *out untouched.
bool readPartitionInfo(platform::VolumeSystem& volumes, int diskNumber, quint64 volumeSize,
                       std::optional<quint64> knownOffset, PartitionDescription* out);
