#include "app/history/historydatabase.h"

#include "app/history/historysql.h"

#include <QSqlQuery>
#include <algorithm>

using namespace historysql;

namespace {

constexpr int kAttributeHistoryLimit = 500;

// Prepares and runs a read with its named values bound. Results are walked once,
// so the query is forward-only (no row cache). A failure is reported with the
// warning format when one is given.
bool runRead(QSqlQuery& q, const QString& sql, const QVariantMap& values, const char* warningFormat)
{
    q.setForwardOnly(true);
    q.prepare(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (q.exec())
        return true;
    if (warningFormat)
        qWarning(warningFormat, errorText(q.lastError()).constData());
    return false;
}

QList<AlertRecord> readAlerts(QSqlQuery& q, const QString& sql, const QVariantMap& values)
{
    QList<AlertRecord> alerts;
    if (!runRead(q, sql, values, nullptr))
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
    const QString sql = QStringLiteral(
        "SELECT sampled_at, temperature_c, health_score, reallocated_sectors, pending_sectors, "
        "uncorrectable_sectors, bytes_written FROM sample_logs WHERE disk_key = :key "
        "ORDER BY sampled_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey}, {QStringLiteral(":limit"), limit}};
    if (!runRead(q, sql, values, "loadSamples failed: %s"))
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
    const QString sql = QStringLiteral(
        "SELECT sampled_at, attr_name, current_val, worst_val, raw_val FROM smart_attr_history "
        "WHERE disk_key = :key AND attr_id = :id ORDER BY sampled_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey},
                                {QStringLiteral(":id"), attrId},
                                {QStringLiteral(":limit"), kAttributeHistoryLimit}};
    if (!runRead(q, sql, values, "loadSmartAttrSamples failed: %s"))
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
    const QString sql = QStringLiteral(
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "WHERE disk_key = :key ORDER BY alert_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey}, {QStringLiteral(":limit"), limit}};
    return readAlerts(q, sql, values);
}

QList<AlertRecord> HistoryDatabase::loadAllAlerts(int limit)
{
    QSqlQuery q(database());
    const QString sql = QStringLiteral(
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "ORDER BY alert_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":limit"), limit}};
    return readAlerts(q, sql, values);
}

QList<BenchmarkResult> HistoryDatabase::loadBenchmarks(const QString& diskKey, int limit)
{
    QList<BenchmarkResult> results;
    QSqlQuery q(database());
    const QString sql = QStringLiteral(
        "SELECT tested_at, file_size_mb, seq_read_mbps, seq_write_mbps, rand_read_4k_mbps, rand_write_4k_mbps, "
        "rand_read_4k_qd32_iops, rand_write_4k_qd32_iops, test_path, summary FROM benchmark_results "
        "WHERE disk_key = :key ORDER BY tested_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey}, {QStringLiteral(":limit"), limit}};
    if (!runRead(q, sql, values, nullptr))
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
