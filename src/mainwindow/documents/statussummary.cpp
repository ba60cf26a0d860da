/*
 * Filters a disk list by a predicate and reduces the result to counts, the lowest health and the
 * highest temperature in one pass. Callers with an already filtered list use
 * summarizeMonitoredDisks() directly; computeStatusSummary() filters first.
 */
#include "mainwindow/documents/statussummary.h"

QList<DiskInfo> monitoredDisks(const QList<DiskInfo>& disks, const MonitoredDiskTest& isMonitored)
{
    QList<DiskInfo> monitored;
    for (const DiskInfo& disk : disks) {
        if (isMonitored(disk))
            monitored.append(disk);
    }
    return monitored;
}

StatusSummary summarizeMonitoredDisks(const QList<DiskInfo>& monitored)
{
    StatusSummary summary;
    int scored = 0;
    for (const DiskInfo& disk : monitored) {
        ++summary.monitoredDisks;
        // A disk whose health could not be read (-1) has no score to compare.
        if (disk.healthScore >= 0) {
            summary.lowestHealthPercent = qMin(summary.lowestHealthPercent, int(disk.healthScore));
            ++scored;
        }
        if (disk.temperatureC >= 0)
            summary.highestTemperatureC = qMax(summary.highestTemperatureC, int(disk.temperatureC));
        // A disk counts at one level only, so the two counts never overlap.
        if (disk.healthLevel == HealthCritical)
            ++summary.criticalDisks;
        else if (disk.healthLevel == HealthWarning)
            ++summary.warningDisks;
    }
    // Without this, the starting value 100 would report perfect health. Scores of 90 and -1 give
    // 90; a lone -1 gives -1.
    if (scored == 0)
        summary.lowestHealthPercent = -1; // no disk, or none read: no score, not a dead disk
    return summary;
}

StatusSummary computeStatusSummary(const QList<DiskInfo>& disks, const MonitoredDiskTest& isMonitored)
{
    return summarizeMonitoredDisks(monitoredDisks(disks, isMonitored));
}
