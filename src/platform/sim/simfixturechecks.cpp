#include "platform/sim/simfixturechecks.h"

#include <QJsonArray>
#include <QStringList>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr quint64 U8 = 0xFF, U16 = 0xFFFF, U32 = 0xFFFFFFFF, U48 = 0xFFFFFFFFFFFF, U56 = 0xFFFFFFFFFFFFFF;
constexpr quint64 I64 = quint64(std::numeric_limits<qint64>::max());
constexpr quint64 U64 = std::numeric_limits<quint64>::max();
constexpr qint64 IntMax = std::numeric_limits<int>::max();

// A number field: a path of member names, "*" for every member of an object and
// "[]" for every element of an array. Unsigned fields also take texts ("0x7B"),
// which keep 64-bit values exact; signed ones take JSON numbers only; a field that
// may name its value instead ("busType": "sata") leaves texts to its reader.
enum class Texts { Numbers, Names };
struct NumberRule {
    const char* path;
    qint64 min;
    quint64 max;
    Texts texts = Texts::Numbers;
};

const NumberRule kRules[] = {
    {"driveNumber", 0, 63},
    {"descriptor/busType", 0, U8, Texts::Names},
    {"sizeBytes", 0, U64},
    {"bridgeLun", 0, U32},
    {"alignment/logical", 0, U32},
    {"alignment/physical", 0, U32},
    {"geometryBytesPerSector", 0, U32},
    {"wmi/temperature", std::numeric_limits<int>::min(), IntMax},
    {"ata/identify/sectors", 0, U64},
    {"ata/identify/rotationRate", 0, U16},
    {"ata/identify/bufferSize", 0, U16},
    {"ata/identify/sataSupport", 0, U16},
    {"ata/identify/sataSpeed", 0, U16},
    {"ata/identify/words/*", 0, U16},
    {"ata/smart/revision", 0, U16},
    {"ata/smart/attributes/[]/id", 0, U8},
    {"ata/smart/attributes/[]/flags", 0, U16},
    {"ata/smart/attributes/[]/current", 0, U8},
    {"ata/smart/attributes/[]/worst", 0, U8},
    {"ata/smart/attributes/[]/threshold", 0, U8},
    {"ata/smart/attributes/[]/raw", 0, U48},
    {"ata/smart/shortTestMinutes", 0, U8},
    {"ata/smart/extendedTestMinutes", 0, U16},
    {"ata/smart/dataBytes/*", 0, U8},
    {"ata/smart/selfTest/polls", 0, IntMax},
    {"ata/smart/selfTest/result", 0, U8},
    {"ata/smart/selfTest/log/[]/test", 0, U8},
    {"ata/smart/selfTest/log/[]/status", 0, U8},
    {"ata/farm/fields/*", 0, U56},
    {"ata/farm/words/*", 0, U64},
    {"ata/farm/failingSectors/[]", 0, IntMax},
    {"nvme/identify/vid", 0, U16},
    {"nvme/identify/ssvid", 0, U16},
    {"nvme/identify/version", 0, U32},
    {"nvme/identify/wctemp", 0, U16},
    {"nvme/identify/cctemp", 0, U16},
    {"nvme/health/criticalWarning", 0, U8},
    {"nvme/health/temperature", 0, U16},
    {"nvme/health/availableSpare", 0, U8},
    {"nvme/health/spareThreshold", 0, U8},
    {"nvme/health/percentageUsed", 0, U8},
    {"nvme/health/dataUnitsRead", 0, U64},
    {"nvme/health/dataUnitsWritten", 0, U64},
    {"nvme/health/hostReadCommands", 0, U64},
    {"nvme/health/hostWriteCommands", 0, U64},
    {"nvme/health/controllerBusyMinutes", 0, U64},
    {"nvme/health/powerCycles", 0, U64},
    {"nvme/health/powerOnHours", 0, U64},
    {"nvme/health/unsafeShutdowns", 0, U64},
    {"nvme/health/mediaErrors", 0, U64},
    {"nvme/health/errorLogEntries", 0, U64},
    {"nvme/health/warningTemperatureMinutes", 0, U32},
    {"nvme/health/criticalTemperatureMinutes", 0, U32},
    {"nvme/health/sensors/[]", 0, U16},
    {"nvme/selfTest/polls", 0, IntMax},
    {"nvme/selfTest/result", 0, U8},
    {"nvme/selfTest/log/[]/test", 0, U8},
    {"nvme/selfTest/log/[]/status", 0, U8},
    {"temperatureProperty", -32768, 32767},
    {"temperatureProperty/warning", -32768, 32767},
    {"temperatureProperty/critical", -32768, 32767},
    {"temperatureProperty/sensors/[]", -32768, 32767},
    {"sectors/errorMs", 0, I64},
    {"sectors/timeoutMs", 0, I64},
    {"sectors/unreadable/[]/first", 0, U64},
    {"sectors/unreadable/[]/count", 0, U64},
    {"sectors/slow/[]/first", 0, U64},
    {"sectors/slow/[]/count", 0, U64},
    {"sectors/slow/[]/ms", 0, I64},
    {"sectors/stopsAnsweringAt", 0, U64},
    {"layout/partitions/[]/offset", 0, U64},
    {"layout/partitions/[]/length", 0, U64},
    {"layout/partitions/[]/number", 0, IntMax},
    {"volumes/[]/totalBytes", 0, U64},
    {"volumes/[]/freeBytes", 0, U64},
    {"volumes/[]/lengthBytes", 0, U64},
    {"volumes/[]/partition", 0, IntMax},
    {"volumes/[]/extents/[]/disk", 0, IntMax}, // may name a drive the machine does not have
    {"volumes/[]/extents/[]/offset", 0, U64},
    {"volumes/[]/extents/[]/length", 0, U64},
};

QString numberText(double d)
{
    return std::fabs(d) < 1e21 ? QString::number(d, 'f', 0) : QString::number(d, 'g', 17);
}

QString rangeText(const NumberRule& rule)
{
    return QStringLiteral("%1..%2").arg(rule.min).arg(rule.max);
}

// The problem with one value, or the empty text when it fits the rule.
QString problemOf(const QJsonValue& value, const NumberRule& rule)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // 2^64 as a double: the first value past the unsigned 64-bit range.
        constexpr double Two64 = 18446744073709551616.0;
        if (!std::isfinite(d) || d != std::floor(d))
            return QStringLiteral("%1 is not a whole number").arg(d);
        if (d < double(rule.min) || d >= Two64 || (rule.max < U64 && d > double(rule.max)))
            return QStringLiteral("%1 is out of range %2").arg(numberText(d), rangeText(rule));
        return {};
    }
    if (value.isString() && rule.texts == Texts::Names)
        return {};
    if (value.isString() && rule.min >= 0) {
        bool ok = false;
        const quint64 number = value.toString().toULongLong(&ok, 0);
        if (!ok)
            return QStringLiteral("\"%1\" is not a number from %2").arg(value.toString(), rangeText(rule));
        if (number > rule.max)
            return QStringLiteral("\"%1\" is out of range %2").arg(value.toString(), rangeText(rule));
        return {};
    }
    return QStringLiteral("not a number from %1").arg(rangeText(rule));
}

// Walks the path from `at` and checks every value it reaches; false with the
// first problem, prefixed by the concrete path.
bool checkPath(const QJsonValue& at, const QStringList& steps, int step, const QString& where, const NumberRule& rule,
               QString* error)
{
    if (step == steps.size()) {
        if (at.isUndefined() || at.isNull())
            return true; // absent: the reader's default applies
        const QString problem = problemOf(at, rule);
        if (problem.isEmpty())
            return true;
        if (error)
            *error = QStringLiteral("%1: %2").arg(where, problem);
        return false;
    }
    const QString& name = steps.at(step);
    const auto child = [&](const QString& key) { return where.isEmpty() ? key : where + QLatin1Char('/') + key; };
    if (name == QLatin1String("[]")) {
        const QJsonArray array = at.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!checkPath(array.at(i), steps, step + 1, child(QString::number(i)), rule, error))
                return false;
        }
        return true;
    }
    if (!at.isObject())
        return true; // a section that is not there (or not an object) holds no numbers
    const QJsonObject object = at.toObject();
    if (name == QLatin1String("*")) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!checkPath(it.value(), steps, step + 1, child(it.key()), rule, error))
                return false;
        }
        return true;
    }
    return checkPath(object.value(name), steps, step + 1, child(name), rule, error);
}

} // namespace

bool checkSimFixtureNumbers(const QJsonObject& document, QString* error)
{
    for (const NumberRule& rule : kRules) {
        const QStringList steps = QString::fromLatin1(rule.path).split(QLatin1Char('/'));
        // Members that are texts by design ("busType": "sata", "temperatureProperty"
        // as an object) are not numbers to check.
        const QJsonValue top = document.value(steps.first());
        if (steps.size() == 1 && top.isObject())
            continue;
        if (!checkPath(QJsonValue(document), steps, 0, QString(), rule, error))
            return false;
    }
    return true;
}

} // namespace platform
