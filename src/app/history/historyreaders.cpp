#include "app/history/historydatabase.h"

#include "app/history/localtimereader.h"
#include "app/history/sqliteread.h"

#include <QSqlDatabase>
#include <algorithm>

namespace {

constexpr int kAttributeHistoryLimit = 500;

// Runs a read and decodes each result row; the result is walked once. A failed
// read gives no rows and, when a warning format is given, prints the reason.
template <typename Row, typename Bind, typename Decode>
QList<Row> readRows(const QSqlDatabase& db, const char* sql, Bind bind, const char* warningFormat, Decode decode)
{
    QList<Row> rows;
    SqliteRead read(db, sql);
    bind(read);
    const LocalTimeReader localTime;
    while (read.next())
        rows.append(decode(read, localTime));
    if (read.failed()) {
        if (warningFormat)
            qWarning(warningFormat, read.error().toLocal8Bit().constData());
        return {};
    }
    return rows;
}

AlertRecord alertFromRow(const SqliteRead& row, const LocalTimeReader& localTime)
{
    AlertRecord a;
    a.id = row.integer(0);
    a.diskKey = row.text(1);
    a.alertAt = localTime(row.utf8(2));
    a.alertType = row.text(3);
    a.severity = row.text(4);
    a.message = row.text(5);
    a.acknowledged = row.integer(6) != 0;
    return a;
}

} // namespace

QList<DiskSample> HistoryDatabase::loadSamples(const QString& diskKey, int limit)
{
    const char* sql =
        "SELECT sampled_at, temperature_c, health_score, reallocated_sectors, pending_sectors, "
        "uncorrectable_sectors, bytes_written FROM sample_logs WHERE disk_key = :key "
        "ORDER BY sampled_at DESC, id DESC LIMIT :limit";
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":limit", limit);
    };
    QList<DiskSample> samples = readRows<DiskSample>(
        database(), sql, bind, "loadSamples failed: %s", [](const SqliteRead& row, const LocalTimeReader& localTime) {
            DiskSample s;
            s.sampledAt = localTime(row.utf8(0));
            s.temperatureC = int(row.integer(1));
            s.healthScore = int(row.integer(2));
            s.reallocatedSectors = quint64(row.integer(3));
            s.pendingSectors = quint64(row.integer(4));
            s.uncorrectableSectors = quint64(row.integer(5));
            s.bytesWritten = quint64(row.integer(6));
            return s;
        });
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<SmartAttrSample> HistoryDatabase::loadSmartAttrSamples(const QString& diskKey, int attrId)
{
    const char* sql =
        "SELECT sampled_at, attr_name, current_val, worst_val, raw_val FROM smart_attr_history "
        "WHERE disk_key = :key AND attr_id = :id ORDER BY sampled_at DESC, id DESC LIMIT :limit";
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":id", attrId);
        read.bind(":limit", kAttributeHistoryLimit);
    };
    const auto decode = [attrId](const SqliteRead& row, const LocalTimeReader& localTime) {
        SmartAttrSample s;
        s.sampledAt = localTime(row.utf8(0));
        s.attrId = attrId;
        s.attrName = row.text(1);
        s.current = int(row.integer(2));
        s.worst = int(row.integer(3));
        s.raw = quint64(row.integer(4));
        return s;
    };
    QList<SmartAttrSample> samples =
        readRows<SmartAttrSample>(database(), sql, bind, "loadSmartAttrSamples failed: %s", decode);
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<AlertRecord> HistoryDatabase::loadAlerts(const QString& diskKey, int limit)
{
    const char* sql =
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "WHERE disk_key = :key ORDER BY alert_at DESC, id DESC LIMIT :limit";
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":limit", limit);
    };
    return readRows<AlertRecord>(database(), sql, bind, nullptr, alertFromRow);
}

QList<AlertRecord> HistoryDatabase::loadAllAlerts(int limit)
{
    const char* sql =
        "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
        "ORDER BY alert_at DESC, id DESC LIMIT :limit";
    return readRows<AlertRecord>(database(), sql, [&](SqliteRead& read) { read.bind(":limit", limit); }, nullptr,
                                 alertFromRow);
}

QList<BenchmarkResult> HistoryDatabase::loadBenchmarks(const QString& diskKey, int limit)
{
    const char* sql =
        "SELECT tested_at, file_size_mb, seq_read_mbps, seq_write_mbps, rand_read_4k_mbps, rand_write_4k_mbps, "
        "rand_read_4k_qd32_iops, rand_write_4k_qd32_iops, test_path, summary FROM benchmark_results "
        "WHERE disk_key = :key ORDER BY tested_at DESC, id DESC LIMIT :limit";
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":limit", limit);
    };
    return readRows<BenchmarkResult>(database(), sql, bind, nullptr, [](const SqliteRead& row, const LocalTimeReader& localTime) {
        BenchmarkResult r;
        r.testedAt = localTime(row.utf8(0));
        r.fileSizeMB = int(row.integer(1));
        r.seqReadMBps = row.real(2);
        r.seqWriteMBps = row.real(3);
        r.rand4kReadMBps = row.real(4);
        r.rand4kWriteMBps = row.real(5);
        r.rand4kQd32ReadIops = row.real(6);
        r.rand4kQd32WriteIops = row.real(7);
        r.testPath = row.text(8);
        r.summary = row.text(9);
        return r;
    });
}
