/*
 * Decodes FARM pages that are already in memory into a FarmLog, whether they came from a drive or
 * from a dump file. A dump is first cut into the same six page buffers a drive read produces, so
 * both sources share one decoder. That decoder demands a header page with the right signature; the
 * later pages are optional, and one that is missing leaves its fields at their defaults. Tables of
 * offsets and member pointers drive the decoding, so a field is added by adding a row.
 */
#include "disk/farm/farmlog.h"

#include "platform/bytes.h"

namespace farm {

namespace {

constexpr quint64 FlagBits = 0xC0;
constexpr quint64 ValueMask = 0x00FFFFFFFFFFFFFFULL;
constexpr int HeaderPageBytes = 512;

struct FieldAt {
    int page;
    int offset;
    // A pointer to member lets one loop store into whichever field the row names.
    qint64 FarmLog::*member;
};

// Pages 0 to 4: where each field of the record lives.
const FieldAt kFields[] = {
    {0, 8, &FarmLog::majorRev},
    {0, 16, &FarmLog::minorRev},
    {0, 24, &FarmLog::pagesSupported},
    {0, 32, &FarmLog::logSizeBytes},
    {0, 40, &FarmLog::pageSizeBytes},
    {1, 56, &FarmLog::deviceCapacitySectors},
    {1, 88, &FarmLog::powerOnHours},
    {1, 112, &FarmLog::headLoadEvents},
    {1, 120, &FarmLog::powerCycleCount},
    {1, 128, &FarmLog::hardwareResetCount},
    {2, 24, &FarmLog::totalReadCommands},
    {2, 32, &FarmLog::totalWriteCommands},
    {2, 56, &FarmLog::logicalSectorsWritten},
    {2, 64, &FarmLog::logicalSectorsRead},
    {3, 24, &FarmLog::totalUnrecoverableReadErrors},
    {3, 40, &FarmLog::totalReallocations},
    {3, 72, &FarmLog::totalInterfaceCrcErrors},
    {3, 96, &FarmLog::uncorrectableErrors},
    {4, 16, &FarmLog::currentTempCelsius},
    {4, 24, &FarmLog::highestTempCelsius},
    {4, 80, &FarmLog::overTempMinutes},
};

// Page 5 (reliability): the fields and the page length each needs.
struct ReliabilityField {
    int offset;
    // A shorter page leaves the member at its default instead of storing 0. The helium field, for
    // example, ends at 5576 + 8 = 5584, and below that length it stays -1.
    int neededBytes;
    qint64 FarmLog::*member;
};
const ReliabilityField kReliability[] = {
    {1472, 1480, &FarmLog::attrErrorRateRaw},
    {1480, 1480, &FarmLog::attrErrorRateNormal},
    {1488, 1480, &FarmLog::attrErrorRateWorst},
    {1496, 1480, &FarmLog::attrSeekErrorRateRaw},
    {1504, 1480, &FarmLog::attrSeekErrorRateNormal},
    {1512, 1480, &FarmLog::attrSeekErrorRateWorst},
    {1520, 1480, &FarmLog::highPriorityUnloadEvents},
    {5576, 5584, &FarmLog::heliumPressureTrip},
    {8872, 8880, &FarmLog::lbasCorrectedByParitySector},
};

// The text goes into the record as well, so callers that pass no error pointer can still read the
// reason.
void setError(FarmLog& log, QString* error, const QString& text)
{
    log.error = text;
    if (error)
        *error = text;
}

} // namespace

qint64 farmFieldValue(const QByteArray& page, int offset)
{
    if (offset < 0 || page.size() < offset + 8)
        return 0;
    const quint64 word = bytes::u64(page, offset);
    // The top byte carries the flags: 0xC000000000000023 yields 35, while 0x8000000000000023 lacks
    // bit 62 and yields 0.
    if (((word >> 56) & FlagBits) != FlagBits)
        return 0;
    return qint64(word & ValueMask);
}

void decodeFarmReliabilityPage(const QByteArray& page, FarmLog& log)
{
    if (page.size() < 1480)
        return;
    for (const ReliabilityField& f : kReliability)
        if (page.size() >= f.neededBytes)
            log.*f.member = farmFieldValue(page, f.offset);
}

FarmLog decodeFarmPages(const Pages& pages, QString* error)
{
    FarmLog log;
    if (pages[0].size() < HeaderPageBytes) {
        setError(log, error, QStringLiteral("FARM header page too small."));
        return log;
    }
    log.logSignature = farmFieldValue(pages[0], 0);
    // The signature is read like any other field, so a word without its flag bits yields 0 and is
    // rejected here.
    if (quint64(log.logSignature) != Signature) {
        setError(log, error, QStringLiteral("Not a FARM log (signature mismatch)."));
        return log;
    }
    // The length test keeps the defaults of an unread page; without it farmFieldValue would return
    // 0 and turn a temperature of -1 into a plausible reading.
    for (const FieldAt& f : kFields)
        if (pages[size_t(f.page)].size() >= HeaderPageBytes)
            log.*f.member = farmFieldValue(pages[size_t(f.page)], f.offset);
    if (!pages[5].isEmpty())
        decodeFarmReliabilityPage(pages[5], log);
    log.readOk = true;
    return log;
}

} // namespace farm

FarmLog decodeFarmDump(const QByteArray& fileData, QString* error)
{
    using namespace farm;
    // Only the header page is indispensable, so a truncated dump of at least 16384 bytes is still
    // decoded as far as it reaches.
    if (fileData.size() < PageBytes) {
        FarmLog log;
        log.error = QStringLiteral("FARM file too small (expected %1 bytes).").arg(DumpBytes);
        if (error)
            *error = log.error;
        return log;
    }
    Pages pages;
    // Pages start 16384 bytes apart, but just the first 512 bytes of pages 0 to 4 hold decoded
    // fields. Page 4, for instance, is taken from byte 65536.
    for (int p = 0; p < 5; ++p)
        if (fileData.size() >= p * PageBytes + HeaderPageBytes)
            pages[size_t(p)] = fileData.mid(p * PageBytes, HeaderPageBytes);
    // The reliability page is taken whole or not at all: it starts at byte 81920, so the file must
    // reach byte 90800.
    if (fileData.size() >= 5 * PageBytes + ReliabilityPageBytes)
        pages[5] = fileData.mid(5 * PageBytes, ReliabilityPageBytes);
    return decodeFarmPages(pages, error);
}
