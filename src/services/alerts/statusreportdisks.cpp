/*
 * Filters the disks in one pass, first by each disk's stored preference, then by its condition.
 */
#include "services/alerts/statusreportdisks.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"

QList<DiskInfo> selectStatusReportDisks(const QList<DiskInfo>& disks, const AppSettings& settings)
{
    QList<DiskInfo> selected;
    for (const DiskInfo& disk : disks) {
        if (!loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
            continue;
        const bool problem =
            disk.healthLevel == HealthWarning || disk.healthLevel == HealthCritical || disk.predictFailure;
        // With the setting off, healthy disks pass too; a failure prediction counts whatever the
        // health level.
        if (settings.alertsOnlyProblemDisks && !problem)
            continue;
        selected << disk;
    }
    return selected;
}
