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
constexpr quint32 StorageProtocolCommand = 0x2DD3C0;
} // namespace platform::control

// STORAGE_PROPERTY_ID values used with StorageQueryProperty.
namespace platform::property {
constexpr quint32 Device = 0;                  // STORAGE_DEVICE_DESCRIPTOR
constexpr quint32 AccessAlignment = 6;         // STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR
constexpr quint32 SeekPenalty = 7;             // DEVICE_SEEK_PENALTY_DESCRIPTOR
constexpr quint32 DeviceProtocolSpecific = 50; // STORAGE_PROTOCOL_DATA_DESCRIPTOR
constexpr quint32 DeviceTemperature = 52;      // STORAGE_TEMPERATURE_DATA_DESCRIPTOR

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

// STORAGE_PROTOCOL_SPECIFIC_DATA values of the protocol-specific property.
namespace platform::protocol {
constexpr quint32 Nvme = 3;            // ProtocolType
constexpr quint32 NvmeIdentify = 1;    // DataType
constexpr quint32 NvmeLogPage = 2;
constexpr quint32 NvmeFeature = 3;
constexpr quint32 SpecificDataSize = 40; // sizeof(STORAGE_PROTOCOL_SPECIFIC_DATA)
} // namespace platform::protocol

// Windows ATA_PASS_THROUGH_EX flags.
namespace platform::ataflags {
constexpr quint16 DrdyRequired = 0x01;
constexpr quint16 DataIn = 0x02;
constexpr quint16 DataOut = 0x04;
constexpr quint16 Command48Bit = 0x08;
constexpr quint16 UseDma = 0x10;
constexpr quint16 NoMultiple = 0x20;
constexpr int HeaderSize = 48;         // sizeof(ATA_PASS_THROUGH_EX) on 64-bit Windows
} // namespace platform::ataflags

// Legacy SMART requests (SENDCMDINPARAMS / SENDCMDOUTPARAMS).
namespace platform::legacysmart {
constexpr int InParamsSize = 33;       // sizeof(SENDCMDINPARAMS)
constexpr int InParamsMinSize = 32;    // the trailing one-byte buffer may be left out
constexpr int InBufferOffset = 32;     // bBuffer: data of a write request
constexpr int OutHeaderSize = 16;      // SENDCMDOUTPARAMS up to bBuffer
constexpr quint8 NoError = 0;          // DRIVERSTATUS.bDriverError values
constexpr quint8 IdeError = 1;
} // namespace platform::legacysmart

// ATA command and SMART feature bytes.
namespace platform::ata {
constexpr quint8 Smart = 0xB0;
constexpr quint8 IdentifyDevice = 0xEC;
constexpr quint8 IdentifyPacketDevice = 0xA1;
constexpr quint8 SmartReadData = 0xD0;
constexpr quint8 SmartReadThresholds = 0xD1;
constexpr quint8 SmartAutosave = 0xD2;
constexpr quint8 SmartSaveAttributes = 0xD3;
constexpr quint8 SmartExecuteOffline = 0xD4;
constexpr quint8 SmartReadLog = 0xD5;
constexpr quint8 SmartWriteLog = 0xD6;
constexpr quint8 SmartEnable = 0xD8;
constexpr quint8 SmartDisable = 0xD9;
constexpr quint8 SmartReturnStatus = 0xDA;
constexpr quint8 SmartAutoOffline = 0xDB;
constexpr quint8 SmartLbaMid = 0x4F;   // signature every SMART command carries
constexpr quint8 SmartLbaHigh = 0xC2;
constexpr quint8 SmartExceededLbaMid = 0xF4; // RETURN STATUS: a threshold is exceeded
constexpr quint8 SmartExceededLbaHigh = 0x2C;
constexpr quint8 ReadLogExt = 0x2F;
constexpr quint8 StandbyImmediate = 0xE0;
constexpr quint8 SecuritySetPassword = 0xF1;
constexpr quint8 SecurityUnlock = 0xF2;
constexpr quint8 SecurityErasePrepare = 0xF3;
constexpr quint8 SecurityEraseUnit = 0xF4;
constexpr quint8 SecurityFreezeLock = 0xF5;
constexpr quint8 SecurityDisablePassword = 0xF6;
constexpr int SectorSize = 512;
} // namespace platform::ata
