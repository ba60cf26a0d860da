/*
 * Writes disks, samples, attribute rows, alerts and benchmark results to the history database, and
 * acknowledges or deletes alerts. The inserting methods share one pattern: open a WriteGroup, run
 * the statements only if it began, then return the result of commit() on success or of abandon(),
 * which is false, on failure. Times pass through toDbTime, so they are stored as UTC text.
 * Acknowledging and clearing alerts are single statements run without a group.
 */
#include "app/history/historydatabase.h"

#include "app/history/historysql.h"
#include "app/history/historywritegroup.h"
#include "disk/displaynames.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace historysql;

bool HistoryDatabase::useWriteAheadLog()
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()
        || q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return false;
    // Reached only in WAL mode, where NORMAL leaves out the sync at each commit: a power cut may
    // lose the latest commits but does not corrupt the database.
    return q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

// Inserts the disk or, when its key is already stored, updates that row. The update list leaves
// out first_seen, so a disk stored on Monday and again on Friday keeps Monday there and gets
// Friday as last_seen.
bool HistoryDatabase::upsertDiskProfile(const DiskInfo& disk)
{
    WriteGroup group(*this, "upsertDiskProfile failed: %s");
    QSqlQuery q(database());
    // With begun() false the statement is skipped and abandon() only returns false, so the failure
    // is reported once, by the group.
    const bool ok = group.begun() && runStatement(q,
                 QStringLiteral(
                     "INSERT INTO disks (disk_key, serial_number, model, firmware, bus_type, media_type, "
                     "capacity_bytes, device_path, first_seen, last_seen) VALUES (:key, :serial, :model, :firmware, "
                     ":bus, :media, :capacity, :path, :now, :now) ON CONFLICT(disk_key) DO UPDATE SET "
                     "serial_number = excluded.serial_number, model = excluded.model, firmware = excluded.firmware, "
                     "bus_type = excluded.bus_type, media_type = excluded.media_type, "
                     "capacity_bytes = excluded.capacity_bytes, device_path = excluded.device_path, "
                     "last_seen = excluded.last_seen"),
                 {{QStringLiteral(":key"), diskKey(disk)},
                  {QStringLiteral(":serial"), disk.serial},
                  {QStringLiteral(":model"), disk.model},
                  {QStringLiteral(":firmware"), disk.firmware},
                  {QStringLiteral(":bus"), busTypeName(disk.busType)},
                  {QStringLiteral(":media"), mediaTypeName(disk.mediaType)},
                  {QStringLiteral(":capacity"), qint64(disk.sizeBytes)},
                  {QStringLiteral(":path"), deviceDisplayPath(disk)}, // the device node where the platform names one
                  {QStringLiteral(":now"), toDbTime(m_clock())}},
                 "upsertDiskProfile failed: %s");
    return ok ? group.commit() : group.abandon();
}

bool HistoryDatabase::insertSample(const DiskInfo& disk)
{
    const QString key = diskKey(disk);
    // The clock is read once, so the sample and its attribute rows carry the same sampled_at.
    const QDateTime now = m_clock();
    // One commit for the sample and its attribute rows: a monitoring cycle must not
    // pay one disk sync per attribute, and a sample never lands without its rows.
    WriteGroup group(*this, "insertSample failed: %s");
    QSqlQuery q(database());
    // One failed attribute row makes this false, and abandon() then removes the sample row too;
    // inside a batch, the batch's earlier writes go with it.
    const bool ok = group.begun()
        && runStatement(q,
                        QStringLiteral("INSERT INTO sample_logs (disk_key, sampled_at, temperature_c, health_score, "
                                       "reallocated_sectors, pending_sectors, uncorrectable_sectors, bytes_written) "
                                       "VALUES (:key, :at, :temp, :score, :realloc, :pending, :uncorr, :written)"),
                        {{QStringLiteral(":key"), key},
                         {QStringLiteral(":at"), toDbTime(now)},
                         {QStringLiteral(":temp"), int(disk.temperatureC)},
                         {QStringLiteral(":score"), int(disk.healthScore)},
                         {QStringLiteral(":realloc"), qint64(disk.reallocatedSectors)},
                         {QStringLiteral(":pending"), qint64(disk.pendingSectors)},
                         {QStringLiteral(":uncorr"), qint64(disk.uncorrectableSectors)},
                         {QStringLiteral(":written"), qint64(disk.bytesWritten)}},
                        "insertSample failed: %s")
        && writeAttributeRows(key, now, disk.attributes);
    return ok ? group.commit() : group.abandon();
}

bool HistoryDatabase::insertSmartAttrSamples(const QString& diskKey, const QDateTime& time,
                                             const QList<SmartAttribute>& attributes)
{
    WriteGroup group(*this, "insertSmartAttrSamples failed: %s");
    const bool ok = group.begun() && writeAttributeRows(diskKey, time, attributes);
    return ok ? group.commit() : group.abandon();
}

// Stops at the first row that fails: the caller rolls the rows written so far back.
bool HistoryDatabase::writeAttributeRows(const QString& diskKey, const QDateTime& time,
                                         const QList<SmartAttribute>& attributes)
{
    // A disk without attributes still gets its sample, because an empty list counts as success.
    if (attributes.isEmpty())
        return true;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO smart_attr_history (disk_key, sampled_at, attr_id, attr_name, current_val, worst_val, raw_val) "
        "VALUES (:key, :at, :id, :name, :cur, :wor, :raw)"));
    // Key and time are bound once and stay bound through each exec(); the loop replaces only the
    // five values that belong to an attribute.
    q.bindValue(QStringLiteral(":key"), diskKey);
    q.bindValue(QStringLiteral(":at"), toDbTime(time));
    for (const SmartAttribute& attribute : attributes) {
        q.bindValue(QStringLiteral(":id"), attribute.id);
        q.bindValue(QStringLiteral(":name"), attribute.name);
        q.bindValue(QStringLiteral(":cur"), attribute.current);
        q.bindValue(QStringLiteral(":wor"), attribute.worst);
        // SQLite integers are signed 64-bit, so a raw value of 2^63 or more is stored as a
        // negative number and loadSmartAttrSamples casts it back. SQL that compares or sorts
        // raw_val sees the negative number.
        q.bindValue(QStringLiteral(":raw"), qint64(attribute.raw));
        if (!q.exec()) {
            qWarning("insertSmartAttrSamples failed: %s (%s)", attribute.name.toLocal8Bit().constData(),
                     errorText(q.lastError()).constData());
            return false;
        }
    }
    return true;
}

// Stores the alert as unacknowledged whatever alert.acknowledged says. alert.id is ignored, and
// the new row's id is not handed back.
bool HistoryDatabase::insertAlert(const AlertRecord& alert)
{
    WriteGroup group(*this, "insertAlert failed: %s");
    QSqlQuery q(database());
    const bool ok = group.begun() && runStatement(q,
                 QStringLiteral("INSERT INTO alerts (disk_key, alert_at, alert_type, severity, message, acknowledged) "
                                "VALUES (:key, :at, :type, :severity, :message, 0)"),
                 {{QStringLiteral(":key"), alert.diskKey},
                  {QStringLiteral(":at"), toDbTime(alert.alertAt)},
                  {QStringLiteral(":type"), alert.alertType},
                  {QStringLiteral(":severity"), alert.severity},
                  {QStringLiteral(":message"), alert.message}},
                 "insertAlert failed: %s");
    return ok ? group.commit() : group.abandon();
}

// loadBenchmarks reads these columns by position, so a new measurement has to be added here, in
// the SELECT list and in that decoder together.
bool HistoryDatabase::insertBenchmark(const QString& diskKey, const BenchmarkResult& result)
{
    WriteGroup group(*this, "insertBenchmark failed: %s");
    QSqlQuery q(database());
    const bool ok = group.begun() && runStatement(q,
                 QStringLiteral("INSERT INTO benchmark_results (disk_key, tested_at, file_size_mb, seq_read_mbps, "
                                "seq_write_mbps, rand_read_4k_mbps, rand_write_4k_mbps, rand_read_4k_qd32_iops, "
                                "rand_write_4k_qd32_iops, test_path, summary) VALUES (:key, :at, :size, :sread, "
                                ":swrite, :rread, :rwrite, :rread32, :rwrite32, :path, :summary)"),
                 {{QStringLiteral(":key"), diskKey},
                  {QStringLiteral(":at"), toDbTime(result.testedAt)},
                  {QStringLiteral(":size"), int(result.fileSizeMB)},
                  {QStringLiteral(":sread"), result.seqReadMBps},
                  {QStringLiteral(":swrite"), result.seqWriteMBps},
                  {QStringLiteral(":rread"), result.rand4kReadMBps},
                  {QStringLiteral(":rwrite"), result.rand4kWriteMBps},
                  {QStringLiteral(":rread32"), result.rand4kQd32ReadIops},
                  {QStringLiteral(":rwrite32"), result.rand4kQd32WriteIops},
                  {QStringLiteral(":path"), result.testPath},
                  {QStringLiteral(":summary"), result.summary}},
                 "insertBenchmark failed: %s");
    return ok ? group.commit() : group.abandon();
}

// True only if a row with this id exists. SQLite counts matched rows, not changed values, so
// acknowledging an alert twice gives true both times, while an unknown id gives false without a
// warning.
bool HistoryDatabase::setAlertAcknowledged(qint64 alertId)
{
    QSqlQuery q(database());
    return runStatement(q, QStringLiteral("UPDATE alerts SET acknowledged = :ack WHERE id = :id"),
                        {{QStringLiteral(":ack"), 1}, {QStringLiteral(":id"), alertId}},
                        "setAlertAcknowledged failed: %s")
        && q.numRowsAffected() > 0;
}

// Covers the alerts of all disks and succeeds on an empty table too. The driver's text goes to
// *error, which may be null and is left untouched on success; nothing is printed.
bool HistoryDatabase::acknowledgeAllAlerts(QString* error)
{
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("UPDATE alerts SET acknowledged = 1")))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// Deletes unacknowledged alerts as well, for all disks. No WriteGroup is involved, so a failure
// here does not mark an open batch as failed.
bool HistoryDatabase::clearAlerts(QString* error)
{
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("DELETE FROM alerts")))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}
