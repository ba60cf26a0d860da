/*
 * Turns raw ATA SMART pages into attribute rows and summary fields of the disk record. A page
 * holds 30 slots of 12 bytes after a 2-byte header, and id 0 marks an empty slot. The threshold
 * page has to be parsed first, since parseSmartAttributes looks up each row's limit in that map
 * and smartAttributeStatus grades the row with it.
 */
#include "disk/smart/atasmart.h"

#include "platform/bytes.h"

#include <algorithm>

namespace {

constexpr int AttributeSlots = 30;
constexpr int AttributeSize = 12;
constexpr int FirstAttribute = 2;
// The header and all slots: 2 + 30 * 12 = 362, so each slot lies inside a page of at least this
// size.
constexpr int MinPlausiblePageSize = 362;
constexpr int MinUsedSlots = 3;
constexpr int HotTemperature = 65;

int slotOffset(int k) { return FirstAttribute + AttributeSize * k; }

bool isTemperatureAttribute(int id) { return id == 190 || id == 194; }

quint64 raw48(const QByteArray& page, int at)
{
    // The field is stored low byte first, so the loop runs from the last byte down: hex 10 27 00
    // 00 00 00 gives 0x2710 = 10000.
    quint64 raw = 0;
    for (int b = 5; b >= 0; --b)
        raw = (raw << 8) | bytes::u8(page, at + b);
    return raw;
}

std::optional<int> validTemperature(int value)
{
    return isValidTemperature(value) ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<int> temperatureFromRaw(quint64 raw)
{
    // The low byte goes first because the upper bytes often carry other data, such as minimum and
    // maximum readings; raw 0x00280023 offers 0x23 = 35 before anything else.
    for (const int candidate : {int(raw & 0xFF), int((raw >> 8) & 0xFF), int(raw & 0xFFFF)})
        if (isValidTemperature(candidate))
            return candidate;
    return std::nullopt;
}

bool isPlausibleSmartPage(const QByteArray& page)
{
    if (page.size() < MinPlausiblePageSize)
        return false;
    int used = 0;
    for (int k = 0; k < AttributeSlots; ++k)
        if (bytes::u8(page, slotOffset(k)) != 0)
            ++used;
    return used >= MinUsedSlots;
}

SmartThresholds parseSmartThresholds(const QByteArray& page)
{
    SmartThresholds thresholds;
    for (int k = 0; k < AttributeSlots; ++k) {
        const int id = bytes::u8(page, slotOffset(k));
        if (id != 0)
            thresholds.insert(id, bytes::u8(page, slotOffset(k) + 1));
    }
    return thresholds;
}

// The first rule that matches decides, so the order of the tests matters. With id 1, raw 0,
// current 40 and threshold 50 the row is Critical; with threshold 0, meaning none, the same row
// falls through to the limit of 50 and is a Warning.
QString smartAttributeStatus(int id, quint64 raw, int current, int threshold)
{
    const QString ok = QStringLiteral("OK");
    const QString warning = QStringLiteral("Warning");
    if ((id == 5 || id == 197 || id == 198) && raw != 0)
        return warning;
    if (isTemperatureAttribute(id)) {
        const auto t = temperatureFromRaw(raw);
        if (t && *t > HotTemperature)
            return warning;
    }
    // Zero is taken as no normalised value, so it is not held against the threshold.
    if (current <= 0)
        return ok;
    if (id == 231 && current < 20)
        return warning;
    if (threshold > 0 && current <= threshold)
        return QStringLiteral("Critical");
    // Temperature rows keep to the temperature rule: their normalised value is
    // often the temperature itself or 100 - T, so a low value is no wear sign.
    if (current <= 50 && !isTemperatureAttribute(id))
        return warning;
    return ok;
}

void parseSmartAttributes(const QByteArray& page, const SmartThresholds& thresholds, DiskInfo& disk)
{
    for (int k = 0; k < AttributeSlots; ++k) {
        const int at = slotOffset(k);
        const int id = bytes::u8(page, at);
        if (id == 0)
            continue;
        SmartAttribute row;
        row.id = id;
        row.name = smartAttributeName(id);
        row.current = bytes::u8(page, at + 3);
        row.worst = bytes::u8(page, at + 4);
        row.threshold = thresholds.value(id, 0);
        row.type = (bytes::u8(page, at + 1) & 1) ? QStringLiteral("Pre-fail") : QStringLiteral("Old age");
        row.raw = raw48(page, at + 5);
        row.status = smartAttributeStatus(id, row.raw, row.current, row.threshold);
        disk.attributes.append(row);

        switch (id) {
        case 5:
            disk.reallocatedSectors = row.raw;
            break;
        case 9:
            // Keeps the low 32 bits of the 48-bit field: 0x000100001388 gives 0x1388 = 5000 hours.
            disk.powerOnHours = qint32(quint32(row.raw));
            break;
        case 12:
            disk.powerCycles = qint32(quint32(row.raw));
            break;
        case 177:
        case 231:
            // Ids 177 and 231 can both be present; the lower value wins, so 98 and 95 give 95. A
            // negative field means nothing is known yet.
            if (row.current >= 1 && row.current <= 100)
                disk.lifeRemainingPercent = disk.lifeRemainingPercent < 0
                    ? row.current : std::min(disk.lifeRemainingPercent, row.current);
            break;
        case 190:
        case 194: {
            // The raw field is tried before current and worst. If both temperature rows give a
            // valid value, the one later in the page stays.
            auto t = temperatureFromRaw(row.raw);
            if (!t)
                t = validTemperature(row.current);
            if (!t)
                t = validTemperature(row.worst);
            if (t)
                disk.temperatureC = *t;
            break;
        }
        case 197:
            disk.pendingSectors = row.raw;
            break;
        case 198:
            disk.uncorrectableSectors = row.raw;
            break;
        case 241:
            disk.bytesWritten = row.raw * 512; // raw counts 512-byte sectors
            break;
        default:
            break;
        }
    }
}
