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

    // The whole enhanced erase of one disk: eligibility (before the disk is
    // opened), the drive's security state (supported, not frozen, not locked,
    // enhanced erase offered), SET PASSWORD with a temporary user password,
    // ERASE PREPARE and ERASE UNIT. When the erase does not happen the
    // temporary password is removed again.
    static bool enhancedErase(const DiskInfo& disk, const QByteArray& temporaryPassword, QString* error);

private:
    static bool checkSecurityState(platform::DeviceChannel& device, QString* error);
};
