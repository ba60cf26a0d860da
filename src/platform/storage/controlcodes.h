#pragma once

#include <QtGlobal>

// Control codes of the storage device channel. Requests and replies use the
// byte layouts of the Windows storage stack, so code that builds and parses
// them runs unchanged on captured buffers.
namespace platform::control {
constexpr quint32 StorageQueryProperty = 0x2D1400;
constexpr quint32 StoragePredictFailure = 0x2D1100;
constexpr quint32 DiskGetLengthInfo = 0x7405C;
constexpr quint32 DiskGetDriveGeometry = 0x70000;
constexpr quint32 AtaPassThrough = 0x4D02C;
constexpr quint32 SmartSendDriveCommand = 0x7C084;
constexpr quint32 SmartRcvDriveData = 0x7C088;
constexpr quint32 SmartRcvDriveDataEx = 0x7008C;
} // namespace platform::control

// STORAGE_PROPERTY_ID values used with StorageQueryProperty.
namespace platform::property {
constexpr quint32 Device = 0;                  // STORAGE_DEVICE_DESCRIPTOR
constexpr quint32 AccessAlignment = 6;         // STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR
constexpr quint32 SeekPenalty = 7;             // DEVICE_SEEK_PENALTY_DESCRIPTOR

constexpr quint32 StandardQuery = 0;
constexpr quint32 ExistsQuery = 1;
} // namespace platform::property

// STORAGE_BUS_TYPE values of the device descriptor.
namespace platform::storagebus {
constexpr quint32 Unknown = 0;
constexpr quint32 Scsi = 1;
constexpr quint32 Atapi = 2;
constexpr quint32 Ata = 3;
constexpr quint32 Usb = 7;
constexpr quint32 Raid = 8;
constexpr quint32 Sas = 10;
constexpr quint32 Sata = 11;
constexpr quint32 Sd = 12;
constexpr quint32 Mmc = 13;
constexpr quint32 Virtual = 14;
constexpr quint32 Nvme = 17;
} // namespace platform::storagebus
