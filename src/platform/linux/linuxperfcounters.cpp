/*
 * Turns the running totals of the diskstats file into rates by comparing two readings. A
 * DiskStatsQuery keeps one pair of readings for all its counters: add counters, collect at least
 * twice with time in between, then fetch the values. LinuxDiskRateClass instead keeps a previous
 * reading per device and takes a new one at each request.
 */
#include "platform/linux/linuxperfcounters.h"

#include <QFile>
#include <QList>

namespace platform {

// When the file cannot be opened, *stats is left as it was.
bool readDiskStats(const QString& path, QHash<QString, linuxsys::DiskStatCounters>* stats)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *stats = linuxsys::parseDiskStats(f.readAll());
    return true;
}

namespace {

constexpr qint32 StatusOk = 0;

class DiskStatsQuery : public CounterQuery {
public:
    explicit DiskStatsQuery(QString path) : m_path(std::move(path)) { m_clock.start(); }

    qint32 addCounter(const QString& path, int* counter) override
    {
        QString instance, name;
        if (const qint32 status = parseDiskCounterPath(path, &instance, &name))
            return status;
        const QString device = LinuxPerfCounters::deviceOfInstance(instance);
        // An empty device means the total over all disks, so only _Total may be stored with one; a
        // malformed instance such as "sda" is refused here.
        if (device.isEmpty() && instance != QLatin1String("_Total"))
            return qint32(counterstatus::NoInstance);
        m_counters.append({device, name});
        *counter = int(m_counters.size() - 1);
        return StatusOk;
    }

    qint32 collect() override
    {
        QHash<QString, linuxsys::DiskStatCounters> stats;
        // Leaving before the shift below keeps the last good pair of readings when the file cannot
        // be read.
        if (!readDiskStats(m_path, &stats))
            return qint32(counterstatus::NoData);
        m_before = m_after;
        m_beforeMs = m_afterMs;
        m_after = stats;
        m_afterMs = m_clock.elapsed();
        ++m_collections;
        return StatusOk;
    }

    bool formattedValue(int counter, double* value, quint32* counterStatus) override
    {
        if (counter < 0 || counter >= m_counters.size())
            return false;
        *value = 0;
        const Counter& c = m_counters.at(counter);
        // A rate needs two collections, and a named disk must appear in the latest one. Neither
        // case is a failed call: the value is 0 and the status says InvalidData.
        if (m_collections < 2 || (!c.device.isEmpty() && !m_after.contains(c.device))) {
            *counterStatus = counterstatus::InvalidData;
            return true;
        }
        linuxsys::DiskRates rates;
        const QStringList devices = c.device.isEmpty() ? m_after.keys() : QStringList{c.device};
        for (const QString& d : devices) {
            const auto r = linuxsys::ratesBetween(m_before.value(d), m_after.value(d), m_afterMs - m_beforeMs);
            rates.readBytesPerSec += r.readBytesPerSec;
            rates.writeBytesPerSec += r.writeBytesPerSec;
            // The total adds up the byte rates but takes the busiest disk's percentage: disks at
            // 30 and 60 give 60, not 90.
            rates.busyPercent = qMax(rates.busyPercent, r.busyPercent);
        }
        *value = c.name == diskcounter::readBytes()    ? rates.readBytesPerSec
               : c.name == diskcounter::writeBytes() ? rates.writeBytesPerSec
                                                       : rates.busyPercent;
        *counterStatus = counterstatus::ValidData;
        return true;
    }

private:
    struct Counter {
        QString device; // empty for _Total
        QString name;
    };
    QString m_path;
    QElapsedTimer m_clock;
    QList<Counter> m_counters;
    QHash<QString, linuxsys::DiskStatCounters> m_before, m_after;
    qint64 m_beforeMs = 0, m_afterMs = 0;
    int m_collections = 0;
};

} // namespace

LinuxPerfCounters::LinuxPerfCounters(QString diskStatsPath, std::function<QStringList()> diskInstances)
    : m_diskStatsPath(std::move(diskStatsPath))
    , m_diskInstances(std::move(diskInstances))
{
}

QStringList LinuxPerfCounters::objectInstances(const QString& object)
{
    if (object != diskcounter::object() || !QFile::exists(m_diskStatsPath))
        return {};
    return m_diskInstances() << QStringLiteral("_Total");
}

std::unique_ptr<CounterQuery> LinuxPerfCounters::openQuery(qint32* status)
{
    *status = StatusOk;
    return std::make_unique<DiskStatsQuery>(m_diskStatsPath);
}

QString LinuxPerfCounters::deviceOfInstance(const QString& instance)
{
    // For "0 sda" the blank is at 1, "0" parses as a number and "sda" is returned. "_Total" has no
    // blank and gives an empty string.
    const int blank = instance.indexOf(QLatin1Char(' '));
    bool numbered = false;
    instance.left(blank).toInt(&numbered);
    return blank > 0 && numbered ? instance.mid(blank + 1).trimmed() : QString();
}

std::optional<linuxsys::DiskRates> LinuxDiskRateClass::ratesOf(const QString& device)
{
    QHash<QString, linuxsys::DiskStatCounters> stats;
    if (!readDiskStats(m_diskStatsPath, &stats) || !stats.contains(device))
        return std::nullopt;
    if (!m_clock.isValid())
        m_clock.start();
    const qint64 now = m_clock.elapsed();
    const auto previous = m_previous.constFind(device);
    linuxsys::DiskRates rates;
    // The first query of a device has nothing to compare with: it returns default rates and only
    // stores the baseline.
    if (previous != m_previous.cend())
        rates = linuxsys::ratesBetween(previous->counters, stats.value(device), now - previous->atMs);
    // The time is kept per device, so queries of sda at 1000 and 3000 ms cover 2000 ms even if
    // other disks were queried in between.
    m_previous.insert(device, {stats.value(device), now});
    return rates;
}

} // namespace platform
