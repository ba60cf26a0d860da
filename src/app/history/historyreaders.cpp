#include "app/history/historydatabase.h"

#include "app/history/historysql.h"

#include <QSqlQuery>
#include <algorithm>

using namespace historysql;

namespace {

constexpr int kAttributeHistoryLimit = 500;

// Runs a prepared read; newest-first statements are turned oldest-first by the caller.
bool runRead(QSqlQuery& q, const char* warningFormat)
{
    if (q.exec())
        return true;
    if (warningFormat)
        qWarning(warningFormat, errorText(q.lastError()).constData());
    return false;
}

QList<AlertRecord> readAlerts(QSqlQuery& q)
{
    QList<AlertRecord> alerts;
    if (!runRead(q, nullptr))
        return alerts;
    while (q.next()) {
        AlertRecord a;
        a.id = q.value(0).toLongLong();
        a.diskKey = q.value(1).toString();
        a.alertAt = fromDbTime(q.value(2).toString());
        a.alertType = q.value(3).toString();
        a.severity = q.value(4).toString();
        a.message = q.value(5).toString();
        a.acknowledged = q.value(6).toInt() != 0;
        alerts.append(a);
    }
    return alerts;
}

} // namespace

QList<DiskSample> HistoryDatabase::loadSamples(const QString& diskKey, int limit)
{
    QList<DiskSample> samples;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT sampled_at, temperature_c, health_score, reallocated_sectors, pending_sectors, "
        "uncorrectable_sectors, bytes_written FROM sample_logs WHERE disk_key = :key "
        "ORDER BY sampled_at DESC, id DESC LIMIT :limit"));
    q.bindValue(QStringLiteral(":key"), diskKey);
    q.bindValue(QStringLiteral(":limit"), limit);
    if (!runRead(q, "loadSamples failed: %s"))
        return samples;
    while (q.next()) {
        DiskSample s;
        s.sampledAt = fromDbTime(q.value(0).toString());
        s.temperatureC = q.value(1).toInt();
        s.healthScore = q.value(2).toInt();
        s.reallocatedSectors = q.value(3).toULongLong();
        s.pendingSectors = q.value(4).toULongLong();
        s.uncorrectableSectors = q.value(5).toULongLong();
        s.bytesWritten = q.value(6).toULongLong();
        samples.append(s);
    }
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<SmartAttrSample> HistoryDatabase::loadSmartAttrSamples(const QString& diskKey, int attrId)
{
    QList<SmartAttrSample> samples;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT sampled_at, attr_name, current_val, worst_val, raw_val FROM smart_attr_history "
        "WHERE disk_key = :key AND attr_id = :id ORDER BY sampled_at DESC, id DESC LIMIT :limit"));
    q.bindValue(QStringLiteral(":key"), diskKey);
    q.bindValue(QStringLiteral(":id"), attrId);
    q.bindValue(QStringLiteral(":limit"), kAttributeHistoryLimit);
    if (!runRead(q, "loadSmartAttrSamples failed: %s"))
        return samples;
    while (q.next()) {
        SmartAttrSample s;
        s.sampledAt = fromDbTime(q.value(0).toString());
        s.attrId = attrId;
        s.attrName = q.value(1).toString();
        s.current = q.value(2).toInt();
        s.worst = q.value(3).toInt();
        s.raw = q.value(4).toULongLong();
        samples.append(s);
    }
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<AlertRecord> HistoryDatabase::loadAlerts(const QString& diskKey, int limit)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "WHERE disk_key = :key ORDER BY alert_at DESC, id DESC LIMIT :limit"));
    q.bindValue(QStringLiteral(":key"), diskKey);
    q.bindValue(QStringLiteral(":limit"), limit);
    return readAlerts(q);
}

QList<AlertRecord> HistoryDatabase::loadAllAlerts(int limit)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "ORDER BY alert_at DESC, id DESC LIMIT :limit"));
    q.bindValue(QStringLiteral(":limit"), limit);
    return readAlerts(q);
}

QList<BenchmarkResult> HistoryDatabase::loadBenchmarks(const QString& diskKey, int limit)
{
    QList<BenchmarkResult> results;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT tested_at, file_size_mb, seq_read_mbps, seq_write_mbps, rand_read_4k_mbps, rand_write_4k_mbps, "
        "rand_read_4k_qd32_iops, rand_write_4k_qd32_iops, test_path, summary FROM benchmark_results "
        "WHERE disk_key = :key ORDER BY tested_at DESC, id DESC LIMIT :limit"));
    q.bindValue(QStringLiteral(":key"), diskKey);
    q.bindValue(QStringLiteral(":limit"), limit);
    if (!runRead(q, nullptr))
        return results;
    while (q.next()) {
        BenchmarkResult r;
        r.testedAt = fromDbTime(q.value(0).toString());
        r.fileSizeMB = q.value(1).toInt();
        r.seqReadMBps = q.value(2).toDouble();
        r.seqWriteMBps = q.value(3).toDouble();
        r.rand4kReadMBps = q.value(4).toDouble();
        r.rand4kWriteMBps = q.value(5).toDouble();
        r.rand4kQd32ReadIops = q.value(6).toDouble();
        r.rand4kQd32WriteIops = q.value(7).toDouble();
        r.testPath = q.value(8).toString();
        r.summary = q.value(9).toString();
        results.append(r);
    }
    return results;
}
