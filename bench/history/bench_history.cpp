// Fills a history database with 5-minute samples of 8 disks (30 SMART attribute
// rows each) and prints the cost of one monitoring cycle, the chart and alert
// reads (ours, the same statement through the SQLite C API in this process, and
// the ratio; the newest alerts also after the other reads, as the program makes
// them) as the file grows, the file size and the query plans of the statements
// the program runs.
//
//   bench_history [--days N] [--file PATH]     (default 30 days; 1095 is 3 years)

#include "app/history/historydatabase.h"
#include "app/history/historyreadsql.h"
#include "platform/system/heaptuning.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <sqlite3.h>
#include <time.h>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kDisks = 8;
constexpr int kAttributes = 30;
constexpr int kSamplesPerDay = 24 * 12;
constexpr int kSamplesPerAlert = 12; // one alert an hour, on one of the disks

QList<DiskInfo> makeDisks()
{
    QList<DiskInfo> disks;
    for (int d = 0; d < kDisks; ++d) {
        DiskInfo disk;
        disk.index = d;
        disk.serial = QStringLiteral("BENCH-SERIAL-%1").arg(d);
        disk.model = QStringLiteral("Bench Disk 4TB");
        disk.sizeBytes = 4000787030016ULL;
        disk.busType = BusSata;
        disk.mediaType = MediaHdd;
        for (int a = 0; a < kAttributes; ++a)
            disk.attributes.append(SmartAttribute{a == 0 ? 194 : a + 1, QStringLiteral("Attribute %1").arg(a), 100, 95, 10,
                                                  QStringLiteral("Old age"), quint64(a) * 1000, QStringLiteral("OK")});
        disks.append(disk);
    }
    return disks;
}

// Median of the runs in milliseconds.
double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void writeCycle(HistoryDatabase& db, QList<DiskInfo>& disks, int cycle)
{
    for (DiskInfo& disk : disks) {
        disk.temperatureC = 30 + cycle % 20;
        disk.attributes[0].raw = quint64(disk.temperatureC);
        db.upsertDiskProfile(disk);
        db.insertSample(disk);
    }
}

// CPU time of this thread in milliseconds: the machine may be busy with other
// work, which wall-clock times would count.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The anchor: the same statement through the SQLite C API on a connection of its
// own to the same file, in this process: prepare, bind, step through the rows
// reading every column, finalize.
class CApiRead {
public:
    explicit CApiRead(const QString& file)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~CApiRead() { sqlite3_close(m_db); }
    bool isOpen() const { return m_db != nullptr; }

    // Rows read; the values are summed so that nothing is optimised away.
    int run(const char* sql, const QByteArray& key, int attrId, int limit)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return -1;
        if (const int index = sqlite3_bind_parameter_index(statement, ":key"))
            sqlite3_bind_text(statement, index, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (const int index = sqlite3_bind_parameter_index(statement, ":id"))
            sqlite3_bind_int(statement, index, attrId);
        if (const int index = sqlite3_bind_parameter_index(statement, ":limit"))
            sqlite3_bind_int(statement, index, limit);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                    m_sink += quint64(sqlite3_column_bytes(statement, c)) + quint64(*sqlite3_column_text(statement, c));
                else
                    m_sink += quint64(sqlite3_column_int64(statement, c));
            }
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
    quint64 m_sink = 0;
};

struct Read {
    const char* name;
    const char* sql; // the program's own statement (historyreadsql)
    int attrId;
    std::function<void()> ours;
};

// Thread CPU milliseconds per call of `work`, over `calls` calls; before each call
// `before` runs untimed (the other reads the program makes in between).
double cpuMsPerCall(int calls, const std::function<void()>& before, const std::function<void()>& work)
{
    double total = 0;
    for (int i = 0; i < calls; ++i) {
        if (before)
            before();
        const double start = threadCpuMs();
        work();
        total += threadCpuMs() - start;
    }
    return total / calls;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ours against the C API for one read, in alternating rounds; medians.
void printComparison(const char* label, const std::function<void()>& before, const std::function<void()>& ours,
                     const std::function<void()>& anchor)
{
    constexpr int kRounds = 7;
    constexpr int kCalls = 30;
    std::vector<double> oursMs, anchorMs;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2) {
            anchorMs.push_back(cpuMsPerCall(kCalls, before, anchor));
            oursMs.push_back(cpuMsPerCall(kCalls, before, ours));
        } else {
            oursMs.push_back(cpuMsPerCall(kCalls, before, ours));
            anchorMs.push_back(cpuMsPerCall(kCalls, before, anchor));
        }
    }
    const double o = median(oursMs), a = median(anchorMs);
    std::printf("    %-44s ours %7.3f ms | C API %7.3f ms | ratio %5.2f\n", label, o, a, a > 0 ? o / a : 0.0);
}

void printReads(HistoryDatabase& db, CApiRead& capi, const QString& key, qint64 samples)
{
    const QByteArray keyUtf8 = key.toUtf8();
    const Read reads[] = {
        {"newest 500 samples", historyreadsql::kSamples, 0, [&] { db.loadSamples(key, 500); }},
        {"500 attribute samples", historyreadsql::kSmartAttrSamples, 194, [&] { db.loadSmartAttrSamples(key, 194); }},
        {"newest 500 alerts", historyreadsql::kAllAlerts, 0, [&] { db.loadAllAlerts(500); }},
    };
    std::printf("%10lld samples (CPU time per read, medians of alternating rounds; target ratio <= 1.5):\n",
                static_cast<long long>(samples));
    for (const Read& read : reads) {
        printComparison(read.name, {}, read.ours, [&] { capi.run(read.sql, keyUtf8, read.attrId, 500); });
    }
    // As in the program: the alert log is opened after the charts have been read.
    const auto otherReads = [&] {
        db.loadSamples(key, 500);
        db.loadSmartAttrSamples(key, 194);
        db.loadAlerts(key, 100);
    };
    printComparison("newest 500 alerts, after other history reads", otherReads, [&] { db.loadAllAlerts(500); },
                    [&] { capi.run(historyreadsql::kAllAlerts, keyUtf8, 0, 500); });
}

// The query plans of the statements the program runs, with the values it binds.
void printPlans(const QString& file, const QString& key)
{
    sqlite3* plans = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &plans, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(plans);
        return;
    }
    const QByteArray keyUtf8 = key.toUtf8();
    for (const historyreadsql::Statement& statement : historyreadsql::kAll) {
        const QByteArray sql = QByteArray("EXPLAIN QUERY PLAN ") + statement.sql;
        sqlite3_stmt* query = nullptr;
        std::printf("plan of %s: %s\n", statement.reader, statement.sql);
        if (sqlite3_prepare_v2(plans, sql.constData(), -1, &query, nullptr) != SQLITE_OK) {
            std::printf("      cannot explain: %s\n", sqlite3_errmsg(plans));
            continue;
        }
        if (const int index = sqlite3_bind_parameter_index(query, ":key"))
            sqlite3_bind_text(query, index, keyUtf8.constData(), int(keyUtf8.size()), SQLITE_TRANSIENT);
        if (const int index = sqlite3_bind_parameter_index(query, ":id"))
            sqlite3_bind_int(query, index, 194);
        if (const int index = sqlite3_bind_parameter_index(query, ":limit"))
            sqlite3_bind_int(query, index, 500);
        while (sqlite3_step(query) == SQLITE_ROW)
            std::printf("      %s\n", reinterpret_cast<const char*>(sqlite3_column_text(query, 3)));
        sqlite3_finalize(query);
    }
    sqlite3_close(plans);
}

} // namespace

int main(int argc, char* argv[])
{
    platform::keepFreedHeapForReuse(); // as the program does at start
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int dayArg = int(args.indexOf(QStringLiteral("--days")));
    const int days = dayArg > 0 && dayArg + 1 < args.size() ? qMax(4, args.at(dayArg + 1).toInt()) : 30;
    const int fileArg = int(args.indexOf(QStringLiteral("--file")));
    QTemporaryDir tmp;
    const QString file = fileArg > 0 && fileArg + 1 < args.size() ? args.at(fileArg + 1) : tmp.filePath("bench.db");
    QFile::remove(file);

    HistoryDatabase db(file);
    QDateTime now = QDateTime::currentDateTimeUtc().addDays(-days);
    db.setClock([&now] { return now; });
    if (!db.open())
        return 1;
    QList<DiskInfo> disks = makeDisks();
    const QString key = HistoryDatabase::diskKey(disks[0]);

    std::printf("History benchmark: %d disks, %d attribute rows per sample, %d days of 5-minute samples\n", kDisks,
                kAttributes, days);
    std::printf("file: %s\n\nfill (one commit per simulated day) and chart reads as the file grows:\n", qPrintable(file));
    QElapsedTimer fillTimer;
    fillTimer.start();
    qint64 cycles = 0;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        for (int day = (quarter - 1) * days / 4; day < quarter * days / 4; ++day) {
            HistoryDatabase::WriteBatch batch(db);
            for (int s = 0; s < kSamplesPerDay; ++s, ++cycles) {
                writeCycle(db, disks, int(cycles));
                now = now.addSecs(300);
                if (s % kSamplesPerAlert == 0) {
                    const QString diskKey = HistoryDatabase::diskKey(disks[int(cycles % kDisks)]);
                    db.insertAlert({0, diskKey, now, QStringLiteral("temperature"), QStringLiteral("warning"),
                                    QStringLiteral("%1: temperature high").arg(diskKey), false});
                }
            }
        }
        CApiRead capi(file);
        if (!capi.isOpen())
            return 1;
        printReads(db, capi, key, cycles * kDisks);
    }
    std::printf("fill took %.1f s\n\n", fillTimer.elapsed() / 1000.0);

    std::printf("one monitoring cycle (%d disks: profile upsert, sample, %d attribute rows each), median of 20:\n",
                kDisks, kAttributes);
    const auto cycleMs = [&](bool batched) {
        return medianMs(20, [&] {
            std::optional<HistoryDatabase::WriteBatch> batch;
            if (batched)
                batch.emplace(db);
            writeCycle(db, disks, int(cycles++));
            now = now.addSecs(300);
        });
    };
    std::printf("  default journal, one commit per sample:  %8.3f ms\n", cycleMs(false));
    std::printf("  default journal, one write batch:        %8.3f ms\n", cycleMs(true));
    if (db.useWriteAheadLog()) {
        std::printf("  write-ahead log, one commit per sample:  %8.3f ms\n", cycleMs(false));
        std::printf("  write-ahead log, one write batch:        %8.3f ms\n", cycleMs(true));
    }
    std::printf("\nfile size: %.1f MB\n\n", QFileInfo(file).size() / 1048576.0);
    printPlans(file, key);
    return 0;
}
