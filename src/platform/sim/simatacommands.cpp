/*
 * Routes a simulated ATA command to its handler and holds the result helpers that handlers share.
 * execute looks up the command and feature bytes in commandTable, then calls the handler it found
 * or aborts. Handlers check the transfer with expectTransfer and finish through completeAta or
 * abortAta, which fill the result registers from the ones sent.
 */
#include "platform/sim/simatacommands.h"

#include "platform/errorcodes.h"
#include "platform/sim/simdrivespec.h"
#include "platform/storage/acousticcodes.h"
#include "platform/storage/controlcodes.h"

namespace platform::simata {

const QList<Entry>& commandTable()
{
    static const QList<Entry> table = {
        {ata::IdentifyDevice, AnyFeature, &identifyDevice},
        {ata::Smart, ata::SmartReadData, &smartReadData},
        {ata::Smart, ata::SmartReadThresholds, &smartReadThresholds},
        {ata::Smart, ata::SmartEnable, &smartEnable},
        {ata::Smart, ata::SmartDisable, &smartDisable},
        {ata::Smart, ata::SmartReturnStatus, &smartReturnStatus},
        {ata::Smart, ata::SmartExecuteOffline, &smartExecuteOffline},
        {ata::Smart, ata::SmartReadLog, &smartReadLog},
        {ata::ReadLogExt, AnyFeature, &readLogExt},
        {ata::StandbyImmediate, AnyFeature, &standbyImmediate},
        {ata::SetFeatures, ata::SetFeaturesEnableAcoustic, &enableAcousticManagement},
        {ata::SetFeatures, ata::SetFeaturesDisableAcoustic, &disableAcousticManagement},
        {ata::SecuritySetPassword, AnyFeature, &securitySetPassword},
        {ata::SecurityUnlock, AnyFeature, &securityUnlock},
        {ata::SecurityErasePrepare, AnyFeature, &securityErasePrepare},
        {ata::SecurityEraseUnit, AnyFeature, &securityEraseUnit},
        {ata::SecurityFreezeLock, AnyFeature, &securityFreezeLock},
        {ata::SecurityDisablePassword, AnyFeature, &securityDisablePassword},
    };
    return table;
}

bool execute(SimDrive& drive, AtaCommand& command, quint32* error)
{
    const Entry* match = nullptr;
    for (const Entry& entry : commandTable()) {
        if (entry.command != command.current.command)
            continue;
        // An exact feature match ends the search, while an AnyFeature line is only remembered, so
        // the specific line wins wherever it stands in the table.
        if (entry.feature == command.current.features) {
            match = &entry;
            break;
        }
        if (entry.feature == AnyFeature && !match)
            match = &entry;
    }
    if (!match)
        return abortAta(command);
    return match->handler(drive, command, error);
}

bool completeAta(AtaCommand& command)
{
    // Starting from the registers sent lets a handler change single ones afterwards, as
    // smartReturnStatus does with the LBA bytes.
    command.result = command.current;
    command.result.features = 0;            // error register
    command.result.command = atastatus::Good;
    if (command.previous)
        command.resultPrevious = command.previous;
    return true;
}

bool abortAta(AtaCommand& command)
{
    command.result = command.current;
    command.result.features = atastatus::Abort;
    command.result.command = atastatus::Ready | atastatus::Error;
    // Clears the bytes but keeps the buffer's length. The return value stays true because the
    // refusal is reported in the registers.
    if (command.direction == DataDirection::In)
        command.data.fill('\0');
    return true;
}

bool expectTransfer(const AtaCommand& command, DataDirection direction, int length, quint32* error)
{
    if (command.direction == direction && command.data.size() == length)
        return true;
    if (error)
        *error = error::InvalidParameter;
    return false;
}

void setChecksum(QByteArray& page)
{
    quint8 sum = 0;
    for (int i = 0; i < ata::SectorSize - 1; ++i)
        sum = quint8(sum + quint8(page[i]));
    // This byte is left out of the sum and overwritten, so all others must be set before the call.
    // A sum of 0x30 stores 0xD0, and a sum of 0 wraps from 0x100 to 0.
    page[ata::SectorSize - 1] = char(quint8(0x100 - sum));
}

quint64 fixtureNumber(const QJsonObject& object, const char* key, quint64 fallback)
{
    // A missing key and a value that yields no number both give the fallback.
    return simJsonU64(object.value(QLatin1String(key))).value_or(fallback);
}

} // namespace platform::simata
