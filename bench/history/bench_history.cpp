// Fills a history database with 5-minute samples of 8 disks (30 SMART attribute
// rows each) and prints the cost of one monitoring cycle, the chart reads and the
// file size, with the query plans of the reads.
//
//   bench_history [--days N] [--file PATH]     (default 30 days; 1095 is 3 years)

#include "app/history/historydatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kDisks = 8;
constexpr int kAttributes = 30;
constexpr int kSamplesPerDay = 24 * 12;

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

void printReads(HistoryDatabase& db, const QString& key, qint64 samples)
{
    const double samplesMs = medianMs(30, [&] { db.loadSamples(key, 500); });
    const double attrMs = medianMs(30, [&] { db.loadSmartAttrSamples(key, 194); });
    const double alertsMs = medianMs(30, [&] { db.loadAllAlerts(500); });
    std::printf("%10lld samples  | newest 500 samples %7.3f ms | 500 attribute samples %7.3f ms | newest 500 alerts %7.3f ms\n",
                static_cast<long long>(samples), samplesMs, attrMs, alertsMs);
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
    if (qEnvironmentVariableIsEmpty("TZ"))
        std::printf("note: TZ is unset, so every UTC-to-local conversion of a read re-checks /etc/localtime "
                    "(run with TZ=:/etc/localtime to see reads without that cost)\n");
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
            }
            AlertRecord alert{0, key, now, QStringLiteral("temperature"), QStringLiteral("warning"),
                              QStringLiteral("%1: temperature high").arg(key), false};
            db.insertAlert(alert);
        }
        printReads(db, key, cycles * kDisks);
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
