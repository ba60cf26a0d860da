#include "platform/bytes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simdrive.h"
#include "platform/storage/controlcodes.h"

#include <QJsonArray>

namespace platform::simata {

namespace {

constexpr quint8 FarmLogAddress = 0xA6;
constexpr int FarmLogSectors = 192;
constexpr int FarmPageBytes = 32 * ata::SectorSize;
constexpr quint64 FieldFlags = 0xC000000000000000ULL; // both "supported" and "valid" bits
constexpr quint64 FieldValueMask = 0x00FFFFFFFFFFFFFFULL;

// "page:offset" of a fixture key as a byte position in the log.
std::optional<int> logPosition(const QString& key)
{
    const QStringList parts = key.split(QLatin1Char(':'));
    bool pageOk = false, offsetOk = false;
    const int page = parts.value(0).toInt(&pageOk);
    const int offset = parts.value(1).toInt(&offsetOk);
    if (parts.size() != 2 || !pageOk || !offsetOk || page < 0 || offset < 0 || offset + 8 > FarmPageBytes)
        return std::nullopt;
    const int at = page * FarmPageBytes + offset;
    return at + 8 <= FarmLogSectors * ata::SectorSize ? std::optional<int>(at) : std::nullopt;
}

// The FARM log of a fixture's "ata.farm": "fields" are values written with
// both flag bits set, "words" raw 64-bit words as stored.
QByteArray farmLog(const QJsonObject& farm)
{
    QByteArray log(FarmLogSectors * ata::SectorSize, '\0');
    const QJsonObject fields = farm.value(QLatin1String("fields")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (const auto at = logPosition(it.key()))
            bytes::put64(log, *at, (simJsonU64(it.value()).value_or(0) & FieldValueMask) | FieldFlags);
    const QJsonObject words = farm.value(QLatin1String("words")).toObject();
    for (auto it = words.begin(); it != words.end(); ++it)
        if (const auto at = logPosition(it.key()))
            bytes::put64(log, *at, simJsonU64(it.value()).value_or(0));
    return log;
}

} // namespace

// READ LOG EXT (2Fh), a 48-bit command: log address in LBA(7:0), first log
// sector in LBA(15:8) and LBA(39:32), sector count in both count bytes. The
// drive keeps a FARM log (address A6h) when its fixture has "ata.farm";
// every other log, a read past its end and the fixture's "failingSectors"
// abort.
bool readLogExt(SimDrive& drive, AtaCommand& command, quint32* error)
{
    const AtaTaskFile previous = command.previous.value_or(AtaTaskFile{});
    const int count = command.current.sectorCount | (previous.sectorCount << 8);
    if (count == 0 || !expectTransfer(command, DataDirection::In, count * ata::SectorSize, error))
        return count == 0 ? abortAta(command) : false;
    const QJsonValue farm = drive.ataSection().value(QLatin1String("farm"));
    const int first = command.current.lbaMid | (previous.lbaMid << 8);
    if (!farm.isObject() || command.current.lbaLow != FarmLogAddress || first + count > FarmLogSectors)
        return abortAta(command);
    for (const QJsonValue& v : farm.toObject().value(QLatin1String("failingSectors")).toArray())
        if (v.toInt(-1) >= first && v.toInt(-1) < first + count)
            return abortAta(command);
    command.data = farmLog(farm.toObject()).mid(first * ata::SectorSize, count * ata::SectorSize);
    return completeAta(command);
}

} // namespace platform::simata
