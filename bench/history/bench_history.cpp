// Fills a history database with 5-minute samples of 8 disks (30 SMART attribute
// rows each) and prints the cost of one monitoring cycle, the chart reads (ours,
// the sqlite3 shell running the same statement on the same file, and the ratio)
// as the file grows, the file size and the query plans of the reads.
//
//   bench_history [--days N] [--file PATH]     (default 30 days; 1095 is 3 years)

#include "app/history/historydatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

// CPU time (user and system) of this process in milliseconds: the machine may be
// busy with other work, which wall-clock times would count.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// CPU milliseconds (user and system) of one run of the sqlite3 shell on the file
// with the script as its input and its output thrown away; negative on failure.
double sqliteShellCpuMs(const QString& file, const QByteArray& script)
{
    QTemporaryFile input;
    if (!input.open() || input.write(script) != script.size() || !input.flush())
        return -1;
    const QByteArray inputPath = QFile::encodeName(input.fileName());
    const QByteArray dbPath = QFile::encodeName(file);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char shell[] = "sqlite3";
    char readOnly[] = "-readonly";
    char* argv[] = {shell, readOnly, const_cast<char*>(dbPath.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, shell, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The reference: the sqlite3 command-line tool running the same statement on the
// same file `runs` times in one process, rows written to /dev/null. The same shell
// opening the file and reading its schema without the statements is taken off.
// CPU milliseconds per run, the best of five; negative when sqlite3 is missing.
double sqliteShellMs(const QString& file, const QString& sql, int runs)
{
    const QByteArray opening = "SELECT count(*) FROM sqlite_master;\n";
    QByteArray statements = opening;
    for (int i = 0; i < runs; ++i)
        statements += sql.toUtf8() + ";\n";
    double best = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const double full = sqliteShellCpuMs(file, statements), empty = sqliteShellCpuMs(file, opening);
        if (full < 0 || empty < 0)
            return -1;
        const double perRun = std::max(0.0, full - empty) / runs;
        best = best < 0 ? perRun : std::min(best, perRun);
    }
    return best;
}

// CPU milliseconds of one call over `runs` calls, the best of five rounds.
double ourMs(int runs, const std::function<void()>& work)
{
    double best = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const double start = processCpuMs();
        for (int i = 0; i < runs; ++i)
            work();
        const double ms = (processCpuMs() - start) / runs;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

struct Read {
    const char* name;
    QString sql; // the program's statement with the bound values written in
    std::function<void()> ours;
};

void printReads(HistoryDatabase& db, const QString& file, const QString& key, qint64 samples)
{
    constexpr int kRuns = 100;
    const QString quotedKey = QLatin1Char('\'') + key + QLatin1Char('\'');
    const Read reads[] = {
        {"newest 500 samples",
         QStringLiteral("SELECT sampled_at, temperature_c, health_score, reallocated_sectors, pending_sectors, "
                        "uncorrectable_sectors, bytes_written FROM sample_logs WHERE disk_key = %1 "
                        "ORDER BY sampled_at DESC, id DESC LIMIT 500").arg(quotedKey),
         [&] { db.loadSamples(key, 500); }},
        {"500 attribute samples",
         QStringLiteral("SELECT sampled_at, attr_name, current_val, worst_val, raw_val FROM smart_attr_history "
                        "WHERE disk_key = %1 AND attr_id = 194 ORDER BY sampled_at DESC, id DESC LIMIT 500").arg(quotedKey),
         [&] { db.loadSmartAttrSamples(key, 194); }},
        {"newest 500 alerts",
         QStringLiteral("SELECT id, disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts "
                        "ORDER BY alert_at DESC, id DESC LIMIT 500"),
         [&] { db.loadAllAlerts(500); }},
    };
    std::printf("%10lld samples (CPU time per read):\n", static_cast<long long>(samples));
    for (const Read& read : reads) {
        const double ours = ourMs(kRuns, read.ours);
        const double reference = sqliteShellMs(file, read.sql, kRuns);
        if (reference <= 0) {
            std::printf("    %-22s ours %7.3f ms | sqlite3 shell: not available\n", read.name, ours);
            continue;
        }
        std::printf("    %-22s ours %7.3f ms | sqlite3 shell %7.3f ms | ratio %5.2f\n", read.name, ours, reference,
                    ours / reference);
    }
}

void printPlans(const QString& file)
{
    const QString name = QStringLiteral("bench_plans");
    {
        QSqlDatabase plans = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        plans.setDatabaseName(file);
        plans.open();
        const char* reads[] = {
            "SELECT sampled_at FROM sample_logs WHERE disk_key = 'x' ORDER BY sampled_at DESC, id DESC LIMIT 500",
            "SELECT sampled_at FROM smart_attr_history WHERE disk_key = 'x' AND attr_id = 194 "
            "ORDER BY sampled_at DESC, id DESC LIMIT 500",
            "SELECT id FROM alerts ORDER BY alert_at DESC, id DESC LIMIT 500",
            "SELECT id FROM alerts WHERE disk_key = 'x' ORDER BY alert_at DESC, id DESC LIMIT 100",
        };
        for (const char* sql : reads) {
            QSqlQuery q(plans);
            q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(sql));
            std::printf("plan: %s\n", sql);
            while (q.next())
                std::printf("      %s\n", qPrintable(q.value(3).toString()));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

int main(int argc, char* argv[])
{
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
        printReads(db, file, key, cycles * kDisks);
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
    printPlans(file);
    return 0;
}
