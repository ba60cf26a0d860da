#include "app/history/historydatabase.h"

#include "app/history/historysql.h"
#include "app/history/localtimereader.h"

#include <QSqlQuery>
#include <algorithm>

using namespace historysql;

namespace {

constexpr int kAttributeHistoryLimit = 500;

// Runs a read and decodes each result row. Results are walked once, so the query
// is forward-only (no row cache). A failed read gives no rows.
template <typename Row, typename Decode>
QList<Row> readRows(const QSqlDatabase& db, const QString& sql, const QVariantMap& values, const char* warningFormat,
                    Decode decode)
{
    QList<Row> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!runStatement(q, sql, values, warningFormat))
        return rows;
    const LocalTimeReader localTime;
    while (q.next())
        rows.append(decode(q, localTime));
    return rows;
}

AlertRecord alertFromRow(const QSqlQuery& q, const LocalTimeReader& localTime)
{
    AlertRecord a;
    a.id = q.value(0).toLongLong();
    a.diskKey = q.value(1).toString();
    a.alertAt = localTime(q.value(2).toString());
    a.alertType = q.value(3).toString();
    a.severity = q.value(4).toString();
    a.message = q.value(5).toString();
    a.acknowledged = q.value(6).toInt() != 0;
    return a;
}

} // namespace

QList<DiskSample> HistoryDatabase::loadSamples(const QString& diskKey, int limit)
{
    const QString sql = QStringLiteral(
        "SELECT sampled_at, temperature_c, health_score, reallocated_sectors, pending_sectors, "
        "uncorrectable_sectors, bytes_written FROM sample_logs WHERE disk_key = :key "
        "ORDER BY sampled_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey}, {QStringLiteral(":limit"), limit}};
    QList<DiskSample> samples =
        readRows<DiskSample>(database(), sql, values, "loadSamples failed: %s", [](const QSqlQuery& q, const LocalTimeReader& localTime) {
            DiskSample s;
            s.sampledAt = localTime(q.value(0).toString());
            s.temperatureC = q.value(1).toInt();
            s.healthScore = q.value(2).toInt();
            s.reallocatedSectors = q.value(3).toULongLong();
            s.pendingSectors = q.value(4).toULongLong();
            s.uncorrectableSectors = q.value(5).toULongLong();
            s.bytesWritten = q.value(6).toULongLong();
            return s;
        });
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<SmartAttrSample> HistoryDatabase::loadSmartAttrSamples(const QString& diskKey, int attrId)
{
    const QString sql = QStringLiteral(
        "SELECT sampled_at, attr_name, current_val, worst_val, raw_val FROM smart_attr_history "
        "WHERE disk_key = :key AND attr_id = :id ORDER BY sampled_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey},
                                {QStringLiteral(":id"), attrId},
                                {QStringLiteral(":limit"), kAttributeHistoryLimit}};
    const auto decode = [attrId](const QSqlQuery& q, const LocalTimeReader& localTime) {
        SmartAttrSample s;
        s.sampledAt = localTime(q.value(0).toString());
        s.attrId = attrId;
        s.attrName = q.value(1).toString();
        s.current = q.value(2).toInt();
        s.worst = q.value(3).toInt();
        s.raw = q.value(4).toULongLong();
        return s;
    };
    QList<SmartAttrSample> samples =
        readRows<SmartAttrSample>(database(), sql, values, "loadSmartAttrSamples failed: %s", decode);
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<AlertRecord> HistoryDatabase::loadAlerts(const QString& diskKey, int limit)
{
    const QString sql = QStringLiteral(
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "WHERE disk_key = :key ORDER BY alert_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey}, {QStringLiteral(":limit"), limit}};
    return readRows<AlertRecord>(database(), sql, values, nullptr, alertFromRow);
}

QList<AlertRecord> HistoryDatabase::loadAllAlerts(int limit)
{
    const QString sql = QStringLiteral(
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "ORDER BY alert_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":limit"), limit}};
    return readRows<AlertRecord>(database(), sql, values, nullptr, alertFromRow);
}

QList<BenchmarkResult> HistoryDatabase::loadBenchmarks(const QString& diskKey, int limit)
{
    const QString sql = QStringLiteral(
        "SELECT tested_at, file_size_mb, seq_read_mbps, seq_write_mbps, rand_read_4k_mbps, rand_write_4k_mbps, "
        "rand_read_4k_qd32_iops, rand_write_4k_qd32_iops, test_path, summary FROM benchmark_results "
        "WHERE disk_key = :key ORDER BY tested_at DESC, id DESC LIMIT :limit");
    const QVariantMap values = {{QStringLiteral(":key"), diskKey}, {QStringLiteral(":limit"), limit}};
    return readRows<BenchmarkResult>(database(), sql, values, nullptr, [](const QSqlQuery& q, const LocalTimeReader& localTime) {
        BenchmarkResult r;
        r.testedAt = localTime(q.value(0).toString());
        r.fileSizeMB = q.value(1).toInt();
        r.seqReadMBps = q.value(2).toDouble();
        r.seqWriteMBps = q.value(3).toDouble();
        r.rand4kReadMBps = q.value(4).toDouble();
        r.rand4kWriteMBps = q.value(5).toDouble();
        r.rand4kQd32ReadIops = q.value(6).toDouble();
        r.rand4kQd32WriteIops = q.value(7).toDouble();
        r.testPath = q.value(8).toString();
        r.summary = q.value(9).toString();
        return r;
    });
}
