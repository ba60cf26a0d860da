#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>
#include <QList>

namespace platform {
class DeviceChannel;
class StorageBackend;
}

// Identity probe of the physical drives "\\.\PhysicalDrive0" to "...63".
constexpr int MaxPhysicalDrives = 64;

// Probes drive numbers 0..63 in order (those the backend reports present) and
// returns every drive that exists, whose serials behind USB bridges are settled
// (settleBridgeSerials).
QList<DiskInfo> enumeratePhysicalDisks();
QList<DiskInfo> enumeratePhysicalDisks(platform::StorageBackend& storage);

// Behind one USB bridge (the LUNs sharing a bridge location), a LUN whose serial is
// no placeholder and differs from every other LUN's reports the disk's own serial,
// not the bridge's: its bridge serial is cleared (diskKeyOf). A LUN alone behind its
// bridge cannot tell and keeps it.
void settleBridgeSerials(QList<DiskInfo>& disks);

// Identity, capacity and sector sizes of one drive; a default record
// (index -1) when it cannot be opened or looks absent.
DiskInfo probePhysicalDisk(int index);
DiskInfo probePhysicalDisk(platform::StorageBackend& storage, int index);

// Fills model, serial, firmware, bus and media type from a
// STORAGE_DEVICE_DESCRIPTOR; the device is asked for its seek penalty.
void parseDeviceDescriptor(platform::DeviceChannel& device, const QByteArray& descriptor, DiskInfo& disk);

// Text of a descriptor string field: bytes from offset to the first NUL or
// maxChars, Latin-1, trimmed; empty for offset 0 or an offset outside the buffer.
QString descriptorText(const QByteArray& descriptor, quint32 offset, int maxChars);

// BusType from a STORAGE_BUS_TYPE value and the RemovableMedia flag.
int busTypeFromStorageBus(quint32 storageBusType, bool removableMedia);
