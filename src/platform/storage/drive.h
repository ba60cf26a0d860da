#pragma once

#include "platform/jobs/rawdevice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The typed side of the storage seam. Control requests in their wire layout are
// decoded once (controlcodec.h) into these commands, and each backend executes
// only the typed form: the simulated drive answers from a fixture, the Linux
// drive through sysfs, SG_IO and the NVMe admin ioctl.
namespace platform {

enum class DataDirection { None, In, Out };

// What the identity requests (device descriptor, length, alignment, seek
// penalty, geometry) report. A missing optional means that request fails.
struct DriveIdentity {
    QByteArray vendorId;        // raw descriptor texts (Latin-1, may be blank-padded)
    QByteArray productId;
    QByteArray productRevision;
    QByteArray serialNumber;
    quint32 storageBusType = 0; // STORAGE_BUS_TYPE
    bool removableMedia = false;
    bool descriptorAvailable = true;
    std::optional<quint64> lengthBytes;
    std::optional<quint32> alignmentLogicalSectorSize;  // access-alignment property
    std::optional<quint32> alignmentPhysicalSectorSize;
    std::optional<quint32> geometryBytesPerSector;      // drive geometry
    std::optional<bool> incursSeekPenalty;              // seek-penalty property
    // Beyond what the storage stack's requests carry (empty / 0 when unknown):
    // where the drive is attached, stable across restarts and other disks
    // coming and going ("pci-0000:00:14.0-usb-2-1-0:0:0"), and the NVMe
    // namespace the drive is (namespaces of one controller share its serial).
    QString location;
    quint32 nvmeNamespace = 0;
    // The LUN of a disk behind a USB device when its serial may be the USB device's
    // (the bridge's, shared by every LUN of a card reader or dual-bay dock) rather
    // than the disk's own; absent otherwise. With it, where that USB device sits
    // (the same for all its LUNs; empty when unknown).
    std::optional<quint32> bridgeLun;
    QString bridgeLocation;
    // Nominal rotation rate as the drive reports it (SCSI Block Device
    // Characteristics VPD page, same coding as ATA IDENTIFY word 217).
    std::optional<quint16> nominalRotationRate;
};

// ATA registers of one command (28-bit form plus the "previous" bytes of 48-bit commands).
struct AtaTaskFile {
    quint8 features = 0;
    quint8 sectorCount = 0;
    quint8 lbaLow = 0;
    quint8 lbaMid = 0;
    quint8 lbaHigh = 0;
    quint8 device = 0;
    quint8 command = 0;        // on return: status
    quint8 reserved = 0;
    bool operator==(const AtaTaskFile& o) const
    {
        return features == o.features && sectorCount == o.sectorCount && lbaLow == o.lbaLow
            && lbaMid == o.lbaMid && lbaHigh == o.lbaHigh && device == o.device
            && command == o.command && reserved == o.reserved;
    }
};

struct AtaCommand {
    AtaTaskFile current;
    std::optional<AtaTaskFile> previous; // set for 48-bit commands
    DataDirection direction = DataDirection::None;
    bool useDma = false;                 // data moves by DMA rather than PIO
    QByteArray data;                     // Out: bytes sent; In: filled by the drive (size = transfer length)
    quint32 timeoutSeconds = 10;
    AtaTaskFile result;                  // registers after completion (status in .command, error in .features)
    std::optional<AtaTaskFile> resultPrevious; // high-order result registers of 48-bit commands
};

// ATA status and error register bits seen in AtaCommand::result.
namespace atastatus {
constexpr quint8 Error = 0x01;        // status: the command failed, see the error register
constexpr quint8 DeviceFault = 0x20;
constexpr quint8 Ready = 0x40;
constexpr quint8 Good = Ready | 0x10; // DRDY | DSC, what a drive reports after success
constexpr quint8 Abort = 0x04;        // error register: command aborted
} // namespace atastatus

struct NvmeAdminCommand {
    quint8 opcode = 0;
    quint32 nsid = 0;
    quint32 cdw10 = 0, cdw11 = 0, cdw12 = 0, cdw13 = 0, cdw14 = 0, cdw15 = 0;
    DataDirection direction = DataDirection::None;
    QByteArray data;                     // In: filled by the drive (size = transfer length)
    quint32 completionDw0 = 0;
    quint16 status = 0;                  // completion status: (SCT << 8) | SC, 0 = success
    quint32 timeoutSeconds = 10;
};

// NVMe admin opcodes and log pages the storage stack's queries map to.
namespace nvmeadmin {
constexpr quint8 GetLogPage = 0x02;
constexpr quint8 Identify = 0x06;
constexpr quint8 GetFeatures = 0x0A;
constexpr quint8 DeviceSelfTest = 0x14;
constexpr quint8 LogHealth = 0x02;
constexpr quint8 LogSelfTest = 0x06;
constexpr quint32 AllNamespaces = 0xFFFFFFFF;
constexpr quint16 InvalidOpcode = 0x0001;  // generic status: invalid command opcode
constexpr quint16 InvalidField = 0x0002;   // generic status: invalid field in command
constexpr quint16 SelfTestInProgress = 0x011D; // command specific: a device self-test is already running

// Get Log Page of the controller-wide SMART / Health Information log (512 bytes).
NvmeAdminCommand healthLogCommand();
} // namespace nvmeadmin

// One reading of the storage temperature property.
struct TemperatureReading {
    qint16 celsius = 0;
    qint16 overThreshold = 0;  // 0 when the drive reports none
    qint16 underThreshold = 0;
};

struct TemperatureReport {
    qint16 criticalCelsius = 0;
    qint16 warningCelsius = 0;
    QList<TemperatureReading> readings; // sensor order; the first is the drive's own
};

// One physical drive as the backends see it. Every operation reports failure
// with an error number from errorcodes.h; the defaults say "not supported".
class Drive {
public:
    virtual ~Drive() = default;

    virtual DriveIdentity identity() const = 0;

    // Runs one command. True when the drive completed it, whether it succeeded
    // or failed (ATA: result.command has atastatus::Error; NVMe: status != 0);
    // false only when it could not be delivered at all (no such transport,
    // a transfer that does not fit the command).
    virtual bool executeAta(AtaCommand& command, quint32* error);
    virtual bool executeNvmeAdmin(NvmeAdminCommand& command, quint32* error);

    // The storage stack's temperature property of the drive.
    virtual bool readTemperatures(TemperatureReport* report, quint32* error);

    // Whether the driver in front of the drive answers a control code at all
    // (a USB or RAID driver, for instance, refuses the SMART requests).
    virtual bool acceptsControl(quint32 code) const;

    // The whole disk for the jobs' raw reads (jobs/rawdevice.h): unbuffered,
    // or through the system cache when asked (for drivers that refuse the
    // unbuffered form). Null with *error when it cannot be opened.
    virtual std::unique_ptr<RawDevice> openRaw(RawMode mode, quint32* error);
};

} // namespace platform
