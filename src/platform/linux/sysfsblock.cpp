#include "platform/linux/sysfsblock.h"

#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform::linuxsys {

QByteArray readAttribute(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096).trimmed();
}

namespace {


std::optional<quint64> readNumber(const QString& path)
{
    bool ok = false;
    const quint64 value = readAttribute(path).toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

// A VPD page as sysfs keeps it (at most one 4 KiB page); empty when it is not there.
QByteArray readPage(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// SCSI/SATA serial from VPD page 0x80 (4-byte header, then the serial text).
QByteArray serialFromVpd80(const QString& deviceDir)
{
    const QByteArray page = readPage(deviceDir + QStringLiteral("/vpd_pg80"));
    if (page.size() < 4)
        return {};
    const int length = (quint8(page[2]) << 8) | quint8(page[3]);
    return page.mid(4, length).trimmed();
}

// The ATA Information VPD page (89h) that libata keeps: its bytes 60..571 are
// the drive's IDENTIFY DEVICE data, which holds the full 40-character model
// (the SCSI model in sysfs is cut to 16 characters).
QByteArray identifyFromVpd89(const QString& deviceDir)
{
    constexpr int IdentifyOffset = 60, IdentifySize = 512;
    const QByteArray page = readPage(deviceDir + QStringLiteral("/vpd_pg89")).left(IdentifyOffset + IdentifySize);
    return page.size() == IdentifyOffset + IdentifySize ? page.mid(IdentifyOffset) : QByteArray();
}

// The LUN of the SCSI device a block folder sits under (".../6:0:0:1/block/sdc" gives 1).
quint32 scsiLunOf(const QString& resolvedBlockPath)
{
    static const QRegularExpression address(QStringLiteral("/[0-9]+:[0-9]+:[0-9]+:([0-9]+)/"));
    QRegularExpressionMatch last;
    for (auto it = address.globalMatch(resolvedBlockPath); it.hasNext();)
        last = it.next();
    return last.hasMatch() ? last.captured(1).toUInt() : 0;
}

quint32 busTypeOf(const QString& name, const QString& devicePath)
{
    if (name.startsWith(QLatin1String("nvme")))
        return storagebus::Nvme;
    if (devicePath.contains(QLatin1String("/usb")))
        return storagebus::Usb;
    if (devicePath.contains(QRegularExpression(QStringLiteral("/ata[0-9]+/"))))
        return storagebus::Sata;
    if (name.startsWith(QLatin1String("mmcblk")))
        return storagebus::Mmc;
    if (name.startsWith(QLatin1String("vd")) || devicePath.contains(QLatin1String("/virtio")))
        return storagebus::Virtual;
    if (name.startsWith(QLatin1String("sd")))
        return storagebus::Scsi;
    return storagebus::Unknown;
}

// The NVMe namespace id of a namespace's block folder: its "nsid" attribute,
// else the number after the last "n" of a "nvme0n2"-style name.
quint32 nvmeNamespaceOf(const QString& blockDir, const QString& name)
{
    if (const auto nsid = readNumber(blockDir + QStringLiteral("/nsid")))
        return quint32(*nsid);
    static const QRegularExpression namespaceName(QStringLiteral("^nvme[0-9]+n([0-9]+)$"));
    const QRegularExpressionMatch m = namespaceName.match(name);
    return m.hasMatch() ? m.captured(1).toUInt() : 0;
}

const QRegularExpression& usbPortPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+-[0-9]+(\\.[0-9]+)*$"));
    return pattern;
}

} // namespace

QString stableLocation(const QString& resolvedBlockPath)
{
    static const QRegularExpression pci(QStringLiteral("^[0-9a-f]{4}:[0-9a-f]{2}:[0-9a-f]{2}\\.[0-7]$"));
    static const QRegularExpression ata(QStringLiteral("^ata[0-9]+$"));
    static const QRegularExpression scsi(QStringLiteral("^[0-9]+:([0-9]+:[0-9]+:[0-9]+)$"));
    QString pciPart, usbPart, ataPart, scsiPart;
    for (const QString& part : resolvedBlockPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (pci.match(part).hasMatch())
            pciPart = part; // the last bridge on the way down is the disk's own controller
        else if (usbPortPattern().match(part).hasMatch())
            usbPart = part;
        else if (ata.match(part).hasMatch())
            ataPart = part;
        else if (const QRegularExpressionMatch m = scsi.match(part); m.hasMatch())
            scsiPart = m.captured(1); // the SCSI host number changes on every attach
    }
    QStringList location;
    if (!pciPart.isEmpty())
        location << QStringLiteral("pci-") + pciPart;
    if (!usbPart.isEmpty())
        location << QStringLiteral("usb-") + usbPart;
    if (!ataPart.isEmpty())
        location << ataPart;
    if (location.isEmpty())
        return {};
    if (!scsiPart.isEmpty())
        location << scsiPart;
    return location.join(QLatin1Char('-'));
}

QString usbDeviceFolder(const QString& resolvedBlockPath)
{
    QStringList parts = resolvedBlockPath.split(QLatin1Char('/'));
    while (!parts.isEmpty()) {
        if (usbPortPattern().match(parts.last()).hasMatch())
            return parts.join(QLatin1Char('/'));
        parts.removeLast();
    }
    return {};
}

QStringList wholeDiskNames(const QString& sysBlockRoot)
{
    static const QRegularExpression excluded(
        QStringLiteral("^(loop|ram|zram|dm-|md|sr|fd|nbd|mmcblk[0-9]+(boot|rpmb))"));
    QStringList names;
    const QDir dir(sysBlockRoot);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        if (excluded.match(name).hasMatch())
            continue;
        // Partitions never appear directly under /sys/block; a "device" link marks real hardware.
        if (!QFileInfo::exists(dir.filePath(name) + QStringLiteral("/device")))
            continue;
        names.append(name);
    }
    return names;
}

DriveIdentity identityFromSysfs(const QString& sysBlockRoot, const QString& name)
{
    const QString blockDir = sysBlockRoot + QLatin1Char('/') + name;
    const QString deviceDir = blockDir + QStringLiteral("/device");
    const QString resolved = QFileInfo(blockDir).canonicalFilePath();
    DriveIdentity id;
    id.storageBusType = busTypeOf(name, resolved);

    id.productId = readAttribute(deviceDir + QStringLiteral("/model"));
    const QByteArray vendor = readAttribute(deviceDir + QStringLiteral("/vendor"));
    // libata reports every SATA disk with the SCSI vendor "ATA"; the descriptor has none.
    if (vendor != "ATA" && !vendor.startsWith("0x"))
        id.vendorId = vendor;
    if (id.storageBusType == storagebus::Nvme) {
        id.serialNumber = readAttribute(deviceDir + QStringLiteral("/serial"));
        id.productRevision = readAttribute(deviceDir + QStringLiteral("/firmware_rev"));
    } else {
        id.serialNumber = readAttribute(deviceDir + QStringLiteral("/serial"));
        if (id.serialNumber.isEmpty())
            id.serialNumber = serialFromVpd80(deviceDir);
        id.productRevision = readAttribute(deviceDir + QStringLiteral("/rev"));
        const QByteArray identify = identifyFromVpd89(deviceDir);
        const QByteArray identifyModel = bytes::ataString(identify, 27, 20); // empty without the page
        const bool ownSerial = !identifyModel.isEmpty();
        if (ownSerial) {
            id.productId = identifyModel;
            id.serialNumber = bytes::ataString(identify, 10, 10);
            id.productRevision = bytes::ataString(identify, 23, 4);
        }
        // virtio-blk keeps its serial beside the block device; a USB bridge
        // without VPD pages has it only on the USB device.
        if (id.serialNumber.isEmpty())
            id.serialNumber = readAttribute(blockDir + QStringLiteral("/serial"));
        const QString usbDevice = usbDeviceFolder(resolved);
        if (id.serialNumber.isEmpty() && !usbDevice.isEmpty())
            id.serialNumber = readAttribute(usbDevice + QStringLiteral("/serial"));
        // Behind USB any serial but the disk's own IDENTIFY serial may be the bridge's,
        // the same for every slot of a card reader or bay of a dock; the probe tells
        // by comparing the LUNs of one USB device.
        if (!usbDevice.isEmpty() && !ownSerial) {
            id.bridgeLun = scsiLunOf(resolved);
            id.bridgeLocation = stableLocation(usbDevice);
        }
        // An SD/MMC card has its product name in "name".
        if (id.productId.isEmpty() && id.storageBusType == storagebus::Mmc)
            id.productId = readAttribute(deviceDir + QStringLiteral("/name"));
        id.nominalRotationRate = nominalRotationRateFromVpdB1(readPage(deviceDir + QStringLiteral("/vpd_pgb1")));
    }
    if (id.storageBusType == storagebus::Nvme)
        id.nvmeNamespace = nvmeNamespaceOf(blockDir, name);
    id.location = stableLocation(resolved);
    id.removableMedia = readAttribute(blockDir + QStringLiteral("/removable")) == "1";

    if (const auto sectors = readNumber(blockDir + QStringLiteral("/size")))
        id.lengthBytes = *sectors * 512; // sysfs counts 512-byte units whatever the sector size
    const auto logical = readNumber(blockDir + QStringLiteral("/queue/logical_block_size"));
    const auto physical = readNumber(blockDir + QStringLiteral("/queue/physical_block_size"));
    if (logical && physical) {
        id.alignmentLogicalSectorSize = quint32(*logical);
        id.alignmentPhysicalSectorSize = quint32(*physical);
        id.geometryBytesPerSector = quint32(*logical);
    }
    if (const auto rotational = readNumber(blockDir + QStringLiteral("/queue/rotational")))
        id.incursSeekPenalty = *rotational != 0;
    return id;
}

std::optional<quint16> nominalRotationRateFromVpdB1(const QByteArray& page)
{
    constexpr quint8 BlockDeviceCharacteristics = 0xB1;
    if (page.size() < 6 || quint8(page[1]) != BlockDeviceCharacteristics)
        return std::nullopt;
    const int pageLength = (quint8(page[2]) << 8) | quint8(page[3]);
    if (pageLength < 2)
        return std::nullopt;
    return quint16((quint8(page[4]) << 8) | quint8(page[5]));
}

std::optional<int> hwmonTemperature(const QString& sysBlockRoot, const QString& name)
{
    // First temp1_input of any hwmonN folder below `parent`, rounded to whole degrees.
    auto firstSensor = [](const QString& parent) -> std::optional<int> {
        const QDir dir(parent);
        for (const QString& hwmon : dir.entryList({QStringLiteral("hwmon*")}, QDir::Dirs, QDir::Name))
            if (const auto milli = readNumber(dir.filePath(hwmon) + QStringLiteral("/temp1_input")))
                return int((*milli + 500) / 1000);
        return std::nullopt;
    };
    const QString deviceDir = sysBlockRoot + QLatin1Char('/') + name + QStringLiteral("/device");
    // drivetemp puts hwmon under the SCSI device (directly or in hwmon/); nvme
    // under the controller, which is device/device for a namespace.
    for (const QString& base : {deviceDir, deviceDir + QStringLiteral("/hwmon"), deviceDir + QStringLiteral("/device")})
        if (const auto celsius = firstSensor(base))
            return celsius;
    return std::nullopt;
}

} // namespace platform::linuxsys
