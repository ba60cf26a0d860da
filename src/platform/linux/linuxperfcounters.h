#pragma once

#include "platform/linux/diskstats.h"
#include "platform/perf/perfcounters.h"

#include <QElapsedTimer>
#include <functional>

namespace platform {

// Disk counters from /proc/diskstats. Instances are "N name" (drive number and
// kernel name) plus "_Total"; each collection reads the file once and the
// rates cover the time since the previous collection of the same query.
class LinuxPerfCounters : public PerfCounters {
public:
    // diskInstances: the current "N name" instance names.
    LinuxPerfCounters(QString diskStatsPath, std::function<QStringList()> diskInstances);

    QStringList objectInstances(const QString& object) override;
    std::unique_ptr<CounterQuery> openQuery(qint32* status) override;
    QString sourceFile() const override { return m_diskStatsPath; }

    // Kernel name of an instance ("0 sda" → "sda"), empty when not one of ours.
    static QString deviceOfInstance(const QString& instance);

private:
    QString m_diskStatsPath;
    std::function<QStringList()> m_diskInstances;
};

// The disk performance class of the management service, over the same file:
// each query of an instance reports the rates since its previous query.
class LinuxDiskRateClass {
public:
    explicit LinuxDiskRateClass(QString diskStatsPath) : m_diskStatsPath(std::move(diskStatsPath)) {}
    std::optional<linuxsys::DiskRates> ratesOf(const QString& device);

private:
    struct Previous {
        linuxsys::DiskStatCounters counters;
        qint64 atMs = 0;
    };
    QString m_diskStatsPath;
    QElapsedTimer m_clock;
    QHash<QString, Previous> m_previous;
};

bool readDiskStats(const QString& path, QHash<QString, linuxsys::DiskStatCounters>* stats);

} // namespace platform
