/*
 * Compares each scanned disk with its settings' limits and with its state from the previous scan,
 * and collects an alert record for each rule that applies. evaluate() only reads the previous
 * states; nextPreviousStates() builds the map to pass in at the following scan. The order matters:
 * evaluate a scan against the old map first, then replace it, since a map already rebuilt from the
 * same scan would hide drops and new bad sectors. Both methods find a disk by
 * HistoryDatabase::diskKey().
 */
#include "services/alerts/alertmanager.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"

namespace {

// Fills in the fields common to one disk's records. It holds references, so it must not outlive
// the loop pass that owns the key.
struct RecordSink {
    QList<AlertRecord>& records;
    const QString& diskKey;
    const QDateTime& now;

    void add(const QString& type, const QString& severity, const QString& message)
    {
        AlertRecord record;
        record.diskKey = diskKey;
        record.alertAt = now;
        record.alertType = type;
        record.severity = severity;
        record.message = message;
        records << record;
    }
};

} // namespace

QList<AlertRecord> AlertManager::evaluate(const AlertConfig& config, const QList<DiskInfo>& disks,
                                          const QHash<QString, DiskInfo>& previous, const QDateTime& now)
{
    using namespace AlertTypes;
    using namespace AlertSeverities;
    QList<AlertRecord> records;
    for (const DiskInfo& disk : disks) {
        const QString key = HistoryDatabase::diskKey(disk);
        const DiskPrefs prefs = loadDiskPrefs(key);
        if (!prefs.showInMainWindow)
            continue;
        const TempThresholds limits =
            effectiveTempThresholds(prefs, config.temperatureWarningC, config.temperatureCriticalC);
        const auto before = previous.constFind(key);
        const bool hasPrevious = before != previous.cend();
        const QString label = disk.model.isEmpty() ? key : disk.model;
        RecordSink sink{records, key, now};

        // Needs neither health data nor a previous state, so it can fire on a disk's first scan.
        if (config.onPredictFailure && disk.predictFailure)
            sink.add(predictFailure, critical, tr("%1: the drive's own SMART status predicts imminent failure.").arg(label));

        if (config.onTemperature) {
            // Critical is tested first, so one reading gives at most one temperature record; a
            // value equal to a limit already counts.
            if (disk.temperatureC >= limits.criticalC)
                sink.add(temperature, critical, tr("%1: Critical temperature %2 C.").arg(label).arg(disk.temperatureC));
            else if (disk.temperatureC >= limits.warningC)
                sink.add(temperature, warning, tr("%1: High temperature %2 C.").arg(label).arg(disk.temperatureC));
        }

        // A disk whose health could not be read has no score to judge or compare.
        const bool measured = hasHealthData(disk);
        if (config.onHealthScore && measured) {
            // A score of 39 is critical, 40 to 69 a warning, and 70 raises nothing.
            if (disk.healthScore <= 39)
                sink.add(healthScore, critical,
                         tr("%1: Health score is critical (%2).").arg(label).arg(disk.healthScore));
            else if (disk.healthScore <= 69)
                sink.add(healthScore, warning, tr("%1: Health score warning (%2).").arg(label).arg(disk.healthScore));
        }

        // The rules below read both states, so this check must stay ahead of the dereference of
        // the iterator.
        if (!hasPrevious || !measured || !hasHealthData(*before))
            continue;
        const DiskInfo& last = *before;
        // Positive when the score fell: 90 to 75 gives 15, which meets a threshold of 15. A risen
        // score gives a negative number.
        const int drop = last.healthScore - disk.healthScore;
        if (config.onHealthDrop && drop >= config.healthScoreDropWarning)
            sink.add(healthDrop, warning,
                     tr("%1: Health score dropped by %2 points (%3 -> %4).")
                         .arg(label).arg(drop).arg(last.healthScore).arg(disk.healthScore));
        if (!config.onNewBadSectors)
            continue;
        // Only a rise over the last state counts, so an unchanged non-zero count is not reported
        // again.
        if (disk.reallocatedSectors > last.reallocatedSectors)
            sink.add(reallocatedSectors, warning,
                     tr("%1: Reallocated sectors increased (%2 -> %3).")
                         .arg(label).arg(last.reallocatedSectors).arg(disk.reallocatedSectors));
        if (disk.pendingSectors > last.pendingSectors)
            sink.add(pendingSectors, warning,
                     tr("%1: Pending sectors increased (%2 -> %3).")
                         .arg(label).arg(last.pendingSectors).arg(disk.pendingSectors));
        if (disk.uncorrectableSectors > last.uncorrectableSectors)
            sink.add(uncorrectableSectors, critical,
                     tr("%1: Uncorrectable sectors increased (%2 -> %3).")
                         .arg(label).arg(last.uncorrectableSectors).arg(disk.uncorrectableSectors));
    }
    return records;
}

QHash<QString, DiskInfo> AlertManager::nextPreviousStates(const QHash<QString, DiskInfo>& previous,
                                                          const QList<DiskInfo>& disks)
{
    QHash<QString, DiskInfo> next;
    // Disks hidden from the main window are kept here too, so one shown again is compared with its
    // latest state.
    for (const DiskInfo& disk : disks) {
        const QString key = HistoryDatabase::diskKey(disk);
        const auto kept = previous.constFind(key);
        // With scores of 90, unreadable, then 60, the 90 is carried over the failed read and the
        // third scan sees a drop of 30.
        if (!hasHealthData(disk) && kept != previous.cend() && hasHealthData(*kept))
            next.insert(key, *kept);
        else
            next.insert(key, disk); // without health data it is compared with nothing, but stays listed
    }
    return next;
}
