#include "services/monitoring/monitoringcycle.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/appsettings.h"
#include "services/alerts/alertmanager.h"
#include "services/monitoring/criticalactionlatch.h"
#include "services/monitoring/cyclealerts.h"

QList<DiskKeyMove> recordCycleHistory(HistoryDatabase& database, const QList<DiskInfo>& disks)
{
    QList<DiskKeyMove> moves;
    QList<DiskInfo> moved;
    {
        // The moves land with the cycle's profiles and samples or not at all: a disk
        // whose history could not move is not recorded under its new key either, and
        // the next scan tries again.
        const HistoryDatabase::WriteBatch batch(database);
        for (const DiskInfo& disk : disks) {
            const QString fromKey = database.bridgeKeyToAdopt(disk);
            if (!fromKey.isEmpty()) {
                const QString toKey = HistoryDatabase::diskKey(disk);
                copyDiskPrefs(fromKey, toKey); // the old key's are removed once the move landed
                if (database.moveDiskHistory(fromKey, toKey)) {
                    moves.append({fromKey, toKey});
                    moved.append(disk);
                }
            }
            database.upsertDiskProfile(disk);
            database.insertSample(disk);
        }
    }
    QList<DiskKeyMove> landed;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (!database.bridgeKeyToAdopt(moved.at(i)).isEmpty())
            continue; // rolled back with the cycle
        removeDiskPrefs(moves.at(i).fromKey);
        landed.append(moves.at(i));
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
