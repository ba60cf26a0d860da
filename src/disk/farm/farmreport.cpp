/*
 * Renders one decoded FarmLog in two forms: indented text lines for a report, and a JSON document.
 * Both work only from the record they are given and share the small formatters in the anonymous
 * namespace. The text form leaves out counters that hold nothing, while the JSON form writes its
 * fields whatever they hold, apart from an empty error. Two conventions for "no value" run through
 * the record: 0 for plain counters, and a negative number where 0 is a real reading.
 */
#include "disk/farm/farmlog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString number(qint64 value) { return QString::number(value); }
// The cast makes a negative value print as its 64-bit two's complement pattern, so -1 gives
// "ffffffffffffffff". The result carries no "0x": attributeLine adds it, the JSON goes without.
QString hex(qint64 value) { return QString::number(quint64(value), 16); }
// 0 is a real reading here and prints as "0"; only negative values count as unknown.
QString orNotAvailable(qint64 value) { return value < 0 ? QStringLiteral("N/A") : number(value); }

// "raw 0x… · norm … · worst …" of one SMART attribute kept in the reliability page.
QString attributeLine(const char* label, qint64 raw, qint64 normal, qint64 worst)
{
    // The four-argument arg fills all places in one pass, so inserted text is not searched for
    // further place markers. Raw 255, norm 100 and worst -1 give "raw 0xff · norm 100 · worst
    // N/A".
    return QStringLiteral("  %1: raw 0x%2 · norm %3 · worst %4")
        .arg(QLatin1String(label), hex(raw), orNotAvailable(normal), orNotAvailable(worst));
}

} // namespace

// A failed read gives its error as the only line, or an empty list when no error text is set, so
// callers must cope with no lines. After a good read the heading and the revision line are
// unconditional; each later line depends on its own values.
QStringList farmLogReportLines(const FarmLog& log)
{
    if (!log.readOk)
        return log.error.isEmpty() ? QStringList() : QStringList{log.error};
    QStringList lines;
    lines << QStringLiteral("FARM log 0xA6 (partial decode, smartmontools layout):");
    lines << QStringLiteral("  Log revision: %1.%2 · pages: %3 · size: %4 bytes · page: %5 bytes")
                 .arg(number(log.majorRev), number(log.minorRev), number(log.pagesSupported),
                      number(log.logSizeBytes), number(log.pageSizeBytes));
    if (log.deviceCapacitySectors != 0)
        lines << QStringLiteral("  Device capacity (48-bit sectors): %1").arg(log.deviceCapacitySectors);
    if (log.powerOnHours != 0)
        lines << QStringLiteral("  Power-on hours (FARM): %1").arg(log.powerOnHours);
    if (log.powerCycleCount != 0)
        lines << QStringLiteral("  Power cycle count: %1").arg(log.powerCycleCount);
    // One non-zero side is enough to print the pair, so 0 reads beside 500 writes shows as "0 /
    // 500". The sector pair and the error triple below follow the same rule.
    if (log.totalReadCommands != 0 || log.totalWriteCommands != 0)
        lines << QStringLiteral("  Total read / write commands: %1 / %2")
                     .arg(number(log.totalReadCommands), number(log.totalWriteCommands));
    if (log.logicalSectorsRead != 0 || log.logicalSectorsWritten != 0)
        lines << QStringLiteral("  Logical sectors read / written: %1 / %2")
                     .arg(number(log.logicalSectorsRead), number(log.logicalSectorsWritten));
    if (log.totalReallocations != 0 || log.totalUnrecoverableReadErrors != 0 || log.totalInterfaceCrcErrors != 0)
        lines << QStringLiteral("  Reallocations: %1 · unrecoverable read errors: %2 · interface CRC: %3")
                     .arg(number(log.totalReallocations), number(log.totalUnrecoverableReadErrors),
                          number(log.totalInterfaceCrcErrors));
    // 0 °C is a valid temperature, so the test looks for negative values instead of zero. Current
    // 31 and highest -1 print "current 31 °C · max N/A °C".
    if (log.currentTempCelsius >= 0 || log.highestTempCelsius >= 0)
        lines << QStringLiteral("  Temperature (FARM env page): current %1 °C · max %2 °C")
                     .arg(orNotAvailable(log.currentTempCelsius), orNotAvailable(log.highestTempCelsius));
    // Greater than zero rather than unequal to zero, so a negative value is not printed as
    // minutes.
    if (log.overTempMinutes > 0)
        lines << QStringLiteral("  Time over spec temperature: %1 min").arg(log.overTempMinutes);
    if (log.headLoadEvents != 0)
        lines << QStringLiteral("  Head load events: %1").arg(log.headLoadEvents);
    if (log.hardwareResetCount != 0)
        lines << QStringLiteral("  Hardware reset count: %1").arg(log.hardwareResetCount);
    if (log.uncorrectableErrors != 0)
        lines << QStringLiteral("  Uncorrectable errors (SMART 187 class): %1").arg(log.uncorrectableErrors);

    // The section heading appears only when one of these values is present. The helium and parity
    // values count from 0 up, because 0 is an answer there: not tripped, or no LBAs corrected.
    if (log.attrErrorRateRaw != 0 || log.attrSeekErrorRateRaw != 0 || log.highPriorityUnloadEvents != 0
        || log.heliumPressureTrip >= 0 || log.lbasCorrectedByParitySector >= 0) {
        lines << QStringLiteral("  --- Reliability page (partial) ---");
        // Within the section a raw value of 0 still prints when the normalised value is known, as
        // in "raw 0x0 · norm 100".
        if (log.attrErrorRateRaw != 0 || log.attrErrorRateNormal >= 0)
            lines << attributeLine("Error rate (SMART 1)", log.attrErrorRateRaw, log.attrErrorRateNormal,
                                   log.attrErrorRateWorst);
        if (log.attrSeekErrorRateRaw != 0 || log.attrSeekErrorRateNormal >= 0)
            lines << attributeLine("Seek error rate (SMART 7)", log.attrSeekErrorRateRaw,
                                   log.attrSeekErrorRateNormal, log.attrSeekErrorRateWorst);
        if (log.highPriorityUnloadEvents != 0)
            lines << QStringLiteral("  High priority unload events: %1").arg(log.highPriorityUnloadEvents);
        // Three states: negative prints nothing, 0 prints "no", and any other value prints "yes".
        if (log.heliumPressureTrip >= 0)
            lines << QStringLiteral("  Helium pressure threshold tripped: %1")
                         .arg(log.heliumPressureTrip != 0 ? QStringLiteral("yes") : QStringLiteral("no"));
        if (log.lbasCorrectedByParitySector >= 0)
            lines << QStringLiteral("  LBAs corrected by parity sector: %1").arg(log.lbasCorrectedByParitySector);
    }
    return lines;
}

// Copies the record even when the read failed, so a consumer has to look at readOk before using
// the numbers. QJsonObject sorts its keys itself, so the order of the insert calls does not show
// in the output.
QString farmLogToJson(const FarmLog& log)
{
    QJsonObject o;
    o.insert(QStringLiteral("readOk"), log.readOk);
    if (!log.error.isEmpty())
        o.insert(QStringLiteral("error"), log.error);
    o.insert(QStringLiteral("logSignature"), hex(log.logSignature));
    // The names in this table are the JSON keys, so renaming one changes the output format. Each
    // value becomes a qint64, which lets one loop insert them all.
    const std::pair<const char*, qint64> integers[] = {
        {"majorRev", log.majorRev},
        {"minorRev", log.minorRev},
        {"pagesSupported", log.pagesSupported},
        {"logSizeBytes", log.logSizeBytes},
        {"pageSizeBytes", log.pageSizeBytes},
        {"deviceCapacitySectors", log.deviceCapacitySectors},
        {"powerOnHours", log.powerOnHours},
        {"powerCycleCount", log.powerCycleCount},
        {"totalReadCommands", log.totalReadCommands},
        {"totalWriteCommands", log.totalWriteCommands},
        {"logicalSectorsRead", log.logicalSectorsRead},
        {"logicalSectorsWritten", log.logicalSectorsWritten},
        {"totalReallocations", log.totalReallocations},
        {"totalUnrecoverableReadErrors", log.totalUnrecoverableReadErrors},
        {"totalInterfaceCrcErrors", log.totalInterfaceCrcErrors},
        {"uncorrectableErrors", log.uncorrectableErrors},
        {"currentTempCelsius", log.currentTempCelsius},
        {"highestTempCelsius", log.highestTempCelsius},
        {"overTempMinutes", log.overTempMinutes},
        {"headLoadEvents", log.headLoadEvents},
        {"hardwareResetCount", log.hardwareResetCount},
    };
    for (const auto& [key, value] : integers)
        o.insert(QLatin1String(key), value);

    QJsonObject reliability;
    // Raw attributes go out as hex strings, since many JSON readers hold numbers as doubles, which
    // are exact only up to 2^53. The normal and worst values stay plain numbers.
    reliability.insert(QStringLiteral("attrErrorRateRaw"), hex(log.attrErrorRateRaw));
    reliability.insert(QStringLiteral("attrErrorRateNormal"), log.attrErrorRateNormal);
    reliability.insert(QStringLiteral("attrErrorRateWorst"), log.attrErrorRateWorst);
    reliability.insert(QStringLiteral("attrSeekErrorRateRaw"), hex(log.attrSeekErrorRateRaw));
    reliability.insert(QStringLiteral("attrSeekErrorRateNormal"), log.attrSeekErrorRateNormal);
    reliability.insert(QStringLiteral("attrSeekErrorRateWorst"), log.attrSeekErrorRateWorst);
    reliability.insert(QStringLiteral("highPriorityUnloadEvents"), log.highPriorityUnloadEvents);
    // Kept as the stored number instead of the text form's "yes" or "no", so a negative unknown
    // stays distinct from 0.
    reliability.insert(QStringLiteral("heliumPressureTrip"), log.heliumPressureTrip);
    reliability.insert(QStringLiteral("lbasCorrectedByParitySector"), log.lbasCorrectedByParitySector);
    o.insert(QStringLiteral("reliabilityPage"), reliability);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}
