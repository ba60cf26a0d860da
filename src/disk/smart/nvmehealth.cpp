/*
 * Turns the NVMe health log into DiskInfo fields and a list of attribute rows. readNvmeHealth
 * queries the log for all namespaces and hands the bytes to parseNvmeHealthLog, which fills the
 * fields first and then builds the rows, partly from those fields. A failed query or a log that is
 * too short leaves the disk unchanged. Sensor readings and rows are appended, so parsing twice
 * into the same DiskInfo would list them twice.
 */
#include "disk/smart/nvmehealth.h"

#include "disk/smart/temperature.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"

namespace {

constexpr int MinHealthLogLength = 256;
constexpr quint32 HealthLogLength = 512;
constexpr quint32 HealthLogId = 2;
constexpr quint32 AllNamespaces = 0xFFFFFFFF;
constexpr int KelvinOffset = 273;
constexpr quint64 BytesPerDataUnit = 512000;
constexpr quint64 MaxDataUnits = 36028797018962ULL; // largest count whose byte total fits 64 bits
constexpr int WarmCelsius = 55;

// Data units (thousands of 512-byte units) as whole GiB, without overflowing
// for any 64-bit count.
quint64 dataUnitsToGiB(quint64 units)
{
    constexpr quint64 GiB = quint64(1) << 30;
    // Whole multiples of 2^30 units are converted apart from the rest, so neither product exceeds
    // 64 bits. For 4,000,000 units the first part is 0 and the second is 2,048,000,000,000 / 2^30,
    // rounded down to 1907.
    return (units / GiB) * BytesPerDataUnit + ((units % GiB) * BytesPerDataUnit) / GiB;
}

} // namespace

QString okOrWarning(bool warning) { return warning ? QStringLiteral("Warning") : QStringLiteral("OK"); }

// The log gives a single reading without history, so current and worst get the same value.
void addNvmeAttribute(DiskInfo& disk, int id, const QString& name, quint64 raw, int value, const QString& status)
{
    SmartAttribute row;
    row.id = id;
    row.name = name;
    row.current = value;
    row.worst = value;
    row.raw = raw;
    row.status = status;
    disk.attributes.append(row);
}

void parseNvmeHealthLog(const QByteArray& data, int length, DiskInfo& disk)
{
    length = qMin(length, int(data.size())); // never read past the bytes we have
    // With 256 bytes present, every fixed offset read below is inside the data; the last counter
    // ends at byte 184.
    if (length < MinHealthLogLength)
        return;
    disk.smartSupported = disk.smartEnabled = true;
    disk.criticalWarning = bytes::u8(data, 0);

    const quint16 kelvin = bytes::u16(data, 1);
    // The log reports kelvin: 310 becomes 37 °C. A reading of 0, 65535 or outside the valid range
    // leaves the earlier temperature in place.
    if (kelvin >= 1 && kelvin <= 65534 && isValidTemperature(int(kelvin) - KelvinOffset))
        disk.temperatureC = int(kelvin) - KelvinOffset;

    disk.availableSparePercent = bytes::u8(data, 3);
    const int used = bytes::u8(data, 5);
    disk.percentageUsed = used;
    // Up to 255 % used is legal; a drive past its rated endurance has no life left.
    disk.lifeRemainingPercent = used <= 100 ? 100 - used : 0;

    // 16-byte counters: the low 64 bits are used.
    const quint64 unitsRead = bytes::u64(data, 32);
    const quint64 unitsWritten = bytes::u64(data, 48);
    // A zero count, or one too large to multiply, leaves the earlier byte total as it was. 1000
    // units give 512,000,000 bytes.
    if (unitsRead >= 1 && unitsRead <= MaxDataUnits)
        disk.bytesRead = unitsRead * BytesPerDataUnit;
    if (unitsWritten >= 1 && unitsWritten <= MaxDataUnits)
        disk.bytesWritten = unitsWritten * BytesPerDataUnit;
    disk.hostReadCommands = bytes::u64(data, 64);
    disk.hostWriteCommands = bytes::u64(data, 80);
    disk.controllerBusyMinutes = bytes::u64(data, 96);
    const quint64 powerCycles = bytes::u64(data, 112);
    const quint64 powerOnHours = bytes::u64(data, 128);
    // Zero and all ones don't overwrite the field, which takes only the low 32 bits of the count.
    // The attribute row further down shows the full 64-bit number in each case.
    if (powerCycles >= 1 && powerCycles <= ~quint64(0) - 1)
        disk.powerCycles = qint32(quint32(powerCycles));
    if (powerOnHours >= 1 && powerOnHours <= ~quint64(0) - 1)
        disk.powerOnHours = qint32(quint32(powerOnHours));
    disk.unsafeShutdowns = bytes::u64(data, 144);
    disk.mediaErrors = bytes::u64(data, 160);
    disk.errorLogEntries = bytes::u64(data, 176);

    // Sensor i takes two bytes from 200 + 2 * i, so the last of the eight ends at byte 216.
    for (int i = 0; i < 8 && length >= 202 + 2 * i; ++i) {
        const int sensorKelvin = bytes::u16(data, 200 + 2 * i);
        // The range 233 to 400 K is -40 to 127 °C. A slot outside it is skipped without a
        // placeholder, so later readings move up in the list.
        if (sensorKelvin >= 233 && sensorKelvin <= 400 && isValidTemperature(sensorKelvin - KelvinOffset))
            disk.temperatureSensorsC.append(sensorKelvin - KelvinOffset);
    }

    const int t = disk.temperatureC;
    // The raw column is unsigned, so a temperature below zero is stored there as 0 while the value
    // column keeps the sign: -5 gives raw 0 and value -5.
    addNvmeAttribute(disk, 9001, QStringLiteral("Composite Temperature (C)"), quint64(qMax(t, 0)), t, okOrWarning(t >= WarmCelsius));
    addNvmeAttribute(disk, 9002, QStringLiteral("Percentage Used"), quint64(used), used, okOrWarning(used >= 80));
    const int spare = disk.availableSparePercent;
    // The warning begins below 20: a spare of 19 warns, 20 doesn't.
    addNvmeAttribute(disk, 9003, QStringLiteral("Available Spare (%)"), quint64(spare), spare, okOrWarning(spare < 20));
    // Plain counters have no scale of their own, so their value column is a fixed 100 and the
    // number is in raw.
    addNvmeAttribute(disk, 9004, QStringLiteral("Power-On Hours"), powerOnHours, 100, okOrWarning(false));
    addNvmeAttribute(disk, 9005, QStringLiteral("Power Cycles"), powerCycles, 100, okOrWarning(false));
    const int warning = disk.criticalWarning;
    // Any flag set drops the value from 100 to 0 and marks the row as a warning.
    addNvmeAttribute(disk, 9006, QStringLiteral("Critical Warning Flags"), quint64(warning), warning == 0 ? 100 : 0,
                     okOrWarning(warning != 0));
    addNvmeAttribute(disk, 9007, QStringLiteral("Data Units Read (GB)"), dataUnitsToGiB(unitsRead), 100, okOrWarning(false));
    addNvmeAttribute(disk, 9008, QStringLiteral("Host Read Commands"), disk.hostReadCommands, 100, okOrWarning(false));
    addNvmeAttribute(disk, 9009, QStringLiteral("Host Write Commands"), disk.hostWriteCommands, 100, okOrWarning(false));
    addNvmeAttribute(disk, 9010, QStringLiteral("Controller Busy Time (min)"), disk.controllerBusyMinutes, 100, okOrWarning(false));
    addNvmeAttribute(disk, 9011, QStringLiteral("Unsafe Shutdowns"), disk.unsafeShutdowns, 100, okOrWarning(disk.unsafeShutdowns > 0));
    addNvmeAttribute(disk, 9012, QStringLiteral("Media and Data Integrity Errors"), disk.mediaErrors, 100,
                     okOrWarning(disk.mediaErrors > 0));
    addNvmeAttribute(disk, 9013, QStringLiteral("Error Information Log Entries"), disk.errorLogEntries, 100,
                     okOrWarning(disk.errorLogEntries > 0));
    // This parse doesn't set the threshold, so it must be in the DiskInfo beforehand; at zero or
    // below, the row is left out.
    const int threshold = disk.temperatureThresholdC;
    if (threshold > 0)
        addNvmeAttribute(disk, 9014, QStringLiteral("Warning Temp Threshold (C)"), quint64(threshold), threshold,
                         okOrWarning(t >= threshold));
    // Ids and names count the readings kept in the list, not the log's slots: if only slots 1 and
    // 3 report, the rows are 9020 "Temperature Sensor 1" and 9021 "Temperature Sensor 2".
    for (int n = 0; n < disk.temperatureSensorsC.size(); ++n) {
        const int sensor = disk.temperatureSensorsC[n];
        addNvmeAttribute(disk, 9020 + n, QStringLiteral("Temperature Sensor %1 (C)").arg(n + 1), quint64(sensor), sensor,
                         okOrWarning(sensor >= WarmCelsius));
    }
    // Must stay last, as it works on the finished rows.
    fillTemperatureFromAttributes(disk);
}

void readNvmeHealth(platform::DeviceChannel& device, DiskInfo& disk)
{
    QByteArray data;
    if (queryNvmeProtocolData(device, platform::protocol::NvmeLogPage, HealthLogId, AllNamespaces, HealthLogLength, &data))
        parseNvmeHealthLog(data, int(data.size()), disk);
}
