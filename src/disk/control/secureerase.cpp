/*
 * Erases a whole ATA drive with the enhanced security erase. The caller's record is first judged
 * by bus type and by whether the system uses the disk; then one read/write channel is opened and
 * serves each later command. IDENTIFY data read through it proves the drive's identity, its
 * security state and its erase time before anything on the drive is changed. From SET PASSWORD on
 * the drive carries a temporary password, so a later failure leads to DISABLE PASSWORD. The
 * helpers report failure as false plus a translated message, which enhancedErase hands to its
 * caller.
 */
#include "disk/control/secureerase.h"

#include "disk/control/atarequest.h"
#include "disk/control/devicepath.h"
#include "platform/backend.h"
#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/storage/devicechannel.h"
#include "platform/volumes/volumesystem.h"

namespace {

// Word indexes count 16-bit words, so callers double them for a byte offset: word 128 starts at
// byte 256.
constexpr int SecurityStatusWord = 128;
constexpr int EnhancedEraseTimeWord = 90;
constexpr int PasswordBytes = 32;

// IDENTIFY DEVICE strings: serial number words 10-19, model words 27-46.
constexpr int SerialFirstWord = 10;
constexpr int SerialWords = 10;
constexpr int ModelFirstWord = 27;
constexpr int ModelWords = 20;

// Erase-time estimates (words 89 and 90).
constexpr quint16 ExtendedTimeFormat = 0x8000;
constexpr quint32 LongestShortTime = 0xFF;      // "more than 508 minutes"
constexpr quint32 LongestExtendedTime = 0x7FFF; // "more than 65532 minutes"
constexpr quint32 SecondsPerTimeUnit = 120;
constexpr quint32 MinimumMarginSeconds = 600;
constexpr quint64 SlowestWriteBytesPerSecond = 20ull * 1000 * 1000;
// Linux passes a time-out in milliseconds as a 32-bit number.
constexpr quint64 LongestTimeoutSeconds = 4000000;

// IDENTIFY DEVICE word 128.
constexpr quint16 SecuritySupported = 0x0001;
constexpr quint16 SecurityLocked = 0x0004;
constexpr quint16 SecurityFrozen = 0x0008;
constexpr quint16 SecurityCountExpired = 0x0010;
constexpr quint16 EnhancedEraseSupported = 0x0020;

// The other commands, such as ERASE PREPARE, go out with sector count 0 and no data direction
// flag.
bool carriesData(quint8 command)
{
    return command == DiskSecureErase::SetPassword || command == DiskSecureErase::Unlock
        || command == DiskSecureErase::EraseUnit || command == DiskSecureErase::DisablePassword;
}

QString hexByte(quint8 value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')); }

// An ATA string: blank-padded, two characters per word with the first in the high byte.
QString identifyText(const QByteArray& identify, int firstWord, int words)
{
    return QString::fromLatin1(bytes::ataString(identify, firstWord, words));
}

} // namespace

// A disk on an unknown bus is treated like SATA here, because enhancedErase still has to get a
// valid IDENTIFY reply from it before changing anything. The reason text is filled in for eligible
// disks too.
SecureEraseEligibility DiskSecureErase::checkEligibility(const DiskInfo& disk)
{
    SecureEraseEligibility e;
    if (disk.devicePath.isEmpty()) {
        e.reason = tr("Device path is unknown.");
        return e;
    }
    switch (disk.busType) {
    case BusUnknown:
    case BusSata:
        if (isSystemDisk(disk.index)) {
            e.reason = tr("Refusing to erase a disk that holds the running system or a mounted volume.");
        } else {
            e.eligible = true;
            e.reason = tr("Eligible for ATA SECURITY ERASE PREPARE + ERASE UNIT (enhanced).");
        }
        return e;
    case BusNvme:
        e.reason = tr("Secure erase covers ATA drives only: NVMe sanitize is not offered (use the vendor tool or "
                      "nvme-cli's sanitize command).");
        return e;
    case BusUsb:
        e.reason = tr("USB bridges often block ATA SECURITY ERASE.");
        return e;
    default:
        e.reason = tr("Only direct SATA/ATA drives are supported for hardware secure erase.");
        return e;
    }
}

bool DiskSecureErase::isSystemDisk(int driveNumber)
{
    return isSystemDisk(platform::currentBackend().volumes(), driveNumber);
}

// One use is enough to refuse the disk: a mount point, active swap or a holder. If the volume
// system gives no answer the result is true, so a failed query blocks the erase instead of
// allowing it. An answer with an empty list means the disk is free.
bool DiskSecureErase::isSystemDisk(platform::VolumeSystem& volumes, int driveNumber)
{
    if (driveNumber < 0)
        return false;
    const auto uses = volumes.diskUses(driveNumber);
    if (!uses)
        return true;
    return std::any_of(uses->cbegin(), uses->cend(), [](const platform::BlockDeviceUse& use) {
        return !use.mountPoints.isEmpty() || use.swap || !use.holders.isEmpty();
    });
}

// The user password and the normal erase are the zero bits, so an enhanced erase with the user
// password has control word 0x0002. ERASE UNIT must carry the same password that SET PASSWORD
// stored.
QByteArray DiskSecureErase::securityBlock(const QByteArray& password, bool masterPassword, bool enhancedErase)
{
    QByteArray block(atarequest::SectorSize, '\0');
    bytes::put16(block, 0, quint16((masterPassword ? 0x0001 : 0) | (enhancedErase ? 0x0002 : 0)));
    // The replaced range is as long as the bytes put in, which keeps the block at 512 bytes: a
    // 5-byte password fills bytes 2 to 6 and the zeros after it stay as padding. Bytes beyond the
    // 32nd are dropped.
    block.replace(2, qMin(int(password.size()), PasswordBytes), password.left(PasswordBytes));
    return block;
}

// Fails in three distinct ways, each with its own message: a data block of the wrong size, caught
// before anything is sent; a request that did not get through, reported with its errno; and a
// command the drive itself refused. error may be null.
bool DiskSecureErase::ataSecurityCommand(platform::DeviceChannel& device, quint8 command, quint8 features,
                                         quint32 timeoutSeconds, QString* error, const QByteArray& dataBlock)
{
    const bool dataOut = carriesData(command);
    // Without this check a forgotten block would be sent as a data-out command with nothing behind
    // its sector count of 1.
    if (dataOut && dataBlock.size() != atarequest::SectorSize) {
        if (error)
            *error = tr("ATA security command 0x%1 needs its 512-byte data block.").arg(hexByte(command));
        return false;
    }
    platform::AtaTaskFile t;
    t.features = features;
    t.sectorCount = dataOut ? 1 : 0;
    t.command = command;
    const quint16 flags = atarequest::DrdyRequired | (dataOut ? atarequest::DataOut : 0);
    const atarequest::Outcome outcome =
        atarequest::send(device, flags, timeoutSeconds, t, dataOut ? dataBlock : QByteArray());
    if (!outcome.sent) {
        if (error)
            *error = tr("ATA security command 0x%1 failed (errno %2).")
                         .arg(hexByte(command), QString::number(platform::error::errnoOf(outcome.error)));
        return false;
    }
    if (outcome.rejected) {
        // After the command the register set holds results: the command field reads as the status
        // and the features field as the error register.
        if (error)
            *error = tr("The drive refused ATA security command 0x%1 (status 0x%2, error 0x%3).")
                         .arg(hexByte(command), hexByte(outcome.registers.command), hexByte(outcome.registers.features));
        return false;
    }
    return true;
}

// Word 90 = 0x001E gives 30 units, so 3600 s plus a fifth (720 s) makes 4320 s. With 10 units the
// fifth of 1200 s is only 240 s, so the 600 s minimum applies and the result is 1800 s.
quint32 DiskSecureErase::eraseUnitTimeoutSeconds(quint16 identifyWord90, quint64 sizeBytes)
{
    const bool extended = identifyWord90 & ExtendedTimeFormat;
    const quint32 units = extended ? (identifyWord90 & 0x7FFF) : (identifyWord90 & 0x00FF);
    const quint32 longest = extended ? LongestExtendedTime : LongestShortTime;
    quint64 timeout = 0;
    // Zero units means no estimate, and the largest value only says "longer than", so neither can
    // be used as a duration.
    if (units != 0 && units != longest) {
        const quint64 estimate = quint64(units) * SecondsPerTimeUnit;
        timeout = estimate + qMax<quint64>(estimate / 5, MinimumMarginSeconds);
    } else {
        // For 1 TB (10^12 bytes) the write time is 50000 s and the result 60000 s. An unknown size
        // of 0 gives 600 s, which EraseTimeoutSeconds raises to 7200 s. With 0xFF in the short
        // format the floor is 255 * 120 + 600 = 31200 s.
        const quint64 writeTime = sizeBytes / SlowestWriteBytesPerSecond;
        timeout = qMax<quint64>(writeTime + qMax<quint64>(writeTime / 5, MinimumMarginSeconds), EraseTimeoutSeconds);
        if (units == longest)
            timeout = qMax<quint64>(timeout, quint64(longest) * SecondsPerTimeUnit + MinimumMarginSeconds);
    }
    // Large extended estimates do reach the cap: 32766 units with their margin come to 4718304 s.
    // Capped, the time is 4000000000 ms, which still fits in 32 bits.
    return quint32(qMin(timeout, LongestTimeoutSeconds));
}

// The model is compared only when neither side has a serial, since drives of one type share it. A
// drive that reports a serial the record lacks is refused.
bool DiskSecureErase::isConfirmedDrive(const QByteArray& identify, const DiskInfo& disk)
{
    const QString serial = identifyText(identify, SerialFirstWord, SerialWords);
    const QString confirmed = disk.serial.trimmed();
    if (!confirmed.isEmpty())
        return serial.compare(confirmed, Qt::CaseInsensitive) == 0;
    const QString model = identifyText(identify, ModelFirstWord, ModelWords);
    return serial.isEmpty() && model.compare(disk.model.trimmed(), Qt::CaseInsensitive) == 0;
}

// error must not be null here. A reply shorter than one sector counts as a failure, because the
// callers index words up to 128 without checking the size again; *identify is written only on
// success.
bool DiskSecureErase::readIdentify(platform::DeviceChannel& device, QByteArray* identify, QString* error)
{
    platform::AtaTaskFile command;
    command.command = platform::ata::IdentifyDevice;
    const atarequest::Outcome outcome = atarequest::send(device, atarequest::DrdyRequired | atarequest::DataIn, 10,
                                                         command, {}, atarequest::SectorSize);
    if (!outcome.sent || outcome.rejected || outcome.data.size() < atarequest::SectorSize) {
        *error = tr("Could not read the drive's security state (IDENTIFY DEVICE failed).");
        return false;
    }
    *identify = outcome.data;
    return true;
}

// Only the first obstacle found is reported, and error must not be null. Word 0x0021 (supported,
// enhanced erase offered) passes; 0x0029 also has the frozen bit and stops there, since a frozen
// drive refuses the security commands that would follow.
bool DiskSecureErase::checkSecurityState(const QByteArray& identify, QString* error)
{
    const quint16 security = bytes::u16(identify, SecurityStatusWord * 2);
    if (!(security & SecuritySupported))
        *error = tr("The drive does not support the ATA security feature set.");
    else if (security & SecurityFrozen)
        *error = tr("The drive's security is frozen (usually by the BIOS at start-up). Suspend and resume the "
                    "computer or reconnect the drive, then try again.");
    else if (security & SecurityLocked)
        *error = tr("The drive is locked by a security password; unlock it before erasing.");
    else if (security & SecurityCountExpired)
        *error = tr("The drive's password attempt counter has expired; power-cycle the drive and try again.");
    else if (!(security & EnhancedEraseSupported))
        *error = tr("The drive does not offer the enhanced security erase.");
    else
        return true;
    return false;
}

// The steps run in a lambda so that each can leave early with its text in message, which is copied
// to *error at one place and only on failure. This also lets the helpers have a valid string when
// the caller passes null.
bool DiskSecureErase::enhancedErase(const DiskInfo& disk, const QByteArray& temporaryPassword, QString* error)
{
    QString message;
    const bool done = [&] {
        // securityBlock would silently cut a longer password, so the length is refused here,
        // before the disk is touched.
        if (temporaryPassword.isEmpty() || temporaryPassword.size() > PasswordBytes) {
            message = tr("The temporary erase password must be 1 to 32 bytes long.");
            return false;
        }
        const SecureEraseEligibility eligibility = checkEligibility(disk);
        if (!eligibility.eligible) {
            message = eligibility.reason;
            return false;
        }
        quint32 code = 0;
        const auto device = devicepath::open(disk.devicePath, platform::DriveAccess::ReadWrite, &code);
        if (!device) {
            message = tr("Could not open %1 for write access (run as root).").arg(disk.devicePath);
            return false;
        }
        QByteArray identify;
        if (!readIdentify(*device, &identify, &message))
            return false;
        // The drive number may name another drive by now (one was swapped or
        // re-plugged since the scan): only the confirmed drive gets a password.
        if (!isConfirmedDrive(identify, disk)) {
            message = tr("%1 is no longer the disk you confirmed (its serial number differs). Nothing was "
                         "changed; rescan the disks and try again.")
                          .arg(disk.devicePath);
            return false;
        }
        if (!checkSecurityState(identify, &message))
            return false;
        // Taken from the IDENTIFY data just read, so it belongs to the drive that was checked.
        const quint32 eraseTimeout =
            eraseUnitTimeoutSeconds(bytes::u16(identify, EnhancedEraseTimeWord * 2), disk.sizeBytes);
        // Needed because ERASE UNIT is authorised by a password. From here on each failure must
        // pass through the cleanup below, or the drive would lock at its next power cycle.
        if (!ataSecurityCommand(*device, SetPassword, 0, PrepareTimeoutSeconds, &message,
                                securityBlock(temporaryPassword, false, false)))
            return false;
        // ERASE PREPARE has to come directly before ERASE UNIT, so no other command may be put
        // between them. If it fails, ERASE UNIT is not sent.
        if (ataSecurityCommand(*device, ErasePrepare, 0, PrepareTimeoutSeconds, &message)
            && ataSecurityCommand(*device, EraseUnit, 0, eraseTimeout, &message,
                                  securityBlock(temporaryPassword, false, true)))
            return true;
        // The erase did not run: take the temporary password off the drive again.
        QString cleanup;
        // The cleanup has its own error string so that message keeps the cause of the failed
        // erase; the warning is added to it on a new line.
        if (!ataSecurityCommand(*device, DisablePassword, 0, PrepareTimeoutSeconds, &cleanup,
                                securityBlock(temporaryPassword, false, false)))
            message += QLatin1Char('\n')
                + tr("The drive still has the temporary security password set; remove it with that password "
                     "before the next power cycle locks the drive.");
        return false;
    }();
    if (!done && error)
        *error = message;
    return done;
}
