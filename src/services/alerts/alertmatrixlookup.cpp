/*
 * Finds the settings row for an alert type by comparing the strings in turn; the result points
 * into the caller's matrix, so it is valid only while that matrix lives.
 */
#include "services/alerts/alertmatrixlookup.h"

#include "services/alerts/alerttypes.h"

const AlertMatrixEntry* alertMatrixEntry(const AlertMatrix& matrix, const QString& alertType)
{
    using namespace AlertTypes;
    if (alertType == temperature)
        return &matrix.temperature;
    if (alertType == predictFailure)
        return &matrix.predictFailure;
    if (alertType == healthScore)
        return &matrix.healthScore;
    if (alertType == healthDrop)
        return &matrix.healthDrop;
    if (alertType == reallocatedSectors || alertType == pendingSectors || alertType == uncorrectableSectors)
        return &matrix.badSectors;
    if (alertType == driveConnected)
        return &matrix.driveConnected;
    if (alertType == driveDisconnected)
        return &matrix.driveDisconnected;
    if (alertType == windowsDiskEvent)
        return &matrix.windowsDiskEvent;
    return nullptr;
}

AlertMatrixEntry* alertMatrixEntry(AlertMatrix& matrix, const QString& alertType)
{
    // The cast to const selects the overload above; without it this function would call itself
    // endlessly. Casting const away again is allowed because the caller's matrix is not const.
    return const_cast<AlertMatrixEntry*>(alertMatrixEntry(static_cast<const AlertMatrix&>(matrix), alertType));
}
