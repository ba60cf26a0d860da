/*
 * Turns disk records, numeric codes and measured values into fixed English text. The functions
 * keep no state, and codes outside the known range become "Unknown" instead of failing.
 */
#include "disk/displaynames.h"

#include "disk/diskinfo.h"

QString deviceDisplayPath(const DiskInfo& disk)
{
    return disk.deviceNode.isEmpty() ? disk.devicePath : disk.deviceNode;
}

QString deviceName(const QString& deviceNode)
{
    // Takes what follows the last slash, so "/dev/nvme0n1" gives "nvme0n1", and an empty node
    // stays empty, which diskTag relies on for its fallback.
    return deviceNode.section(QLatin1Char('/'), -1);
}

QString diskTag(const DiskInfo& disk)
{
    const QString device = deviceName(disk.deviceNode);
    return device.isEmpty() ? QStringLiteral("#%1").arg(disk.index) : device;
}

QString busTypeName(int busType)
{
    switch (busType) {
    case 1: return QStringLiteral("SATA");
    case 2: return QStringLiteral("NVMe");
    case 3: return QStringLiteral("USB");
    case 4: return QStringLiteral("RAID");
    case 5: return QStringLiteral("Other");
    default: return QStringLiteral("Unknown");
    }
}

QString mediaTypeName(int mediaType)
{
    switch (mediaType) {
    case 1: return QStringLiteral("HDD");
    case 2: return QStringLiteral("SSD");
    default: return QStringLiteral("Unknown");
    }
}

QString healthLevelName(int level)
{
    switch (level) {
    case 0: return QStringLiteral("Excellent");
    case 1: return QStringLiteral("Good");
    case 2: return QStringLiteral("Warning");
    case 3: return QStringLiteral("Critical");
    default: return QStringLiteral("Unknown");
    }
}

QString formatValueOrNa(int value, const QString& suffix)
{
    // The suffix is dropped here too, so an unknown value never reads as "N/A" with a unit behind
    // it.
    if (value < 0)
        return QStringLiteral("N/A");
    return QString::number(value) + suffix;
}

QString formatBytes(quint64 bytes)
{
    // The unit is chosen on the exact integer and only then rounded: 1536 bytes give "1.50 KB",
    // and one byte less than a GiB still prints as "1024.00 MB". Zero gives "0.00 KB".
    constexpr quint64 KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024, TiB = GiB * 1024;
    const double b = double(bytes);
    if (bytes >= TiB)
        return QStringLiteral("%1 TB").arg(b / double(TiB), 0, 'f', 2);
    if (bytes >= GiB)
        return QStringLiteral("%1 GB").arg(b / double(GiB), 0, 'f', 2);
    if (bytes >= MiB)
        return QStringLiteral("%1 MB").arg(b / double(MiB), 0, 'f', 2);
    return QStringLiteral("%1 KB").arg(b / double(KiB), 0, 'f', 2);
}

QString formatSpeed(double megabytesPerSecond)
{
    if (megabytesPerSecond <= 0)
        return QStringLiteral("N/A");
    // The step is 1024 as in formatBytes, so 1536 MB/s gives "1.50 GB/s".
    if (megabytesPerSecond >= 1024)
        return QStringLiteral("%1 GB/s").arg(megabytesPerSecond / 1024.0, 0, 'f', 2);
    return QStringLiteral("%1 MB/s").arg(megabytesPerSecond, 0, 'f', 2);
}
