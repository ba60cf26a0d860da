#pragma once

#include <QByteArray>
#include <QString>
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
    QByteArray data;                     // Out: bytes sent; In: filled by the drive (size = transfer length)
    quint32 timeoutSeconds = 10;
    AtaTaskFile result;                  // registers after completion (status in .command, error in .features)
};

struct NvmeAdminCommand {
    quint8 opcode = 0;
    quint32 nsid = 0;
    quint32 cdw10 = 0, cdw11 = 0, cdw12 = 0, cdw13 = 0, cdw14 = 0, cdw15 = 0;
    DataDirection direction = DataDirection::None;
    QByteArray data;                     // In: filled by the drive (size = transfer length)
    quint32 completionDw0 = 0;
    quint32 timeoutSeconds = 10;
};

// One physical drive as the backends see it. Every operation reports failure
// with an error number from errorcodes.h; the defaults say "not supported".
class Drive {
public:
    virtual ~Drive() = default;

    virtual DriveIdentity identity() const = 0;

    virtual bool executeAta(AtaCommand& command, quint32* error);
    virtual bool executeNvmeAdmin(NvmeAdminCommand& command, quint32* error);

    // Raw sector access for the disk jobs; offsets and lengths in bytes.
    virtual bool readAt(quint64 offset, char* buffer, quint32 length, quint32* error);
    virtual bool writeAt(quint64 offset, const char* buffer, quint32 length, quint32* error);
};

} // namespace platform
