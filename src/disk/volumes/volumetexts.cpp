/*
 * Turns drive type codes, partition styles, mount paths and offsets into the fixed texts shown for
 * a volume. The functions are independent of each other, and unknown codes fall back to "Unknown".
 */
#include "disk/volumes/volumeinfo.h"

#include "platform/volumes/volumesystem.h"

QString driveTypeName(int code)
{
    switch (code) {
    case platform::drivetype::Removable:
        return QStringLiteral("Removable");
    case platform::drivetype::Fixed:
        return QStringLiteral("Fixed");
    case platform::drivetype::CdRom:
        return QStringLiteral("CD-ROM");
    case platform::drivetype::RamDisk:
        return QStringLiteral("RAMDisk");
    default:
        return QStringLiteral("Unknown");
    }
}

QString mountPointText(const QString& root)
{
    QString text = root;
    if (text.size() == 3 && text.at(1) == QLatin1Char(':')) // "C:/" stays a drive root
        return text;
    // Stopping at one character keeps "/" itself, and "///" also ends as "/".
    while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QString partitionStyleText(quint32 style)
{
    switch (style) {
    case platform::partitionstyle::Mbr:
        return QStringLiteral("MBR");
    case platform::partitionstyle::Gpt:
        return QStringLiteral("GPT");
    default:
        return QStringLiteral("Unknown");
    }
}

QString partitionAlignmentText(quint64 offset)
{
    constexpr quint64 MiB = 1048576, FourKiB = 4096;
    // Zero is tested first because it would pass both divisions below. The larger unit comes next,
    // since multiples of 1 MiB are multiples of 4 KiB too: 1048576 reports 1 MiB, while 32256
    // leaves 3584 and is not aligned.
    if (offset == 0)
        return QStringLiteral("N/A (whole disk)");
    if (offset % MiB == 0)
        return QStringLiteral("1 MiB aligned");
    if (offset % FourKiB == 0)
        return QStringLiteral("4 KiB aligned");
    return QStringLiteral("Not aligned (%1 B)").arg(offset);
}
