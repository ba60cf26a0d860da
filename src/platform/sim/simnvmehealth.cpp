/*
 * Builds the Identify Controller and health log pages from the fixture's JSON and answers the two
 * commands with them. Pages start out zeroed, so bytes that are not written read as zero. They are
 * built anew for each command and nothing is kept between calls. The handlers check the transfer
 * first and then fit the page to the caller's buffer.
 */
#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simdrive.h"
#include "platform/sim/simnvmecommands.h"

#include <QJsonArray>

namespace platform::simnvme {

namespace {

constexpr int IdentifySize = 4096;
constexpr int HealthLogSize = 512;
using simata::fixtureNumber;

// Pads with spaces or cuts to exactly the field's length: "ABC" in a field of 8 gets five spaces.
// Any other length would make replace() change the size of the page and shift the fields behind
// it.
void putText(QByteArray& data, int offset, int length, const QString& text)
{
    data.replace(offset, length, text.toLatin1().leftJustified(length, ' ', true));
}

// "00-25-38" as written by the IEEE; the controller stores it least significant byte first.
void putOui(QByteArray& data, const QString& oui)
{
    const QStringList parts = oui.split(QLatin1Char('-'));
    // Text without exactly three parts leaves the field zero.
    if (parts.size() != 3)
        return;
    // The parts are taken from the end: byte 73 gets 38h, byte 74 gets 25h and byte 75 gets 00h.
    for (int i = 0; i < 3; ++i)
        bytes::put8(data, 73 + i, quint8(parts.at(2 - i).toUInt(nullptr, 16)));
}

} // namespace

QByteArray identifyControllerData(const QJsonObject& nvme)
{
    const QJsonObject id = nvme.value(QLatin1String("identify")).toObject();
    QByteArray data(IdentifySize, '\0');
    bytes::put16(data, 0, quint16(fixtureNumber(id, "vid")));
    // Without its own value the subsystem vendor is the same as the vendor.
    bytes::put16(data, 2, quint16(fixtureNumber(id, "ssvid", fixtureNumber(id, "vid"))));
    putText(data, 4, 20, id.value(QLatin1String("serial")).toString());
    putText(data, 24, 40, id.value(QLatin1String("model")).toString());
    putText(data, 64, 8, id.value(QLatin1String("firmware")).toString());
    bytes::put8(data, 72, 2); // recommended arbitration burst
    putOui(data, id.value(QLatin1String("oui")).toString());
    // The default reads as version 1.4.0: major number in the upper word, minor number in the byte
    // below it.
    bytes::put32(data, 80, quint32(fixtureNumber(id, "version", 0x00010400)));
    bytes::put16(data, 256, 0x0017); // OACS: security, format, firmware, self-test
    bytes::put8(data, 261, 0x02);    // LPA: extended data for Get Log Page
    // NVMe counts these thresholds in kelvins and the numbers go in unconverted, so a fixture
    // writes 358 for 85 °C.
    bytes::put16(data, 266, quint16(fixtureNumber(id, "wctemp")));
    bytes::put16(data, 268, quint16(fixtureNumber(id, "cctemp")));
    bytes::put32(data, 516, 1);      // number of namespaces
    return data;
}

QByteArray healthLogPage(const QJsonObject& nvme)
{
    const QJsonObject h = nvme.value(QLatin1String("health")).toObject();
    QByteArray page(HealthLogSize, '\0');
    bytes::put8(page, 0, quint8(fixtureNumber(h, "criticalWarning")));
    bytes::put16(page, 1, quint16(fixtureNumber(h, "temperature")));
    // The defaults describe a healthy drive; a spare of 0 would lie below the threshold.
    bytes::put8(page, 3, quint8(fixtureNumber(h, "availableSpare", 100)));
    bytes::put8(page, 4, quint8(fixtureNumber(h, "spareThreshold", 10)));
    bytes::put8(page, 5, quint8(fixtureNumber(h, "percentageUsed")));
    // Each counter is 16 bytes wide on the page. Only the low 8 are written, and the upper 8 stay
    // zero.
    const QPair<int, const char*> counters[] = {
        {32, "dataUnitsRead"},   {48, "dataUnitsWritten"}, {64, "hostReadCommands"},
        {80, "hostWriteCommands"}, {96, "controllerBusyMinutes"}, {112, "powerCycles"},
        {128, "powerOnHours"},   {144, "unsafeShutdowns"}, {160, "mediaErrors"},
        {176, "errorLogEntries"},
    };
    for (const auto& counter : counters)
        bytes::put64(page, counter.first, fixtureNumber(h, counter.second));
    bytes::put32(page, 192, quint32(fixtureNumber(h, "warningTemperatureMinutes")));
    bytes::put32(page, 196, quint32(fixtureNumber(h, "criticalTemperatureMinutes")));
    const QJsonArray sensors = h.value(QLatin1String("sensors")).toArray();
    // The page has room for eight sensors, at bytes 200 to 215; further array entries are ignored.
    for (int i = 0; i < qMin<int>(sensors.size(), 8); ++i)
        bytes::put16(page, 200 + 2 * i, quint16(sensors.at(i).toInt()));
    return page;
}

bool identifyController(SimDrive& drive, NvmeAdminCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::In, IdentifySize, error))
        return false;
    // The buffer holds at least 4096 bytes here, so this only pads and never cuts.
    command.data = identifyControllerData(drive.nvmeSection()).leftJustified(int(command.data.size()), '\0');
    return complete(command);
}

// The health log is kept for the whole controller: only the "all namespaces"
// ids (0 and FFFFFFFFh) are accepted.
bool healthLog(SimDrive& drive, NvmeAdminCommand& command, quint32* error)
{
    // Part of the page may be read, from 4 bytes up, but the length in the command must equal the
    // buffer's size. The error is set here too, because expectTransfer leaves it alone when only
    // the lengths differ.
    if (!expectTransfer(command, DataDirection::In, 4, error) || requestedLogLength(command) != command.data.size()) {
        if (error)
            *error = error::InvalidParameter;
        return false;
    }
    if (command.nsid != 0 && command.nsid != nvmeadmin::AllNamespaces)
        return fail(command, nvmeadmin::InvalidField);
    const QByteArray page = healthLogPage(drive.nvmeSection());
    // leftJustified does not shorten, so left() has to cut the page for small buffers first.
    command.data = page.left(int(command.data.size())).leftJustified(int(command.data.size()), '\0');
    return complete(command);
}

} // namespace platform::simnvme
