/*
 * Builds a DiskInfo for each physical drive by asking the drive for its storage descriptor, length
 * and sector sizes, then adding what the platform itself knows of the drive's place. A probe fills
 * one record step by step, and a query that fails leaves its fields as they were, so a partly
 * answering drive is still listed. The descriptor has to come first, since the bridge serial, the
 * rotation rate and the test for an absent drive use its results. Bridge serials are settled last,
 * because that compares the disks with each other.
 */
#include "disk/diskprobe.h"

#include "disk/diskkey.h"
#include "disk/smart/ataidentify.h"
#include "disk/storagequery.h"
#include "platform/backend.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"
#include "platform/storage/drive.h"
#include "platform/storage/storagebackend.h"

namespace {

constexpr int DescriptorHeaderSize = 8;
constexpr int AlignmentDescriptorSize = 28;
constexpr int SeekPenaltyDescriptorSize = 12;
constexpr int DiskGeometrySize = 24;
constexpr quint32 MinSectorSize = 512;
constexpr quint32 MaxSectorSize = 65536;

// Asks twice: the 8-byte header tells the full size at offset 4, and the second query fetches that
// many bytes, including the strings behind the fixed part.
void readDescriptor(platform::DeviceChannel& device, DiskInfo& disk)
{
    QByteArray header;
    if (!storagequery::queryProperty(device, platform::property::Device, DescriptorHeaderSize, &header))
        return;
    const quint32 size = bytes::u32(header, 4);
    // The size comes from the device, so it is bounded before it becomes a buffer length: below 8
    // it could not even cover the header, and above 1 MiB it is refused.
    if (size < DescriptorHeaderSize || size > 1024 * 1024)
        return;
    QByteArray descriptor;
    if (!storagequery::queryProperty(device, platform::property::Device, int(size), &descriptor))
        return;
    parseDeviceDescriptor(device, descriptor, disk);
}

void readCapacity(platform::DeviceChannel& device, DiskInfo& disk)
{
    QByteArray length;
    if (device.control(platform::control::DiskGetLengthInfo, {}, 8, &length) && length.size() >= 8)
        disk.sizeBytes = bytes::u64(length, 0);
}

bool plausibleSectorSize(quint32 value) { return value >= MinSectorSize && value <= MaxSectorSize; }

void readSectorSizes(platform::DeviceChannel& device, DiskInfo& disk)
{
    QByteArray alignment;
    if (storagequery::queryProperty(device, platform::property::AccessAlignment, AlignmentDescriptorSize, &alignment)) {
        // Each size is judged by itself: a drive with 512 logical and 4096 physical passes both,
        // while a reported 0 leaves that field at its earlier value.
        const quint32 logical = bytes::u32(alignment, 16);
        const quint32 physical = bytes::u32(alignment, 20);
        if (plausibleSectorSize(logical))
            disk.logicalSectorSize = logical;
        if (plausibleSectorSize(physical))
            disk.physicalSectorSize = physical;
        return;
    }
    QByteArray geometry;
    if (device.control(platform::control::DiskGetDriveGeometry, {}, DiskGeometrySize, &geometry)) {
        const quint32 bytesPerSector = bytes::u32(geometry, 20);
        if (bytesPerSector >= MinSectorSize) {
            // The geometry reply knows one sector size only, so it stands for both.
            disk.logicalSectorSize = bytesPerSector;
            disk.physicalSectorSize = bytesPerSector;
        }
    }
}

} // namespace

QString descriptorText(const QByteArray& descriptor, quint32 offset, int maxChars)
{
    // The offset counts from the start of the descriptor, where 0 means that the device gave no
    // such string; read literally it would return the header bytes as text.
    if (offset == 0 || offset >= quint32(descriptor.size()))
        return {};
    const QByteArray tail = descriptor.mid(int(offset), maxChars);
    const int nul = tail.indexOf('\0');
    return QString::fromLatin1(nul >= 0 ? tail.left(nul) : tail).trimmed();
}

int busTypeFromStorageBus(quint32 storageBusType, bool removableMedia)
{
    namespace bus = platform::storagebus;
    // Tested before the bus type, so a removable medium counts as USB even when its bus is
    // reported as SATA.
    if (removableMedia)
        return BusUsb;
    switch (storageBusType) {
    case bus::Ata:
    case bus::Sata:
        return BusSata;
    case bus::Usb:
        return BusUsb;
    case bus::Raid:
        return BusRaid;
    case bus::Nvme:
        return BusNvme;
    default:
        return BusOther;
    }
}

void parseDeviceDescriptor(platform::DeviceChannel& device, const QByteArray& descriptor, DiskInfo& disk)
{
    const bool removable = bytes::u8(descriptor, 10) != 0;
    disk.model = descriptorText(descriptor, bytes::u32(descriptor, 16), 64);
    // Offset 16 locates the product name; the vendor name at offset 12 serves only when that is
    // empty.
    if (disk.model.isEmpty())
        disk.model = descriptorText(descriptor, bytes::u32(descriptor, 12), 64);
    disk.serial = descriptorText(descriptor, bytes::u32(descriptor, 24), 64);
    disk.firmware = descriptorText(descriptor, bytes::u32(descriptor, 20), 32);
    disk.busType = busTypeFromStorageBus(bytes::u32(descriptor, 28), removable);

    QByteArray seekPenalty;
    if (storagequery::queryProperty(device, platform::property::SeekPenalty, SeekPenaltyDescriptorSize, &seekPenalty)) {
        const bool rotating = bytes::u8(seekPenalty, 8) != 0;
        disk.mediaType = rotating ? MediaHdd : MediaSsd;
        // The reply tells whether the disk spins but not how fast, hence -1 for a rotating disk;
        // probePhysicalDisk may refine it with the nominal rate. Without seeks the speed is 0.
        disk.rotationRpm = rotating ? -1 : 0;
    } else {
        disk.mediaType = MediaUnknown;
    }
    // Comes after the seek penalty so that it overrides it: an NVMe disk is an SSD even when that
    // query failed or claimed rotation.
    if (disk.busType == BusNvme) {
        disk.mediaType = MediaSsd;
        disk.rotationRpm = 0;
    }
}

DiskInfo probePhysicalDisk(platform::StorageBackend& storage, int index)
{
    const auto device = storage.openDrive(index, platform::DriveAccess::ReadWrite);
    if (!device)
        return DiskInfo();
    DiskInfo disk;
    disk.index = index;
    disk.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(index);
    disk.deviceNode = storage.deviceNode(index);
    readDescriptor(*device, disk);
    readCapacity(*device, disk);
    readSectorSizes(*device, disk);
    // Not among the storage stack's replies: asked of the platform's drive directly.
    const platform::DriveIdentity identity = device->drive().identity();
    disk.location = identity.location;
    disk.nvmeNamespace = identity.nvmeNamespace;
    if (identity.bridgeLun) {
        disk.bridgeLun = qint32(*identity.bridgeLun);
        disk.bridgeLocation = identity.bridgeLocation;
        // Starts as a copy of the reported serial, since one LUN alone cannot show whose serial it
        // is. settleBridgeSerials relies on the two being equal.
        disk.bridgeSerial = disk.serial;
    }
    if (identity.nominalRotationRate && disk.busType != BusNvme)
        applyNominalRotationRate(*identity.nominalRotationRate, disk);
    if (disk.model.isEmpty() && disk.sizeBytes == 0)
        return DiskInfo(); // such a drive counts as absent
    return disk;
}

DiskInfo probePhysicalDisk(int index) { return probePhysicalDisk(platform::currentBackend().storage(), index); }

void settleBridgeSerials(QList<DiskInfo>& disks)
{
    for (DiskInfo& disk : disks) {
        const QString serial = disk.serial.trimmed();
        // Skips disks without a bridge or a known location, those whose serial already differs
        // from the bridge's, and placeholders, which prove nothing by being different.
        if (disk.bridgeLun < 0 || disk.bridgeLocation.isEmpty() || disk.serial != disk.bridgeSerial
            || isPlaceholderSerial(serial))
            continue;
        bool otherLuns = false;
        bool shared = false;
        for (const DiskInfo& other : std::as_const(disks)) {
            if (&other == &disk || other.bridgeLun < 0 || other.bridgeLocation != disk.bridgeLocation)
                continue;
            otherLuns = true;
            shared = shared || other.serial.trimmed() == serial; // serials are not changed here
        }
        // With serials "A1" and "B2" at one location both bridge serials are cleared; with "A1"
        // twice both stay. Clearing one disk cannot affect the verdict on the next, because only
        // the serials are compared.
        if (otherLuns && !shared)
            disk.bridgeSerial.clear();
    }
}

QList<DiskInfo> enumeratePhysicalDisks(platform::StorageBackend& storage)
{
    QList<DiskInfo> disks;
    for (const int n : storage.driveNumbers(MaxPhysicalDrives)) {
        DiskInfo disk = probePhysicalDisk(storage, n);
        // Index -1 marks the default record of a drive that could not be opened or looked absent.
        if (disk.index != -1)
            disks.append(disk);
    }
    settleBridgeSerials(disks);
    return disks;
}

QList<DiskInfo> enumeratePhysicalDisks() { return enumeratePhysicalDisks(platform::currentBackend().storage()); }
