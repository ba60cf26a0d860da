// Runs the disk scan of this machine through the linux backend (probe, health
// read, score, temperature fallback) a given number of times; run_scan_bench.sh
// counts its system calls with strace.
//
//   bench_scan [--scans N] [--sys-block DIR]     (default 1 scan of /sys/block)

#include "disk/diskprobe.h"
#include "disk/healthscorer.h"
#include "disk/smartreader.h"
#include "disk/wmitemperature.h"
#include "platform/linux/linuxbackend.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char* name, const QString& fallback) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const int scans = option("--scans", QStringLiteral("1")).toInt();
    platform::LinuxBackend backend(option("--sys-block", QStringLiteral("/sys/block")));

    QStringList found;
    for (int i = 0; i < scans; ++i) {
        QList<DiskInfo> disks = enumeratePhysicalDisks(backend.storage());
        for (DiskInfo& disk : disks) {
            readSmart(backend.storage(), disk);
            HealthScorer::evaluate(disk);
        }
        fillWmiTemperatures(backend.wmi(), disks);
        found.clear();
        for (const DiskInfo& disk : disks)
            found << QStringLiteral("%1 (%2)").arg(disk.index).arg(disk.model.isEmpty() ? QStringLiteral("no model") : disk.model);
    }
    std::printf("DISKS %lld %s\n", static_cast<long long>(found.size()), qPrintable(found.join(QStringLiteral(", "))));
    return 0;
}
