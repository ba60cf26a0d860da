/*
 * Fills in missing disk temperatures from two WMI tables. The reliability counters give a
 * temperature per device id, and the physical disks then link those ids to serial numbers, so the
 * result can be looked up either way. applyWmiTemperatures tries the disk's index first and its
 * serial second. A failed query is not an error; it just leaves the tables with fewer entries.
 */
#include "disk/wmitemperature.h"

#include "platform/backend.h"
#include "platform/wmiquery.h"

#include <QVariant>

namespace {

const QString StorageNamespace = QStringLiteral("ROOT\\Microsoft\\Windows\\Storage");

// Only 16- and 32-bit integers count as a temperature reading.
std::optional<int> integerTemperature(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toInt();
    default:
        return std::nullopt;
    }
}

// DeviceId is text holding a decimal number, or an integer.
std::optional<int> diskNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok, 10);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    // The narrower integer types go through the same type check as a temperature; 64-bit values
    // are accepted for ids only.
    if (const auto n = integerTemperature(value))
        return n;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong)
        return int(value.toLongLong());
    return std::nullopt;
}

} // namespace

// Brings serials to one form for use as a key: " ab 12 " becomes "AB12". Both the table keys and
// the lookups must pass through here, or equal serials would not meet.
QString normalizeWmiSerial(const QString& serial)
{
    QString s = serial.trimmed();
    s.remove(QLatin1Char(' '));
    return s.toUpper();
}

WmiTemperatureTables queryWmiTemperatures(platform::WmiQuery& wmi)
{
    WmiTemperatureTables tables;
    const auto counters = wmi.query(StorageNamespace,
                                    QStringLiteral("SELECT DeviceId, Temperature FROM MSFT_StorageReliabilityCounter"));
    // Without counters there is no temperature to attach to a serial, so the second query is
    // skipped.
    if (!counters)
        return tables;
    for (const QVariantMap& row : *counters) {
        const auto celsius = integerTemperature(row.value(QStringLiteral("Temperature")));
        const auto number = diskNumber(row.value(QStringLiteral("DeviceId")));
        // A row needs a reading, an id and a plausible value; if an id occurs twice, the later row
        // wins.
        if (celsius && number && isValidTemperature(*celsius))
            tables.byDeviceId.insert(*number, *celsius);
    }

    const auto disks = wmi.query(StorageNamespace, QStringLiteral("SELECT DeviceId, SerialNumber FROM MSFT_PhysicalDisk"));
    // The readings by device id are kept, so disks can still be matched by number.
    if (!disks)
        return tables;
    for (const QVariantMap& row : *disks) {
        const QVariant serial = row.value(QStringLiteral("SerialNumber"));
        const auto number = diskNumber(row.value(QStringLiteral("DeviceId")));
        if (serial.typeId() != QMetaType::QString || !number)
            continue;
        // A disk without a stored reading adds no serial entry, so a serial in the table always
        // leads to a temperature.
        const auto found = tables.byDeviceId.constFind(*number);
        if (found == tables.byDeviceId.cend() || !isValidTemperature(found.value()))
            continue;
        const int celsius = found.value();
        const QString normalized = normalizeWmiSerial(serial.toString());
        // An empty key would be shared by all disks that report a blank serial.
        if (!normalized.isEmpty())
            tables.bySerial.insert(normalized, celsius);
        tables.byDeviceId.insert(*number, celsius);
    }
    return tables;
}

WmiTemperatureTables queryWmiTemperatures() { return queryWmiTemperatures(platform::currentBackend().wmi()); }

void applyWmiTemperatures(const WmiTemperatureTables& tables, QList<DiskInfo>& disks)
{
    if (tables.isEmpty())
        return;
    for (DiskInfo& disk : disks) {
        // A valid temperature already present is kept; WMI only fills gaps.
        if (isValidTemperature(disk.temperatureC))
            continue;
        const auto byNumber = tables.byDeviceId.constFind(disk.index);
        if (byNumber != tables.byDeviceId.cend() && isValidTemperature(byNumber.value())) {
            disk.temperatureC = byNumber.value();
            continue;
        }
        if (disk.serial.isEmpty())
            continue;
        // A serial that is not in the table yields -1, which goes through the same validity test
        // as a real reading.
        const int bySerial = tables.bySerial.value(normalizeWmiSerial(disk.serial), -1);
        if (isValidTemperature(bySerial))
            disk.temperatureC = bySerial;
    }
}

void fillWmiTemperatures(platform::WmiQuery& wmi, QList<DiskInfo>& disks)
{
    applyWmiTemperatures(queryWmiTemperatures(wmi), disks);
}

void fillWmiTemperatures(QList<DiskInfo>& disks) { fillWmiTemperatures(platform::currentBackend().wmi(), disks); }
