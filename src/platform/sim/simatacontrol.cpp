/*
 * Simulates standby, acoustic management and the ATA security commands as changes to the drive's
 * SimAtaControlState. controlStateFromFixture builds the starting state, the handlers check and
 * change it, and securityStatusWord packs it for the IDENTIFY page. Each handler rejects a wrong
 * transfer before touching the state, and a refusal by the drive goes through abortAta. An erase
 * needs ERASE PREPARE first, and that permission is dropped by standby and by the other security
 * commands.
 */
#include "platform/sim/simatacontrol.h"

#include "platform/bytes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simdrive.h"
#include "platform/storage/controlcodes.h"

namespace platform::simata {

namespace {

constexpr int PasswordBytes = 32;
constexpr int AttemptsBeforeExpiry = 5;

// Control word of the security data block.
constexpr quint16 MasterIdentifier = 0x0001;
constexpr quint16 EnhancedEraseRequest = 0x0002;

// Cuts or zero-pads to exactly 32 bytes, the length taken from a command block, so passwords
// compare byte for byte. "abc" becomes three characters and 29 zeros.
QByteArray storedPassword(const QString& text) { return text.toLatin1().leftJustified(PasswordBytes, '\0', true); }

bool expectNoData(const AtaCommand& command, quint32* error) { return expectTransfer(command, DataDirection::None, 0, error); }

// The data-out security commands move one 512-byte block by PIO.
bool expectSecurityBlock(const AtaCommand& command, quint32* error)
{
    return expectTransfer(command, DataDirection::Out, ata::SectorSize, error) && !command.useDma;
}

// Bit 0 of the control word picks the password to compare, and the password itself sits in bytes 2
// to 33. A mismatch has a side effect, it uses up one attempt, so callers test this last, after
// every other reason to refuse.
bool passwordMatches(SimAtaControlState& s, const QByteArray& block)
{
    const bool master = bytes::u16(block, 0) & MasterIdentifier;
    const QByteArray given = block.mid(2, PasswordBytes);
    if (given == (master ? s.masterPassword : s.userPassword))
        return true;
    ++s.failedPasswordAttempts;
    return false;
}

// The fifth mismatch brings the count to 5, and from then on even the right password is refused.
// Of the handlers here, only a completed ERASE UNIT resets the count.
bool countExpired(const SimAtaControlState& s) { return s.failedPasswordAttempts >= AttemptsBeforeExpiry; }

} // namespace

bool standbyImmediate(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectNoData(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    s.erasePrepared = false;
    ++s.standbyCommands;
    return completeAta(command);
}

bool enableAcousticManagement(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectNoData(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    ++s.acousticCommands;
    // The requested level travels in the sector count register.
    s.acousticLevel = command.current.sectorCount;
    return completeAta(command);
}

bool disableAcousticManagement(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectNoData(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    ++s.acousticCommands;
    s.acousticLevel = -1;
    return completeAta(command);
}

bool securitySetPassword(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectSecurityBlock(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    s.erasePrepared = false;
    if (!s.securitySupported || s.frozen || s.locked)
        return abortAta(command);
    const QByteArray password = command.data.mid(2, PasswordBytes);
    // A master password is only stored. A user password also switches security on, but leaves the
    // drive unlocked.
    if (bytes::u16(command.data, 0) & MasterIdentifier) {
        s.masterPassword = password;
    } else {
        s.userPassword = password;
        s.securityEnabled = true;
    }
    return completeAta(command);
}

bool securityUnlock(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectSecurityBlock(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    s.erasePrepared = false;
    // The order matters: a frozen or expired drive aborts before the password is compared, so no
    // further attempt is counted.
    if (!s.securitySupported || s.frozen || countExpired(s) || !passwordMatches(s, command.data))
        return abortAta(command);
    s.locked = false;
    return completeAta(command);
}

bool securityErasePrepare(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectNoData(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    // A locked drive is accepted here and in ERASE UNIT, so it can be erased without being
    // unlocked first.
    if (!s.securitySupported || s.frozen)
        return abortAta(command);
    s.erasePrepared = true;
    return completeAta(command);
}

bool securityEraseUnit(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectSecurityBlock(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    // The permission is taken and cleared before any check, so an aborted ERASE UNIT uses it up
    // too and the host must send ERASE PREPARE again.
    const bool prepared = s.erasePrepared;
    s.erasePrepared = false;
    // Recorded before the checks, so refused erases leave their timeout here as well.
    s.lastEraseUnitTimeoutSeconds = command.timeoutSeconds;
    const bool enhanced = bytes::u16(command.data, 0) & EnhancedEraseRequest;
    if (!prepared || !s.securitySupported || s.frozen || !s.securityEnabled || countExpired(s)
        || (enhanced && !s.enhancedEraseSupported) || !passwordMatches(s, command.data))
        return abortAta(command);
    ++s.erasesDone;
    s.lastEraseEnhanced = enhanced;
    // The erase removes the user password and the lock with it, while the master password stays.
    // The emptied user password can't match the 32 bytes of a later block.
    s.securityEnabled = false;
    s.locked = false;
    s.userPassword.clear();
    s.failedPasswordAttempts = 0;
    return completeAta(command);
}

bool securityFreezeLock(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectNoData(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    s.erasePrepared = false;
    // A locked drive can't be frozen, but freezing a frozen one again succeeds. No handler here
    // clears the flag.
    if (!s.securitySupported || s.locked)
        return abortAta(command);
    s.frozen = true;
    return completeAta(command);
}

bool securityDisablePassword(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectSecurityBlock(command, error))
        return false;
    SimAtaControlState& s = drive.state().control;
    s.erasePrepared = false;
    // Unlike ERASE UNIT, this needs the drive unlocked first, even when the password given is
    // right.
    if (!s.securitySupported || s.frozen || s.locked || countExpired(s) || !passwordMatches(s, command.data))
        return abortAta(command);
    s.securityEnabled = false;
    s.userPassword.clear();
    return completeAta(command);
}

SimAtaControlState controlStateFromFixture(const QJsonObject& ataSection)
{
    SimAtaControlState s;
    // Without a "security" object the defaults stand, so the drive has no security feature set.
    // With one, support is assumed unless it says otherwise.
    if (!ataSection.value(QLatin1String("security")).isObject())
        return s;
    const QJsonObject security = ataSection.value(QLatin1String("security")).toObject();
    s.securitySupported = security.value(QLatin1String("supported")).toBool(true);
    s.frozen = security.value(QLatin1String("frozen")).toBool(false);
    s.enhancedEraseSupported = security.value(QLatin1String("enhancedErase")).toBool(true);
    s.masterPassword = storedPassword(security.value(QLatin1String("masterPassword")).toString());
    const QString user = security.value(QLatin1String("userPassword")).toString();
    s.securityEnabled = !user.isEmpty();
    s.userPassword = s.securityEnabled ? storedPassword(user) : QByteArray();
    // A lock without a user password is ignored, which keeps locked from being set while security
    // is off.
    s.locked = s.securityEnabled && security.value(QLatin1String("locked")).toBool(false);
    return s;
}

quint16 securityStatusWord(const SimAtaControlState& s)
{
    if (!s.securitySupported)
        return 0;
    // A drive with security enabled, locked and enhanced erase supported gives 0x0001 + 0x0002 +
    // 0x0004 + 0x0020 = 0x0027.
    return quint16(0x0001 | (s.securityEnabled ? 0x0002 : 0) | (s.locked ? 0x0004 : 0) | (s.frozen ? 0x0008 : 0)
                   | (countExpired(s) ? 0x0010 : 0) | (s.enhancedEraseSupported ? 0x0020 : 0));
}

} // namespace platform::simata
