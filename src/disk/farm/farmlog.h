#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// The Field Accessible Reliability Metrics log (FARM) of Seagate hard disks,
// general-purpose log A6h: a fixed selection of 31 fields from its first six
// pages. Every numeric member is the 56-bit value of its field; fields that
// were not read keep their defaults (0, or -1 where marked).
struct FarmLog {
    bool readOk = false;  // a FARM signature was recognised and the fields decoded
    QString error;        // why readOk is false
    qint64 logSignature = 0;
    qint64 majorRev = 0;
    qint64 minorRev = 0;
    qint64 pagesSupported = 0;
    qint64 logSizeBytes = 0;
    qint64 pageSizeBytes = 0;
    qint64 deviceCapacitySectors = 0;
    qint64 powerOnHours = 0;
    qint64 powerCycleCount = 0;
    qint64 totalReadCommands = 0;
    qint64 totalWriteCommands = 0;
    qint64 logicalSectorsRead = 0;
    qint64 logicalSectorsWritten = 0;
    qint64 totalReallocations = 0;
    qint64 totalUnrecoverableReadErrors = 0;
    qint64 totalInterfaceCrcErrors = 0;
    qint64 currentTempCelsius = -1;
    qint64 highestTempCelsius = -1;
    qint64 overTempMinutes = -1;
    qint64 headLoadEvents = 0;
    qint64 hardwareResetCount = 0;
    qint64 uncorrectableErrors = 0;
    qint64 attrErrorRateRaw = 0;
    qint64 attrErrorRateNormal = -1;
    qint64 attrErrorRateWorst = -1;
    qint64 attrSeekErrorRateRaw = 0;
    qint64 attrSeekErrorRateNormal = -1;
    qint64 attrSeekErrorRateWorst = -1;
    qint64 highPriorityUnloadEvents = 0;
    qint64 heliumPressureTrip = -1;
    qint64 lbasCorrectedByParitySector = -1;
};

// A Seagate drive by its model ("SEAGATE" in it or "ST" at its start) or its controller vendor.
bool isSeagateDrive(const DiskInfo& disk);

// Reads pages 0 to 5 from the drive (ATA only) and decodes them.
FarmLog readFarmLog(const DiskInfo& disk);

// Decodes the contents of a raw dump file (192 log sectors, 98304 bytes).
FarmLog decodeFarmDump(const QByteArray& fileData, QString* error);

// The report lines (untranslated) and the JSON document (indented, keys sorted).
QStringList farmLogReportLines(const FarmLog& log);
QString farmLogToJson(const FarmLog& log);

// Writes log sectors 0 to 191 to path. The target is replaced only once all
// 192 sectors were read and written; on failure it is left as it was.
bool dumpFarmLog(const DiskInfo& disk, const QString& path, QString* error);

// The pieces below, for tests and the functions above.
namespace farm {

constexpr quint64 Signature = 0x4641524D4552; // "FARMER" read as a little-endian number
constexpr int LogAddress = 0xA6;
constexpr int SectorSize = 512;
constexpr int SectorsPerPage = 32;
constexpr int PageBytes = SectorsPerPage * SectorSize;   // 16384
constexpr int DumpSectors = 192;
constexpr int DumpBytes = DumpSectors * SectorSize;      // 98304
constexpr int ReliabilityPageBytes = 8880;               // sectors 160 to 177

using Pages = std::array<QByteArray, 6>;

// The low 56 bits of the 8-byte word at offset when both flag bits (63, 62)
// are set; 0 when they are not or when the page is too short.
qint64 farmFieldValue(const QByteArray& page, int offset);
FarmLog decodeFarmPages(const Pages& pages, QString* error);
void decodeFarmReliabilityPage(const QByteArray& page, FarmLog& log);

// The 560-byte ATA pass-through request of READ LOG EXT for one log sector.
QByteArray readLogSectorRequest(int sector);

} // namespace farm
