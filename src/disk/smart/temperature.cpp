/*
 * Finds one temperature for a disk from the storage property, the attribute rows or the NVMe
 * sensors. Both functions that write to the record return early when it already holds a valid
 * temperature, so when they are called in sequence the first source that answers has priority.
 */
#include "disk/smart/temperature.h"

#include "disk/smart/atasmart.h"
#include "disk/storagequery.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"

namespace {

constexpr int DescriptorBufferSize = 512;
// The 24 bytes before the entries plus one 16-byte entry.
constexpr int MinDescriptorSize = 40;
constexpr int EntriesOffset = 24;
constexpr int EntrySize = 16;
constexpr qint16 NoReading = -32768;

// The first valid value of a list of candidates, in order.
std::optional<int> firstValid(std::initializer_list<int> candidates)
{
    for (const int value : candidates)
        if (isValidTemperature(value))
            return value;
    return std::nullopt;
}

} // namespace

int temperatureFromDescriptor(const QByteArray& descriptor)
{
    if (descriptor.size() < MinDescriptorSize)
        return -1;
    const int count = bytes::u16(descriptor, 12);
    for (int i = 0; i < count; ++i) {
        const int at = EntriesOffset + EntrySize * i;
        // The entry count comes from the device, so the loop also stops where the four bytes it
        // needs would pass the end of the buffer.
        if (at + 4 > descriptor.size())
            break;
        const qint16 t = qint16(bytes::u16(descriptor, at + 2));
        if (t != NoReading && isValidTemperature(t))
            return t;
    }
    return -1;
}

bool readTemperatureProperty(platform::DeviceChannel& device, DiskInfo& disk)
{
    if (isValidTemperature(disk.temperatureC))
        return true;
    QByteArray descriptor;
    if (!storagequery::queryProperty(device, platform::property::DeviceTemperature, DescriptorBufferSize, &descriptor))
        return false;
    const int t = temperatureFromDescriptor(descriptor);
    if (t < 0)
        return false;
    disk.temperatureC = t;
    return true;
}

void fillTemperatureFromAttributes(DiskInfo& disk)
{
    if (isValidTemperature(disk.temperatureC))
        return;
    for (const SmartAttribute& a : disk.attributes) {
        if (a.id != 190 && a.id != 194)
            continue;
        const quint64 raw = a.raw;
        // Raw bytes first, then the normalised values, the same order as parseSmartAttributes
        // uses.
        if (const auto t = firstValid({int(raw & 0xFF), int((raw >> 8) & 0xFF), int(raw & 0xFFFF), a.current, a.worst})) {
            disk.temperatureC = *t;
            return;
        }
    }
    // Catches rows under other ids by name, with current tried first. Rows 190 and 194 may match
    // again but add nothing, since the pass above already tried all their values.
    for (const SmartAttribute& a : disk.attributes) {
        if (!a.name.contains(QLatin1String("Temperature"), Qt::CaseInsensitive))
            continue;
        if (const auto t = firstValid({a.current, int(a.raw & 0xFF), int((a.raw >> 8) & 0xFF), int(a.raw & 0xFFFF)})) {
            disk.temperatureC = *t;
            return;
        }
    }
    for (const int sensor : disk.temperatureSensorsC) {
        if (isValidTemperature(sensor)) {
            disk.temperatureC = sensor;
            return;
        }
    }
}
