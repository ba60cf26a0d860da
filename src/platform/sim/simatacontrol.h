#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace platform {

// Power and security state of a simulated ATA drive: what STANDBY IMMEDIATE
// and the security feature set change. Initialised from the fixture's
// "ata.security" member (see tests/fixtures/drives/README.md).
struct SimAtaControlState {
    bool securitySupported = false;
    bool securityEnabled = false; // a user password is set
    bool locked = false;
    bool frozen = false;
    bool enhancedEraseSupported = false;
    QByteArray userPassword;      // 32 bytes, as the drive stores it
    QByteArray masterPassword;
    int failedPasswordAttempts = 0;
    bool erasePrepared = false;   // the previous security command was ERASE PREPARE
    int standbyCommands = 0;
    int acousticLevel = -1;       // set by SET FEATURES 42h, -1 when acoustic management is off
    int acousticCommands = 0;
    int erasesDone = 0;
    bool lastEraseEnhanced = false;
    quint32 lastEraseUnitTimeoutSeconds = 0; // of the last ERASE UNIT received
};

namespace simata {

SimAtaControlState controlStateFromFixture(const QJsonObject& ataSection);

// IDENTIFY DEVICE word 128 (security status) of a state.
quint16 securityStatusWord(const SimAtaControlState& state);

} // namespace simata
} // namespace platform
