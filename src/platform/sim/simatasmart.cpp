#include "platform/bytes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simdrive.h"
#include "platform/storage/controlcodes.h"

#include <QJsonArray>

namespace platform::simata {

namespace {

constexpr int AttributeSlots = 30;
constexpr int AttributeSize = 12;
constexpr int FirstAttribute = 2;

QJsonObject smartOf(SimDrive& drive) { return drive.ataSection().value(QLatin1String("smart")).toObject(); }

// "Pre-fail" attributes at or below their threshold make RETURN STATUS report
// a threshold exceeded, unless the fixture decides with "thresholdExceeded".
bool thresholdExceeded(const QJsonObject& smart)
{
    if (smart.contains(QLatin1String("thresholdExceeded")))
        return smart.value(QLatin1String("thresholdExceeded")).toBool();
    for (const QJsonValue& v : smart.value(QLatin1String("attributes")).toArray()) {
        const QJsonObject a = v.toObject();
        const quint64 threshold = fixtureNumber(a, "threshold");
        if ((fixtureNumber(a, "flags") & 1) && threshold > 0 && fixtureNumber(a, "current") <= threshold)
            return true;
    }
    return false;
}

void overrideBytes(QByteArray& page, const QJsonObject& overrides)
{
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        bool ok = false;
        const int offset = it.key().toInt(&ok);
        if (ok && offset >= 0 && offset < ata::SectorSize - 1)
            page[offset] = char(quint8(simJsonU64(it.value()).value_or(0)));
    }
}

bool readThresholdPage(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::In, ata::SectorSize, error))
        return false;
    if (!smartAvailable(drive, command, true))
        return abortAta(command);
    command.data = smartThresholdPage(smartOf(drive));
    return completeAta(command);
}


// A page with the revision and one 12-byte slot per attribute row, each
// filled by fillSlot(page, slot offset, row).
template <typename FillSlot>
QByteArray attributePage(const QJsonObject& smart, FillSlot fillSlot)
{
    QByteArray page(ata::SectorSize, '\0');
    bytes::put16(page, 0, quint16(fixtureNumber(smart, "revision", 0x10)));
    const QJsonArray attributes = smart.value(QLatin1String("attributes")).toArray();
    for (int k = 0; k < qMin<int>(attributes.size(), AttributeSlots); ++k)
        fillSlot(page, FirstAttribute + AttributeSize * k, attributes.at(k).toObject());
    return page;
}

} // namespace

// Every SMART command carries the 4Fh/C2h signature; a drive without the
// feature set, or with it switched off, refuses the command.
bool smartAvailable(SimDrive& drive, const AtaCommand& command, bool needsEnabled)
{
    const QJsonObject smart = smartOf(drive);
    if (smart.isEmpty() || !smart.value(QLatin1String("supported")).toBool(true))
        return false;
    if (command.current.lbaMid != ata::SmartLbaMid || command.current.lbaHigh != ata::SmartLbaHigh)
        return false;
    return !needsEnabled || drive.state().smartEnabled;
}

// SMART READ DATA: revision, 30 attribute slots of 12 bytes, then the
// off-line and self-test fields (overridable by offset through "dataBytes").
QByteArray smartDataPage(const QJsonObject& smart, std::optional<quint8> selfTestStatus)
{
    QByteArray page = attributePage(smart, [](QByteArray& p, int at, const QJsonObject& a) {
        bytes::put8(p, at, quint8(fixtureNumber(a, "id")));
        bytes::put16(p, at + 1, quint16(fixtureNumber(a, "flags")));
        bytes::put8(p, at + 3, quint8(fixtureNumber(a, "current")));
        bytes::put8(p, at + 4, quint8(fixtureNumber(a, "worst")));
        const quint64 raw = fixtureNumber(a, "raw");
        for (int b = 0; b < 6; ++b)
            bytes::put8(p, at + 5 + b, quint8(raw >> (8 * b)));
    });
    bytes::put8(page, 362, 0x82);   // off-line data collection completed, auto off-line on
    bytes::put16(page, 364, 600);   // off-line collection time in seconds
    bytes::put8(page, 367, 0x7B);   // off-line capabilities incl. self-tests
    bytes::put16(page, 368, 0x0003);
    bytes::put8(page, 370, 0x01);   // error logging supported
    bytes::put8(page, 372, quint8(fixtureNumber(smart, "shortTestMinutes", 2)));
    const quint64 extended = fixtureNumber(smart, "extendedTestMinutes", 120);
    bytes::put8(page, 373, quint8(qMin<quint64>(extended, 0xFF)));
    bytes::put16(page, 375, quint16(extended));
    overrideBytes(page, smart.value(QLatin1String("dataBytes")).toObject());
    if (selfTestStatus)
        bytes::put8(page, 363, *selfTestStatus);
    setChecksum(page);
    return page;
}

// SMART READ THRESHOLDS: the same slots holding id and threshold.
QByteArray smartThresholdPage(const QJsonObject& smart)
{
    QByteArray page = attributePage(smart, [](QByteArray& p, int at, const QJsonObject& a) {
        bytes::put8(p, at, quint8(fixtureNumber(a, "id")));
        bytes::put8(p, at + 1, quint8(fixtureNumber(a, "threshold")));
    });
    setChecksum(page);
    return page;
}

bool smartReadThresholds(SimDrive& drive, AtaCommand& command, quint32* error)
{
    return readThresholdPage(drive, command, error);
}

namespace {
// ENABLE works whatever the state; DISABLE, like every other SMART command, needs SMART on.
bool switchSmart(SimDrive& drive, AtaCommand& command, quint32* error, bool on)
{
    if (!expectTransfer(command, DataDirection::None, 0, error))
        return false;
    if (!smartAvailable(drive, command, !on))
        return abortAta(command);
    drive.state().smartEnabled = on;
    return completeAta(command);
}
} // namespace

bool smartEnable(SimDrive& drive, AtaCommand& command, quint32* error) { return switchSmart(drive, command, error, true); }

bool smartDisable(SimDrive& drive, AtaCommand& command, quint32* error) { return switchSmart(drive, command, error, false); }

bool smartReturnStatus(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::None, 0, error))
        return false;
    if (!smartAvailable(drive, command, true))
        return abortAta(command);
    completeAta(command);
    if (thresholdExceeded(smartOf(drive))) {
        command.result.lbaMid = ata::SmartExceededLbaMid;
        command.result.lbaHigh = ata::SmartExceededLbaHigh;
    }
    return true;
}

} // namespace platform::simata
