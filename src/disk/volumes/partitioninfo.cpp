/*
 * Matches a volume to an entry of its disk's partition table and describes that entry as display
 * texts plus offset and length. The layout is read once, then searched by start offset if one is
 * known and by size otherwise. The description is built locally and copied out at the end.
 */
#include "disk/volumes/partitioninfo.h"

#include "disk/volumes/volumeinfo.h"
#include "platform/volumes/volumesystem.h"

namespace {

// The entry whose length is within 1 % of the volume size, nearest first; the
// earlier entry wins a tie. Unused entries (length 0) never match.
const platform::PartitionEntry* nearestBySize(const QList<platform::PartitionEntry>& entries, quint64 size)
{
    const platform::PartitionEntry* best = nullptr;
    quint64 bestDistance = 0;
    for (const platform::PartitionEntry& e : entries) {
        if (e.length == 0)
            continue;
        // Subtracts the smaller from the larger, since an unsigned difference would wrap around.
        const quint64 distance = e.length > size ? e.length - size : size - e.length;
        // The tolerance comes from the entry's length, not the volume's: an entry of 1000000 bytes
        // accepts a distance of up to 10000.
        if (distance > e.length / 100)
            continue;
        if (!best || distance < bestDistance) {
            best = &e;
            bestDistance = distance;
        }
    }
    return best;
}

const platform::PartitionEntry* byOffset(const QList<platform::PartitionEntry>& entries, quint64 offset)
{
    for (const platform::PartitionEntry& e : entries)
        if (e.length != 0 && e.startingOffset == offset)
            return &e;
    return nullptr;
}

} // namespace

bool readPartitionInfo(platform::VolumeSystem& volumes, int diskNumber, quint64 volumeSize,
                       std::optional<quint64> knownOffset, PartitionDescription* out)
{
    const auto layout = volumes.driveLayout(diskNumber);
    if (!layout)
        return false;
    PartitionDescription d;
    d.style = partitionStyleText(layout->style);
    // A known offset that matches no entry is not retried by size; the lookup then counts as
    // unmatched.
    const platform::PartitionEntry* entry = knownOffset ? byOffset(layout->partitions, *knownOffset)
                                                        : nearestBySize(layout->partitions, volumeSize);
    if (entry) {
        d.offset = entry->startingOffset;
        d.length = entry->length;
        d.alignment = partitionAlignmentText(entry->startingOffset);
        d.bootFlag = layout->style != platform::partitionstyle::Mbr ? QStringLiteral("-")
                   : entry->bootIndicator                          ? QStringLiteral("Yes")
                                                                   : QStringLiteral("No");
    } else {
        // The style is still reported without a match, while offset and length stay 0.
        d.alignment = QStringLiteral("N/A");
        d.bootFlag = QStringLiteral("-");
    }
    *out = d;
    return true;
}
