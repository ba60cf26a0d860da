#include "app/history/historydatabase.h"

#include "app/history/historysql.h"
#include "disk/displaynames.h"

#include <QSqlQuery>

using namespace historysql;

namespace {

QString mediaTypeText(int mediaType)
{
    switch (mediaType) {
    case MediaHdd: return QStringLiteral("HDD");
    case MediaSsd: return QStringLiteral("SSD");
    default: return QStringLiteral("Unknown");
    }
}

} // namespace

HistoryDatabase::WriteBatch::WriteBatch(HistoryDatabase& database)
    : m_connectionName(database.m_connectionName), m_owned(beginUnlessOpen(database.database()))
{
}

HistoryDatabase::WriteBatch::~WriteBatch()
{
    commitOwned(QSqlDatabase::database(m_connectionName, false), m_owned);
}

bool HistoryDatabase::useWriteAheadLog()
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()
        || q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return false;
    return q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void HistoryDatabase::upsertDiskProfile(const DiskInfo& disk)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO disks (disk_key, serial_number, model, firmware, bus_type, media_type, capacity_bytes, "
        "device_path, first_seen, last_seen) VALUES (:key, :serial, :model, :firmware, :bus, :media, :capacity, "
        ":path, :now, :now) ON CONFLICT(disk_key) DO UPDATE SET serial_number = excluded.serial_number, "
        "model = excluded.model, firmware = excluded.firmware, bus_type = excluded.bus_type, "
        "media_type = excluded.media_type, capacity_bytes = excluded.capacity_bytes, "
        "device_path = excluded.device_path, last_seen = excluded.last_seen"));
    q.bindValue(QStringLiteral(":key"), diskKey(disk));
    q.bindValue(QStringLiteral(":serial"), disk.serial);
    q.bindValue(QStringLiteral(":model"), disk.model);
    q.bindValue(QStringLiteral(":firmware"), disk.firmware);
    q.bindValue(QStringLiteral(":bus"), busTypeName(disk.busType));
    q.bindValue(QStringLiteral(":media"), mediaTypeText(disk.mediaType));
    q.bindValue(QStringLiteral(":capacity"), qint64(disk.sizeBytes));
    q.bindValue(QStringLiteral(":path"), disk.devicePath);
    q.bindValue(QStringLiteral(":now"), toDbTime(m_clock()));
    if (!q.exec())
        qWarning("upsertDiskProfile failed: %s", errorText(q.lastError()).constData());
}

void HistoryDatabase::insertSample(const DiskInfo& disk)
{
    const QString key = diskKey(disk);
    const QDateTime now = m_clock();
    // One commit for the sample and its attribute rows: a monitoring cycle must not
    // pay one disk sync per attribute.
    ScopedTransaction transaction(database());
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO sample_logs (disk_key, sampled_at, temperature_c, health_score, reallocated_sectors, "
        "pending_sectors, uncorrectable_sectors, bytes_written) VALUES (:key, :at, :temp, :score, :realloc, "
        ":pending, :uncorr, :written)"));
    q.bindValue(QStringLiteral(":key"), key);
    q.bindValue(QStringLiteral(":at"), toDbTime(now));
    q.bindValue(QStringLiteral(":temp"), int(disk.temperatureC));
    q.bindValue(QStringLiteral(":score"), int(disk.healthScore));
    q.bindValue(QStringLiteral(":realloc"), qint64(disk.reallocatedSectors));
    q.bindValue(QStringLiteral(":pending"), qint64(disk.pendingSectors));
    q.bindValue(QStringLiteral(":uncorr"), qint64(disk.uncorrectableSectors));
    q.bindValue(QStringLiteral(":written"), qint64(disk.bytesWritten));
    if (!q.exec())
        qWarning("insertSample failed: %s", errorText(q.lastError()).constData());
    if (!disk.attributes.isEmpty())
        insertSmartAttrSamples(key, now, disk.attributes);
}

void HistoryDatabase::insertSmartAttrSamples(const QString& diskKey, const QDateTime& time,
                                             const QList<SmartAttribute>& attributes)
{
    ScopedTransaction transaction(database());
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO smart_attr_history (disk_key, sampled_at, attr_id, attr_name, current_val, worst_val, raw_val) "
        "VALUES (:key, :at, :id, :name, :cur, :wor, :raw)"));
    q.bindValue(QStringLiteral(":key"), diskKey);
    q.bindValue(QStringLiteral(":at"), toDbTime(time));
    for (const SmartAttribute& attribute : attributes) {
        q.bindValue(QStringLiteral(":id"), attribute.id);
        q.bindValue(QStringLiteral(":name"), attribute.name);
        q.bindValue(QStringLiteral(":cur"), attribute.current);
        q.bindValue(QStringLiteral(":wor"), attribute.worst);
        q.bindValue(QStringLiteral(":raw"), qint64(attribute.raw));
        if (!q.exec())
            qWarning("insertSmartAttrSamples failed: %s (%s)", attribute.name.toLocal8Bit().constData(),
                     errorText(q.lastError()).constData());
    }
}

void HistoryDatabase::insertAlert(const AlertRecord& alert)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO alerts (disk_key, alert_at, alert_type, severity, message, acknowledged) "
        "VALUES (:key, :at, :type, :severity, :message, 0)"));
    q.bindValue(QStringLiteral(":key"), alert.diskKey);
    q.bindValue(QStringLiteral(":at"), toDbTime(alert.alertAt));
    q.bindValue(QStringLiteral(":type"), alert.alertType);
    q.bindValue(QStringLiteral(":severity"), alert.severity);
    q.bindValue(QStringLiteral(":message"), alert.message);
    if (!q.exec())
        qWarning("insertAlert failed: %s", errorText(q.lastError()).constData());
}

void HistoryDatabase::insertBenchmark(const QString& diskKey, const BenchmarkResult& result)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO benchmark_results (disk_key, tested_at, file_size_mb, seq_read_mbps, seq_write_mbps, "
        "rand_read_4k_mbps, rand_write_4k_mbps, rand_read_4k_qd32_iops, rand_write_4k_qd32_iops, test_path, summary) "
        "VALUES (:key, :at, :size, :sread, :swrite, :rread, :rwrite, :rread32, :rwrite32, :path, :summary)"));
    q.bindValue(QStringLiteral(":key"), diskKey);
    q.bindValue(QStringLiteral(":at"), toDbTime(result.testedAt));
    q.bindValue(QStringLiteral(":size"), int(result.fileSizeMB));
    q.bindValue(QStringLiteral(":sread"), result.seqReadMBps);
    q.bindValue(QStringLiteral(":swrite"), result.seqWriteMBps);
    q.bindValue(QStringLiteral(":rread"), result.rand4kReadMBps);
    q.bindValue(QStringLiteral(":rwrite"), result.rand4kWriteMBps);
    q.bindValue(QStringLiteral(":rread32"), result.rand4kQd32ReadIops);
    q.bindValue(QStringLiteral(":rwrite32"), result.rand4kQd32WriteIops);
    q.bindValue(QStringLiteral(":path"), result.testPath);
    q.bindValue(QStringLiteral(":summary"), result.summary);
    if (!q.exec())
        qWarning("insertBenchmark failed: %s", errorText(q.lastError()).constData());
}

bool HistoryDatabase::setAlertAcknowledged(qint64 alertId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE alerts SET acknowledged = :ack WHERE id = :id"));
    q.bindValue(QStringLiteral(":ack"), 1);
    q.bindValue(QStringLiteral(":id"), alertId);
    if (!q.exec()) {
        qWarning("setAlertAcknowledged failed: %s", errorText(q.lastError()).constData());
        return false;
    }
    return q.numRowsAffected() > 0;
}

bool HistoryDatabase::acknowledgeAllAlerts()
{
    QSqlQuery q(database());
    return q.exec(QStringLiteral("UPDATE alerts SET acknowledged = 1"));
}

bool HistoryDatabase::clearAlerts()
{
    QSqlQuery q(database());
    return q.exec(QStringLiteral("DELETE FROM alerts"));
}
