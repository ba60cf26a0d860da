#include "disk/diskkey.h"

#include <QHash>

namespace {

// The serial is the USB bridge's (shared by its LUNs), not the disk's own.
bool showsBridgeSerial(const DiskInfo& disk)
{
    return disk.bridgeLun >= 0 && !disk.bridgeSerial.isEmpty() && disk.serial == disk.bridgeSerial;
}

QString serialKey(const DiskInfo& disk, const QString& serial)
{
    if (disk.nvmeNamespace > 1)
        return QStringLiteral("%1_ns%2").arg(serial).arg(disk.nvmeNamespace);
    if (disk.bridgeLun > 0 && showsBridgeSerial(disk))
        return QStringLiteral("%1_lun%2").arg(serial).arg(disk.bridgeLun);
    return serial;
}

QString placeKey(const DiskInfo& disk, bool byDriveNumber)
{
    const QString model = disk.model.isEmpty() ? QStringLiteral("unknown") : disk.model;
    // A drive number shifts when another disk appears; where the disk sits does not.
    QString key = !byDriveNumber && !disk.location.isEmpty()
        ? QStringLiteral("pd_%1_%2").arg(disk.location, model)
        : QStringLiteral("pd%1_%2").arg(QString::number(disk.index), model);
    if (disk.nvmeNamespace > 1) // the namespaces of one controller sit in one place
        key += QStringLiteral("_ns%1").arg(disk.nvmeNamespace);
    return key;
}

} // namespace

bool isPlaceholderSerial(const QString& trimmedSerial)
{
    if (trimmedSerial.isEmpty() || trimmedSerial == QLatin1String("N/A"))
        return true;
    bool zero = false;
    for (const QChar c : trimmedSerial) {
        if (c == QLatin1Char('0'))
            zero = true;
        else if (!QStringLiteral(" -_.:").contains(c))
            return false;
    }
    return zero;
}

QString diskKeyOf(const DiskInfo& disk)
{
    const QString serial = disk.serial.trimmed();
    if (disk.keyBasis == KeyBySerial && !isPlaceholderSerial(serial))
        return serialKey(disk, serial);
    return placeKey(disk, disk.keyBasis == KeyByDriveNumber);
}

QString bayKeyOf(const DiskInfo& disk)
{
    if (disk.bridgeLun < 0)
        return QString();
    DiskInfo bay = disk;
    bay.serial = disk.bridgeSerial;
    bay.keyBasis = KeyBySerial;
    return diskKeyOf(bay);
}

QList<EarlierDiskKey> earlierDiskKeysOf(const DiskInfo& disk)
{
    const QString key = diskKeyOf(disk);
    QList<EarlierDiskKey> earlier;
    auto add = [&](const QString& candidate, bool ownSerial) {
        for (const EarlierDiskKey& known : std::as_const(earlier)) {
            if (known.key == candidate)
                return;
        }
        if (!candidate.isEmpty() && candidate != key)
            earlier.append({candidate, ownSerial});
    };
    const QString serial = disk.serial.trimmed();
    const bool bridgeSerial = showsBridgeSerial(disk);
    // A bridge that reports the disk's own serial had it keyed with its LUN.
    if (!bridgeSerial && disk.bridgeLun > 0 && disk.keyBasis == KeyBySerial && !isPlaceholderSerial(serial))
        add(QStringLiteral("%1_lun%2").arg(serial).arg(disk.bridgeLun), true);
    if (disk.bridgeLun >= 0 && !bridgeSerial) {
        // Its bay, while only the bridge's serial could be read; keyed by where it
        // sits when another disk of that scan showed the same serial.
        add(bayKeyOf(disk), false);
        DiskInfo bay = disk;
        bay.serial = disk.bridgeSerial;
        bay.keyBasis = KeyByLocation;
        add(diskKeyOf(bay), false);
    }
    // A placeholder or shared serial of the disk itself was its key alone. (A bridge's
    // placeholder is the same in every enclosure of its kind: what its key holds may
    // come from any of them.)
    if (!bridgeSerial && !serial.isEmpty() && serial != QLatin1String("N/A"))
        add(serialKey(disk, serial), false);
    return earlier;
}

void distinguishDiskKeys(QList<DiskInfo>& disks)
{
    for (bool changed = true; changed;) {
        QHash<QString, int> holders;
        for (const DiskInfo& disk : std::as_const(disks))
            ++holders[diskKeyOf(disk)];
        changed = false;
        for (DiskInfo& disk : disks) {
            if (holders.value(diskKeyOf(disk)) > 1 && disk.keyBasis < KeyByDriveNumber) {
                ++disk.keyBasis;
                changed = true;
            }
        }
    }
}
