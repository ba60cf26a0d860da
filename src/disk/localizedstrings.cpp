/*
 * Turns the program's internal keys and attribute ids into translated text and puts together the
 * names under which a disk is shown. The lookups share one fallback: a key or id without an entry
 * gives back what the caller passed in, so new kinds stay visible, though untranslated. Disk names
 * build on each other, the label adding the model to the name, which is itself the device name or
 * the drive number.
 */
#include "disk/localizedstrings.h"

#include "disk/diskinfo.h"
#include "disk/displaynames.h"

QString LocalizedStrings::severityText(const QString& key)
{
    // The comparison is case-sensitive: "critical" is translated, while "Critical" falls through
    // and is returned unchanged.
    if (key == QLatin1String("critical"))
        return tr("Critical");
    if (key == QLatin1String("warning"))
        return tr("Warning");
    return key;
}

QString LocalizedStrings::alertTypeText(const QString& key)
{
    if (key == QLatin1String("predict_failure")) return tr("Predicted Failure");
    if (key == QLatin1String("temperature")) return tr("Temperature");
    if (key == QLatin1String("health_score")) return tr("Health Score");
    if (key == QLatin1String("health_drop")) return tr("Health Drop");
    if (key == QLatin1String("reallocated_sectors")) return tr("Reallocated Sectors");
    if (key == QLatin1String("pending_sectors")) return tr("Pending Sectors");
    if (key == QLatin1String("uncorrectable_sectors")) return tr("Uncorrectable Sectors");
    if (key == QLatin1String("drive_connected")) return tr("Drive Connected");
    if (key == QLatin1String("drive_disconnected")) return tr("Drive Disconnected");
    if (key == QLatin1String("windows_disk_event")) return tr("Kernel Disk Event");
    return key;
}

QString LocalizedStrings::attributeName(int id, const QString& fallbackName)
{
    // SMART attribute ids fit in one byte, so the ids from 9001 up cannot collide with them. Ids 9
    // and 9004 share one text.
    switch (id) {
    case 1: return tr("Raw Read Error Rate");
    case 5: return tr("Reallocated Sectors Count");
    case 9:
    case 9004: return tr("Power-On Hours");
    case 12: return tr("Power Cycle Count");
    case 177: return tr("Wear Leveling Count");
    case 187: return tr("Reported Uncorrectable Errors");
    case 188: return tr("Command Timeout");
    case 194: return tr("Temperature (Celsius)");
    case 196: return tr("Reallocation Event Count");
    case 197: return tr("Current Pending Sector Count");
    case 198: return tr("Uncorrectable Sector Count");
    case 199: return tr("UltraDMA CRC Error Count");
    case 231: return tr("SSD Life Remaining");
    case 241: return tr("Total LBAs Written");
    case 242: return tr("Total LBAs Read");
    case 9001: return tr("Composite Temperature (C)");
    case 9002: return tr("Percentage Used");
    case 9003: return tr("Available Spare (%)");
    case 9005: return tr("Power Cycles");
    case 9006: return tr("Critical Warning Flags");
    default: break;
    }
    // A generic name is rebuilt so that its word can be translated too. The number comes from the
    // id, not from the text behind the prefix.
    if (fallbackName.startsWith(QLatin1String("Attribute ")))
        return tr("Attribute %1").arg(id);
    return fallbackName;
}

QString LocalizedStrings::diskName(const DiskInfo& disk)
{
    return diskName(disk.index, disk.deviceNode);
}

QString LocalizedStrings::diskName(int driveNumber, const QString& deviceNode)
{
    const QString device = deviceName(deviceNode);
    return device.isEmpty() ? tr("Disk %1").arg(driveNumber) : device;
}

QString LocalizedStrings::diskLabel(const DiskInfo& disk)
{
    const QString model = disk.model.trimmed();
    // Both values go into a single arg call, so a "%1" inside a model name is not mistaken for a
    // placeholder.
    return model.isEmpty() ? diskName(disk) : tr("%1: %2").arg(diskName(disk), model);
}
