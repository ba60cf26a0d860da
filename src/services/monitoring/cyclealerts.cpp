/*
 * Makes alert records from two sources: the difference between two disk lists, and events of the
 * system log. Disks are compared by their history key, while each event maps to exactly one record
 * whose severity depends on its ID. The functions work on their arguments and keep no state, so
 * the caller has to hold the previous list and replace it only after the comparison.
 */
#include "services/monitoring/cyclealerts.h"

#include "app/history/historydatabase.h"
#include "disk/displaynames.h"
#include "services/alerts/alerttypes.h"

#include <QCoreApplication>
#include <QSet>

namespace {

AlertRecord driveChangeRecord(const QString& key, const QString& type, const QString& message, const QDateTime& now)
{
    AlertRecord record;
    record.diskKey = key;
    record.alertAt = now;
    record.alertType = type;
    record.severity = AlertSeverities::warning;
    record.message = message;
    return record;
}

QString driveName(const DiskInfo& disk)
{
    return disk.model.isEmpty() ? deviceDisplayPath(disk) : disk.model;
}

} // namespace

QList<AlertRecord> driveChangeAlerts(const QHash<QString, DiskInfo>& previous, const QList<DiskInfo>& current,
                                     bool onConnected, bool onDisconnected, const QDateTime& now)
{
    QList<AlertRecord> records;
    // Without a baseline, every disk of the first scan would be reported as newly connected.
    if (previous.isEmpty())
        return records;
    QSet<QString> currentKeys;
    for (const DiskInfo& disk : current) {
        const QString key = HistoryDatabase::diskKey(disk);
        // Of several entries with one key the first counts. The set is filled even when connected
        // records are switched off, because the disconnected pass below needs it.
        if (currentKeys.contains(key))
            continue;
        currentKeys.insert(key);
        if (onConnected && !previous.contains(key))
            records << driveChangeRecord(
                key, AlertTypes::driveConnected,
                QCoreApplication::translate("Kestrova", "Drive connected: %1").arg(driveName(disk)), now);
    }
    if (!onDisconnected)
        return records;
    // QHash has no fixed order, so the keys are sorted to keep the sequence of records stable.
    QStringList previousKeys = previous.keys();
    previousKeys.sort();
    for (const QString& key : std::as_const(previousKeys)) {
        // With A and B before and B and C now, C was reported above and A is reported here. The
        // name comes from the previous list, as the current one no longer has the disk.
        if (!currentKeys.contains(key))
            records << driveChangeRecord(
                key, AlertTypes::driveDisconnected,
                QCoreApplication::translate("Kestrova", "Drive disconnected: %1").arg(driveName(previous.value(key))),
                now);
    }
    return records;
}

QString windowsDiskEventSeverity(quint16 eventId)
{
    const bool critical = eventId == 9 || eventId == 11 || eventId == 51 || eventId == 55;
    return critical ? AlertSeverities::critical : AlertSeverities::warning;
}

QList<AlertRecord> windowsDiskEventAlerts(const QList<WindowsDiskEventRecord>& events, const QDateTime& now)
{
    QList<AlertRecord> records;
    for (const WindowsDiskEventRecord& event : events) {
        AlertRecord record;
        // A fixed key that stands for no single disk. CriticalActionLatch does not latch these
        // records, because it leaves out their alert type.
        record.diskKey = QStringLiteral("system");
        record.alertAt = event.time.isValid() ? event.time : now;
        record.alertType = AlertTypes::windowsDiskEvent;
        record.severity = windowsDiskEventSeverity(event.eventId);
        record.message = event.message;
        records << record;
    }
    return records;
}
