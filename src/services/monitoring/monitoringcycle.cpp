#include "services/monitoring/monitoringcycle.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/appsettings.h"
#include "services/alerts/alertmanager.h"
#include "services/monitoring/cyclealerts.h"

void recordCycleHistory(HistoryDatabase& database, const QList<DiskInfo>& disks)
{
    const HistoryDatabase::WriteBatch batch(database);
    for (const DiskInfo& disk : disks) {
        database.upsertDiskProfile(disk);
        database.insertSample(disk);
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
