/*
 * Fetches the FARM log from an ATA drive, one 512-byte log sector per command, either to decode it
 * or to save it raw. Both entry points check the disk record, open the drive and then read through
 * the same sector function. Decoding tolerates unreadable pages after the header, whereas a dump
 * stops at the first sector that fails.
 */
#include "disk/farm/farmlog.h"

#include "disk/control/devicepath.h"
#include "disk/smart/atapassthrough.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

#include <QSaveFile>

namespace {

constexpr quint16 ReadLogFlags = platform::ataflags::DrdyRequired | platform::ataflags::DataIn;
constexpr quint32 ReadLogTimeoutSeconds = 20;
constexpr quint8 DeviceLbaMode = 0x40;
constexpr int HeaderPageBytes = 512;

// Tries read-write access first and falls back to read-only; the result is null only when both
// attempts fail.
std::unique_ptr<platform::DeviceChannel> openFarmDrive(const QString& devicePath)
{
    quint32 code = 0;
    auto device = devicepath::open(devicePath, platform::DriveAccess::ReadWrite, &code);
    if (!device)
        device = devicepath::open(devicePath, platform::DriveAccess::ReadOnly, &code);
    return device;
}

// One log sector. A drive that rejects the command (ERR in the returned
// status) has delivered nothing: that is a failed read, not a sector of zeros.
bool readFarmLogSector(platform::DeviceChannel& device, int sector, QByteArray& out)
{
    QByteArray reply;
    if (!atapassthrough::send(device, farm::readLogSectorRequest(sector), &reply))
        return false;
    // The length is tested first, so the status at byte 46 is taken only from a reply that holds
    // the header and a full sector.
    if (reply.size() < atapassthrough::HeaderSize + farm::SectorSize
        || (quint8(reply.at(46)) & platform::atastatus::Error))
        return false;
    out = reply.mid(atapassthrough::HeaderSize, farm::SectorSize);
    return true;
}

// Reads as many whole sectors as cover byteCount. For the 8880 bytes of page 5 that is 18
// commands, sectors 160 to 177. On failure the buffer may be partly filled, which is why
// readFarmLog clears it.
bool readFarmPage(platform::DeviceChannel& device, int page, int byteCount, QByteArray& out)
{
    out = QByteArray(byteCount, '\0');
    for (int offset = 0; offset < byteCount; offset += farm::SectorSize) {
        QByteArray sector;
        if (!readFarmLogSector(device, page * farm::SectorsPerPage + offset / farm::SectorSize, sector))
            return false;
        // The replaced and inserted lengths must match, or the buffer would change size: the last
        // sector of page 5 starts at offset 8704 and contributes only 176 bytes.
        out.replace(offset, qMin(farm::SectorSize, byteCount - offset), sector.left(byteCount - offset));
    }
    return true;
}

// The checks both entry points make before the drive is touched.
std::optional<QString> farmPrecondition(const DiskInfo& disk)
{
    // Returns the reason for refusing, or nothing when the drive may be opened.
    if (disk.devicePath.isEmpty())
        return QStringLiteral("No device path.");
    if (disk.busType == BusNvme)
        return QStringLiteral("FARM log is ATA-only.");
    return std::nullopt;
}

FarmLog failed(const QString& text)
{
    FarmLog log;
    log.error = text;
    return log;
}

// Always returns false, so a caller can report and leave in one statement.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QByteArray farm::readLogSectorRequest(int sector)
{
    platform::AtaTaskFile t;
    t.sectorCount = 0x01;
    t.lbaLow = quint8(LogAddress);
    // The sector number has to fit into this one byte, which the log's range of 0 to 191 does;
    // sector 177 is sent as 0xB1.
    t.lbaMid = quint8(sector & 0xFF);
    t.device = DeviceLbaMode;
    t.command = platform::ata::ReadLogExt;
    return atapassthrough::buildRequest(t, ReadLogFlags, SectorSize, ReadLogTimeoutSeconds);
}

bool isSeagateDrive(const DiskInfo& disk)
{
    // Trimmed and put in upper case first, so padding or lower case cannot defeat the prefix test.
    const QString model = disk.model.trimmed().toUpper();
    if (model.contains(QLatin1String("SEAGATE")) || model.startsWith(QLatin1String("ST")))
        return true;
    return disk.controllerVendor.trimmed().toUpper().contains(QLatin1String("SEAGATE"));
}

FarmLog readFarmLog(const DiskInfo& disk)
{
    if (const auto reason = farmPrecondition(disk))
        return failed(*reason);
    const auto device = openFarmDrive(disk.devicePath);
    if (!device)
        return failed(QStringLiteral("Unable to open drive (needs root or CAP_SYS_RAWIO)."));
    farm::Pages pages;
    // Failure here ends the read, because without the signature in the header page nothing else
    // can be decoded.
    if (!readFarmPage(*device, 0, HeaderPageBytes, pages[0]))
        return failed(QStringLiteral("READ LOG EXT 0xA6 (header) failed."));
    // A page that cannot be read is decoded as empty: its fields keep their defaults.
    for (int p = 1; p <= 5; ++p)
        if (!readFarmPage(*device, p, p == 5 ? farm::ReliabilityPageBytes : HeaderPageBytes, pages[size_t(p)]))
            pages[size_t(p)].clear();
    // No error pointer is needed, as the decoder also puts its message into the returned log.
    return farm::decodeFarmPages(pages, nullptr);
}

bool dumpFarmLog(const DiskInfo& disk, const QString& path, QString* error)
{
    if (const auto reason = farmPrecondition(disk))
        return fail(error, *reason);
    const auto device = openFarmDrive(disk.devicePath);
    if (!device)
        return fail(error, QStringLiteral("Unable to open drive (needs root or CAP_SYS_RAWIO)."));
    // Written beside the target and put in its place only when complete, so a
    // failed dump never leaves a partial file that would decode as a log.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Unable to create output file."));
    for (int sector = 0; sector < farm::DumpSectors; ++sector) {
        QByteArray data;
        if (!readFarmLogSector(*device, sector, data)) {
            // Discards the temporary file, so whatever stood at the path before stays untouched.
            file.cancelWriting();
            return fail(error, QStringLiteral("READ LOG EXT failed at sector %1 of %2.").arg(sector).arg(farm::DumpSectors));
        }
        if (file.write(data) != data.size()) {
            file.cancelWriting();
            return fail(error, QStringLiteral("Write failed."));
        }
    }
    // Only a successful commit puts the new file at the path, so its result decides whether the
    // dump succeeded.
    if (!file.commit())
        return fail(error, QStringLiteral("Write failed."));
    return true;
}
