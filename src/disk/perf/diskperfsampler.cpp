/*
 * Measures a disk's throughput and busy time over two independent roads and keeps running totals,
 * peak and averages. open() tries both roads and succeeds if at least one finds the disk; the
 * backend field then tells the owner which of the two sample functions can be used. Each
 * successful sample goes through accumulate(), which reads the clock and updates the statistics.
 * Opening another disk clears them, while close() alone leaves the totals and averages readable.
 */
#include "disk/perf/diskperfsampler.h"

#include "disk/perf/diskinstances.h"
#include "platform/backend.h"
#include "platform/perf/perfcounters.h"
#include "platform/wmiquery.h"

#include <chrono>

namespace {

constexpr qint64 WbemFailed = qint32(0x80041001); // the query itself failed
constexpr qint64 WbemFalse = 1;                   // the query returned no object

quint64 steadyMilliseconds()
{
    using namespace std::chrono;
    // The added 1 keeps the tick above 0, because accumulate() takes a lastTickMs of 0 as no
    // earlier sample.
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + 1;
}

QString signedHex(qint64 code)
{
    // The failure code is negative as a 32-bit value, so it prints as a minus sign and its
    // magnitude: 0x80041001 becomes "-7ffbefff".
    return code < 0 ? QStringLiteral("-%1").arg(-code, 0, 16) : QString::number(code, 16);
}

bool usable(quint32 status) { return status == platform::counterstatus::ValidData || status == platform::counterstatus::NewData; }

} // namespace

double clampBusyPercent(double value) { return qBound(0.0, value, 100.0); }

DiskPerfSampler::DiskPerfSampler()
    : DiskPerfSampler(nullptr, nullptr, {})
{
}

// The two pointers are borrowed, not owned, and must outlive the sampler. An empty clock function
// is replaced by the steady clock.
DiskPerfSampler::DiskPerfSampler(platform::PerfCounters* counters, platform::WmiQuery* wmi, TickSource ticks)
    : m_counters(counters)
    , m_wmi(wmi)
    , m_ticks(ticks ? std::move(ticks) : TickSource(steadyMilliseconds))
{
}

DiskPerfSampler::~DiskPerfSampler() { close(); }

platform::PerfCounters& DiskPerfSampler::counters() const
{
    // The backend is looked up on each call rather than stored.
    return m_counters ? *m_counters : platform::currentBackend().perfCounters();
}

QString DiskPerfSampler::sourceFile() const { return counters().sourceFile(); }

QString DiskPerfSampler::noInstanceError(const char* interfaceName, int disk, const QStringList& names) const
{
    // The names that were found go into the message, so a failed match can be told from an empty
    // list.
    const QString found = names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
    const QString file = sourceFile();
    if (!file.isEmpty())
        return tr("%1: no statistics for disk %2 (found: %3)").arg(file, QString::number(disk), found);
    return QStringLiteral("%1: no instance for disk %2 (found: %3)")
        .arg(QLatin1String(interfaceName), QString::number(disk), found);
}

platform::WmiQuery& DiskPerfSampler::wmi() const { return m_wmi ? *m_wmi : platform::currentBackend().wmi(); }

void DiskPerfSampler::resetStatistics()
{
    totalReadBytes = totalWriteBytes = 0;
    peakBytesPerSec = avgBytesPerSec = avgBusyPercent = 0;
    averagedSamples = 0;
    hasPrevious = false;
    lastTickMs = 0;
}

void DiskPerfSampler::close()
{
    // The counter handles were issued by this query and mean nothing without it, so they are reset
    // along with it.
    pdhQuery.reset();
    readCounter = writeCounter = busyCounter = -1;
    wmiConnected = false;
    backend = 0;
    diskIndex = -1;
    instanceName.clear();
    hasPrevious = false;
}

bool DiskPerfSampler::open(int disk, QString* error)
{
    // Opening the disk that is already open changes nothing and keeps its statistics. Any other
    // call starts afresh, even if it then fails.
    if (diskIndex == disk && disk >= 0 && backend != 0 && !instanceName.isEmpty())
        return true;
    close();
    resetStatistics();
    QString wmiError, pdhError;
    const bool wmiOpened = openWmi(disk, &wmiError);
    // Runs second and is told whether the first road opened, so that it leaves the backend value
    // alone in that case. When both succeed, the instance name found here replaces the earlier one
    // and is also used by sampleViaWmi().
    const bool pdhOpened = openPdh(disk, wmiOpened, &pdhError);
    if (wmiOpened) {
        backend = pdhOpened ? 3 : 2;
        return true;
    }
    if (pdhOpened) {
        backend = 1;
        return true;
    }
    // Reached only when both roads failed; if one opens, the other's error is dropped.
    if (error) {
        // Where both roads read one file, its error is said once.
        const bool oneSource = !sourceFile().isEmpty();
        *error = wmiError.isEmpty() || oneSource ? pdhError : wmiError + QStringLiteral(" | ") + pdhError;
    }
    return false;
}

bool DiskPerfSampler::openWmi(int disk, QString* error)
{
    const QStringList names = wmiDiskInstances(wmi());
    const QString instance = matchDiskInstance(disk, names);
    if (instance.isEmpty()) {
        *error = noInstanceError("WMI", disk, names);
        return false;
    }
    // No connection is held: the flag only records that a matching instance was found, and each
    // sample runs its own query.
    wmiConnected = true;
    instanceName = instance;
    backend = 2;
    diskIndex = disk;
    hasPrevious = false;
    return true;
}

bool DiskPerfSampler::openPdh(int disk, bool wmiOpened, QString* error)
{
    const QStringList names = pdhDiskInstances(counters());
    const QString instance = matchDiskInstance(disk, names);
    if (instance.isEmpty()) {
        *error = noInstanceError("PDH", disk, names);
        return false;
    }
    if (!pdhQuery) {
        qint32 status = 0;
        pdhQuery = counters().openQuery(&status);
        if (!pdhQuery) {
            *error = sourceFile().isEmpty() ? QStringLiteral("PdhOpenQuery failed (%1)").arg(status)
                                            : tr("%1 could not be read (%2).").arg(sourceFile()).arg(status);
            return false;
        }
    }
    // Pairs each counter name with the member that receives its handle, so the three are added by
    // the same loop.
    const std::pair<QString, int*> wanted[] = {{platform::diskcounter::readBytes(), &readCounter},
                                               {platform::diskcounter::writeBytes(), &writeCounter},
                                               {platform::diskcounter::diskTime(), &busyCounter}};
    for (const auto& [counter, handle] : wanted) {
        const QString path = QStringLiteral("\\PhysicalDisk(%1)\\%2").arg(instance, counter);
        const qint32 status = pdhQuery->addCounter(path, handle);
        if (status != 0) {
            *error = sourceFile().isEmpty() ? QStringLiteral("PDH add counter failed for %1 (%2)").arg(path).arg(status)
                                            : tr("%1: no statistics for %2 (%3).").arg(sourceFile(), instance).arg(status);
            return false;
        }
    }
    pdhQuery->collect(); // rates need two collections: this is the first
    instanceName = instance;
    if (!wmiOpened)
        backend = 1;
    diskIndex = disk;
    hasPrevious = false;
    return true;
}

bool DiskPerfSampler::sampleViaPdh(PerfSample& out, QString* error)
{
    // Without an open query, the invalid handle status sends the call down the same error path as
    // a failed collection.
    const qint32 status = pdhQuery ? pdhQuery->collect() : qint32(platform::counterstatus::InvalidHandle);
    if (status != 0) {
        if (error)
            *error = sourceFile().isEmpty() ? QStringLiteral("PdhCollectQueryData failed (%1)").arg(status)
                                            : tr("%1 could not be read (%2).").arg(sourceFile()).arg(status);
        return false;
    }
    double values[3] = {0, 0, 0};
    const int handles[3] = {readCounter, writeCounter, busyCounter};
    for (int i = 0; i < 3; ++i) {
        quint32 counterStatus = 0;
        if (!pdhQuery->formattedValue(handles[i], &values[i], &counterStatus)) {
            if (error)
                *error = sourceFile().isEmpty() ? QStringLiteral("Failed to read PDH counter values.")
                                                : tr("%1 could not be read.").arg(sourceFile());
            return false;
        }
        // A value that was read but has no valid status counts as 0, whereas a failed read above
        // ends the whole sample.
        if (!usable(counterStatus))
            values[i] = 0;
    }
    // Assigned only after all three values were read, so a failure leaves the caller's sample
    // untouched.
    out = PerfSample{values[0], values[1], clampBusyPercent(values[2])};
    accumulate(out);
    return true;
}

bool DiskPerfSampler::sampleViaWmi(PerfSample& out, QString* error)
{
    if (!wmiConnected) {
        if (error)
            *error = sourceFile().isEmpty() ? QStringLiteral("WMI: not connected.")
                                            : tr("%1 is not open.").arg(sourceFile());
        return false;
    }
    QString quoted = instanceName;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    const auto rows = wmi().query(platform::diskcounter::wmiNamespace(),
                                  QStringLiteral("SELECT DiskReadBytesPersec, DiskWriteBytesPersec, PercentDiskTime FROM "
                                                 "Win32_PerfFormattedData_PerfDisk_PhysicalDisk WHERE Name='%1'")
                                      .arg(quoted));
    // No result means that the query failed, and an empty one that the instance is gone; the code
    // in the message tells them apart.
    if (!rows || rows->isEmpty()) {
        if (error)
            *error = sourceFile().isEmpty()
                       ? QStringLiteral("WMI: instance %1 not found (%2).")
                             .arg(instanceName, signedHex(rows ? WbemFalse : WbemFailed))
                       : tr("%1: no statistics for %2.").arg(sourceFile(), instanceName);
        return false;
    }
    const QVariantMap& row = rows->first();
    out = PerfSample{double(variantToUInt64(row.value(QStringLiteral("DiskReadBytesPersec")))),
                     double(variantToUInt64(row.value(QStringLiteral("DiskWriteBytesPersec")))),
                     clampBusyPercent(variantToDouble(row.value(QStringLiteral("PercentDiskTime"))))};
    // Each road adds its own sample, so using both for the same moment counts twice in the
    // averages.
    accumulate(out);
    return true;
}

void DiskPerfSampler::accumulate(const PerfSample& s)
{
    const quint64 now = m_ticks();
    // Totals need an interval, so the first sample after a reset adds no bytes. A clock that has
    // not advanced adds none either, but the sample still enters the peak and averages.
    if (hasPrevious && lastTickMs > 0 && now > lastTickMs) {
        const double seconds = double(now - lastTickMs) / 1000.0;
        // The current rate is taken for the whole time since the last sample: 2,000,000 bytes per
        // second after 1500 ms adds 3,000,000 bytes.
        totalReadBytes += quint64(seconds * s.readBytesPerSec);
        totalWriteBytes += quint64(seconds * s.writeBytesPerSec);
    }
    lastTickMs = now;
    hasPrevious = true;
    // Peak and average refer to reads and writes together.
    const double rate = s.readBytesPerSec + s.writeBytesPerSec;
    peakBytesPerSec = qMax(peakBytesPerSec, rate);
    const int n = averagedSamples;
    // Updates the mean without storing samples: with n = 2, a mean of 10 and a new rate of 40, (2
    // * 10 + 40) / 3 gives 20.
    avgBytesPerSec = (n * avgBytesPerSec + rate) / (n + 1);
    avgBusyPercent = (n * avgBusyPercent + s.busyPercent) / (n + 1);
    averagedSamples = n + 1;
}
