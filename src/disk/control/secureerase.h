#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>
#include <QCoreApplication>

namespace platform {
class DeviceChannel;
class VolumeSystem;
}

struct SecureEraseEligibility {
    bool eligible = false;
    QString reason; // translated
};

// ATA security erase support. Nothing here touches a disk that holds a mounted
// file system, active swap or a device-mapper/md member.
class DiskSecureErase {
    Q_DECLARE_TR_FUNCTIONS(DiskSecureErase)
public:
    // ATA security commands.
    static constexpr quint8 SetPassword = 0xF1;
    static constexpr quint8 Unlock = 0xF2;
    static constexpr quint8 ErasePrepare = 0xF3;
    static constexpr quint8 EraseUnit = 0xF4;
    static constexpr quint8 FreezeLock = 0xF5;
    static constexpr quint8 DisablePassword = 0xF6;
    static constexpr quint32 PrepareTimeoutSeconds = 120;
    // ERASE UNIT's time-out when the drive does not say how long it takes.
    static constexpr quint32 EraseTimeoutSeconds = 7200;

    static SecureEraseEligibility checkEligibility(const DiskInfo& disk);

    // True when any part of the drive is in use by the running system: a
    // partition (or the drive itself) that is mounted (root and boot included),
    // active swap, or held by device-mapper/md; also when that cannot be told.
    static bool isSystemDisk(int driveNumber);
    static bool isSystemDisk(platform::VolumeSystem& volumes, int driveNumber);

    // The 512-byte block of the data-carrying security commands: control word
    // (bit 0 master password, bit 1 enhanced erase) and the password in words 1-16.
    static QByteArray securityBlock(const QByteArray& password, bool masterPassword, bool enhancedErase);

    // Sends one security command. SET PASSWORD, UNLOCK, ERASE UNIT and DISABLE
    // PASSWORD are data-out commands and need their 512-byte block; the others
    // carry no data. A drive that aborts the command is a failure, like a
    // request that never reached it.
    static bool ataSecurityCommand(platform::DeviceChannel& device, quint8 command, quint8 features,
                                   quint32 timeoutSeconds, QString* error, const QByteArray& dataBlock = {});

    // ERASE UNIT's time-out for an enhanced erase from IDENTIFY word 90 (the
    // drive's own estimate in units of two minutes, bits 7:0 or, with bit 15 set,
    // bits 14:0) with a margin of a fifth and at least ten minutes. When the drive
    // gives no estimate, or only "longer than" its largest value, the time for
    // writing the whole capacity at 20 MB/s, and never less than
    // EraseTimeoutSeconds or the largest value.
    static quint32 eraseUnitTimeoutSeconds(quint16 identifyWord90, quint64 sizeBytes);

    // Whether the drive behind an opened channel is the confirmed disk: the serial
    // number its IDENTIFY data reports equals the record's (blanks around it and
    // letter case aside); a record without a serial needs a drive without one
    // whose model matches the record's.
    static bool isConfirmedDrive(const QByteArray& identify, const DiskInfo& disk);

    // The whole enhanced erase of one disk, the record being the one the user
    // confirmed: eligibility (before the disk is opened), the opened drive checked
    // to be that disk and its security state (supported, not frozen, not locked,
    // enhanced erase offered), SET PASSWORD with a temporary user password,
    // ERASE PREPARE and ERASE UNIT (time-out from IDENTIFY word 90). When the
    // erase does not happen the temporary password is removed again.
    static bool enhancedErase(const DiskInfo& disk, const QByteArray& temporaryPassword, QString* error);

private:
    static bool readIdentify(platform::DeviceChannel& device, QByteArray* identify, QString* error);
    static bool checkSecurityState(const QByteArray& identify, QString* error);
};
