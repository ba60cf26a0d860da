#pragma once

#include "platform/storage/drive.h"

#include <QJsonObject>
#include <QList>
#include <optional>

namespace platform {

class SimDrive;

// The simulated ATA command set: one table line per command byte (plus, for
// SMART and the other feature-coded commands, the feature byte). A handler
// returns false only when the transfer does not fit the command (the host
// adapter rejects it); a command the drive refuses completes with abortAta.
namespace simata {

constexpr int AnyFeature = -1;

using Handler = bool (*)(SimDrive& drive, AtaCommand& command, quint32* error);

struct Entry {
    quint8 command;
    int feature;      // AnyFeature, or the features register the line is for
    Handler handler;
};

// Every command the simulated drives know; a group of commands lives in its
// own file and adds its lines here.
const QList<Entry>& commandTable();

// Runs a command through the table; unknown commands abort.
bool execute(SimDrive& drive, AtaCommand& command, quint32* error);

// Result helpers for handlers.
bool completeAta(AtaCommand& command);
bool abortAta(AtaCommand& command);
// False (with an error) unless the command moves exactly `length` bytes in `direction`.
bool expectTransfer(const AtaCommand& command, DataDirection direction, int length, quint32* error);

// Sets the last byte of a 512-byte page so that all its bytes add up to 0 (mod 256).
void setChecksum(QByteArray& page);
// A fixture number of an object member ("123", "0x7B" or a JSON number), else fallback.
quint64 fixtureNumber(const QJsonObject& object, const char* key, quint64 fallback = 0);

// Whether a SMART command (signature 4Fh/C2h) reaches a drive with the
// feature set (and, when needsEnabled, with it switched on).
bool smartAvailable(SimDrive& drive, const AtaCommand& command, bool needsEnabled);

// Pages a drive sends, built from its fixture (also used by other command groups).
QByteArray identifyPage(SimDrive& drive);
// The data page; selfTestStatus, when given, is the live self-test execution status (byte 363).
QByteArray smartDataPage(const QJsonObject& smart, std::optional<quint8> selfTestStatus = std::nullopt);
QByteArray smartThresholdPage(const QJsonObject& smart);

// Handlers of the SMART feature set and IDENTIFY DEVICE (simatasmart.cpp, simataidentify.cpp).
bool identifyDevice(SimDrive& drive, AtaCommand& command, quint32* error);
bool smartReadData(SimDrive& drive, AtaCommand& command, quint32* error);
bool smartReadThresholds(SimDrive& drive, AtaCommand& command, quint32* error);
bool smartEnable(SimDrive& drive, AtaCommand& command, quint32* error);
bool smartDisable(SimDrive& drive, AtaCommand& command, quint32* error);
bool smartReturnStatus(SimDrive& drive, AtaCommand& command, quint32* error);

// Handlers of the device self-test (simselftest.cpp) and READ LOG EXT (simatalogs.cpp).
bool smartExecuteOffline(SimDrive& drive, AtaCommand& command, quint32* error);
bool smartReadLog(SimDrive& drive, AtaCommand& command, quint32* error);
bool readLogExt(SimDrive& drive, AtaCommand& command, quint32* error);

// Handlers of STANDBY IMMEDIATE, acoustic management and the security feature set (simatacontrol.cpp).
bool standbyImmediate(SimDrive& drive, AtaCommand& command, quint32* error);
bool enableAcousticManagement(SimDrive& drive, AtaCommand& command, quint32* error);
bool disableAcousticManagement(SimDrive& drive, AtaCommand& command, quint32* error);
bool securitySetPassword(SimDrive& drive, AtaCommand& command, quint32* error);
bool securityUnlock(SimDrive& drive, AtaCommand& command, quint32* error);
bool securityErasePrepare(SimDrive& drive, AtaCommand& command, quint32* error);
bool securityEraseUnit(SimDrive& drive, AtaCommand& command, quint32* error);
bool securityFreezeLock(SimDrive& drive, AtaCommand& command, quint32* error);
bool securityDisablePassword(SimDrive& drive, AtaCommand& command, quint32* error);

} // namespace simata
} // namespace platform
