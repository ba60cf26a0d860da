/*
 * Probes one device node through libblkid, either for a file system signature or for a partition
 * table. Each query opens its own probe, so the two share no state and can be called in any order.
 * A probe that cannot be created gives nullopt, while a readable device on which nothing is found
 * gives a filled-in but empty answer.
 */
#include "platform/linux/blkidprobe.h"

#include <blkid/blkid.h>

namespace platform::linuxsys {

namespace {

// Owns one probe; closed on every path out.
struct Probe {
    explicit Probe(const QString& path) : handle(blkid_new_probe_from_filename(path.toLocal8Bit().constData())) {}
    ~Probe()
    {
        if (handle)
            blkid_free_probe(handle);
    }
    // A copy would hold the same handle, and both destructors would free it.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    blkid_probe handle;
};

QString lookup(blkid_probe probe, const char* name)
{
    const char* value = nullptr;
    if (blkid_probe_lookup_value(probe, name, &value, nullptr) == 0 && value)
        return QString::fromUtf8(value);
    return {};
}

constexpr quint64 BlkidSectorSize = 512; // libblkid counts partitions in 512-byte sectors
constexpr unsigned long long MbrActiveFlag = 0x80;

} // namespace

std::optional<FileSystemSignature> probeFileSystem(const QString& devicePath)
{
    Probe probe(devicePath);
    if (!probe.handle)
        return std::nullopt;
    blkid_probe_enable_superblocks(probe.handle, 1);
    blkid_probe_set_superblocks_flags(probe.handle, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE);
    // Only superblock values are looked up below, so the partition chain stays off.
    blkid_probe_enable_partitions(probe.handle, 0);
    FileSystemSignature signature;
    // Zero means one unambiguous result. Nothing found, conflicting signatures and errors all
    // leave both strings empty, yet the caller still gets a signature, not nullopt.
    if (blkid_do_safeprobe(probe.handle) == 0) {
        signature.type = lookup(probe.handle, "TYPE");
        signature.label = lookup(probe.handle, "LABEL");
    }
    return signature;
}

std::optional<DriveLayout> probePartitionTable(const QString& devicePath)
{
    Probe probe(devicePath);
    if (!probe.handle)
        return std::nullopt;
    DriveLayout layout;
    layout.style = partitionstyle::Raw;
    blkid_partlist list = blkid_probe_get_partitions(probe.handle);
    if (!list)
        return layout;
    const blkid_parttable table = blkid_partlist_get_table(list);
    const QByteArray type = table ? QByteArray(blkid_parttable_get_type(table)) : QByteArray();
    if (type == "dos")
        layout.style = partitionstyle::Mbr;
    else if (type == "gpt")
        layout.style = partitionstyle::Gpt;
    const int count = blkid_partlist_numof_partitions(list);
    for (int i = 0; i < count; ++i) {
        const blkid_partition p = blkid_partlist_get_partition(list, i);
        PartitionEntry e;
        // Start and size are sector counts; widening to 64 bits comes before the multiplication. A
        // start of 2048 becomes byte offset 1048576.
        e.startingOffset = quint64(blkid_partition_get_start(p)) * BlkidSectorSize;
        e.length = quint64(blkid_partition_get_size(p)) * BlkidSectorSize;
        e.number = quint32(blkid_partition_get_partno(p));
        // In a GPT table the flags are attribute bits with other meanings, so 0x80 is tested for
        // MBR only.
        e.bootIndicator = layout.style == partitionstyle::Mbr && (blkid_partition_get_flags(p) & MbrActiveFlag);
        layout.partitions.append(e);
    }
    return layout;
}

} // namespace platform::linuxsys
