#pragma once

#include "platform/perf/perfcounters.h"
#include "platform/sim/simdrivespec.h"

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <optional>

namespace platform {

// One scripted counter series of a drive fixture's "perf" section: each
// collection (or management-class query) moves one step on; the last step repeats.
struct SimPerfSeries {
    QString instance;
    struct Step {
        double readBytesPerSec = 0;
        double writeBytesPerSec = 0;
        double diskTime = 0;
    };
    QList<Step> steps;
};

QList<SimPerfSeries> simPerfSeries(const QList<SimDriveSpec>& drives);

class SimPerfCounters : public PerfCounters {
public:
    explicit SimPerfCounters(QList<SimPerfSeries> series, bool available = true)
        : m_series(std::move(series)), m_available(available) {}

    QStringList objectInstances(const QString& object) override;
    std::unique_ptr<CounterQuery> openQuery(qint32* status) override;
    // The simulated machine is a Linux machine: its scripted series stand for the
    // kernel's block statistics, which the Linux backend reads.
    QString sourceFile() const override { return QStringLiteral("/proc/diskstats"); }

private:
    QList<SimPerfSeries> m_series;
    bool m_available;
};

// The disk performance class as the management service answers it: the two
// byte rates as text (the way 64-bit properties arrive) and the busy value as a
// 64-bit number. Each query of an instance moves its series one step on.
class SimDiskRateClass {
public:
    explicit SimDiskRateClass(QList<SimPerfSeries> series) : m_series(std::move(series)) {}
    QStringList instanceNames() const;
    std::optional<QVariantMap> query(const QString& instance);

private:
    QList<SimPerfSeries> m_series;
    QHash<QString, int> m_position;
};

} // namespace platform
