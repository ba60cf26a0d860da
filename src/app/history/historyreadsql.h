#pragma once

// The read statements of the history database, named so that the benchmark can
// explain the very statements the program runs. Parameters are bound by name.
namespace historyreadsql {

inline constexpr char kSamples[] =
    "SELECT sampled_at, temperature_c, health_score, reallocated_sectors, pending_sectors, "
    "uncorrectable_sectors, bytes_written FROM sample_logs WHERE disk_key = :key "
    "ORDER BY sampled_at DESC, id DESC LIMIT :limit";
inline constexpr char kSmartAttrSamples[] =
    "SELECT sampled_at, attr_name, current_val, worst_val, raw_val FROM smart_attr_history "
    "WHERE disk_key = :key AND attr_id = :id ORDER BY sampled_at DESC, id DESC LIMIT :limit";
inline constexpr char kDiskAlerts[] =
    "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
    "WHERE disk_key = :key ORDER BY alert_at DESC, id DESC LIMIT :limit";
inline constexpr char kAllAlerts[] =
    "SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
    "ORDER BY alert_at DESC, id DESC LIMIT :limit";
inline constexpr char kBenchmarks[] =
    "SELECT tested_at, file_size_mb, seq_read_mbps, seq_write_mbps, rand_read_4k_mbps, rand_write_4k_mbps, "
    "rand_read_4k_qd32_iops, rand_write_4k_qd32_iops, test_path, summary FROM benchmark_results "
    "WHERE disk_key = :key ORDER BY tested_at DESC, id DESC LIMIT :limit";

struct Statement {
    const char* reader; // the HistoryDatabase function that runs it
    const char* sql;
};

inline constexpr Statement kAll[] = {
    {"loadSamples", kSamples},
    {"loadSmartAttrSamples", kSmartAttrSamples},
    {"loadAlerts", kDiskAlerts},
    {"loadAllAlerts", kAllAlerts},
    {"loadBenchmarks", kBenchmarks},
};

} // namespace historyreadsql
