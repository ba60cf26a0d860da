#include "services/monitoring/monitoringcycle.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/appsettings.h"
#include "services/alerts/alertmanager.h"
#include "services/monitoring/criticalactionlatch.h"
#include "services/monitoring/cyclealerts.h"

QList<DiskKeyMove> recordCycleHistory(HistoryDatabase& database, const QList<DiskInfo>& disks)
{
    QHash<QString, StoredDiskIdentity> stored;
    const QList<DiskKeyMove> moves
        = database.loadStoredDiskIdentities(&stored) ? planDiskKeyMoves(disks, stored) : QList<DiskKeyMove>();
    {
        // The moves land with the cycle's profiles and samples or not at all: a disk
        // whose history could not move is not recorded under its new key either, and
        // the next scan tries again.
        const HistoryDatabase::WriteBatch batch(database);
        for (const DiskKeyMove& move : moves) {
            copyDiskPrefs(move.fromKey, move.toKey); // the old key's are removed once the move landed
            database.moveDiskHistory(move.fromKey, move.toKey);
        }
        for (const DiskInfo& disk : disks) {
            database.upsertDiskProfile(disk);
            database.insertSample(disk);
        }
    }
    QList<DiskKeyMove> landed;
    if (moves.isEmpty() || !database.loadStoredDiskIdentities(&stored))
        return landed;
    for (const DiskKeyMove& move : moves) {
        if (stored.contains(move.fromKey))
            continue; // rolled back with the cycle
        removeDiskPrefs(move.fromKey);
        landed.append(move);
    }
    return landed;
}

void followDiskKeyMoves(const QList<DiskKeyMove>& moves, QHash<QString, DiskInfo>* previousStates,
                        CriticalActionLatch* latch)
{
    for (const DiskKeyMove& move : moves) {
        if (previousStates->contains(move.fromKey) && !previousStates->contains(move.toKey))
            previousStates->insert(move.toKey, previousStates->take(move.fromKey));
        if (latch)
            latch->moveDiskKey(move.fromKey, move.toKey);
    }
}

QList<AlertRecord> cycleAlerts(const QList<DiskInfo>& disks, const AlertConfig& config, const AppSettings& settings,
                               QHash<QString, DiskInfo>* previousStates, const QDateTime& now)
{
    QList<AlertRecord> alerts = AlertManager::evaluate(config, disks, *previousStates, now);
    alerts += driveChangeAlerts(*previousStates, disks, settings.alertOnDriveConnected,
                                settings.alertOnDriveDisconnected, now);
    // A disk whose health could not be read keeps its last read state as the baseline.
    *previousStates = AlertManager::nextPreviousStates(*previousStates, disks);
    return alerts;
}

QSet<QString> evaluatedDiskKeys(const QList<DiskInfo>& disks)
{
    QSet<QString> keys;
    for (const DiskInfo& disk : disks) {
        const QString key = HistoryDatabase::diskKey(disk);
        if (loadDiskPrefs(key).showInMainWindow)
            keys.insert(key);
    }
    return keys;
}
