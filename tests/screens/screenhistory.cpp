/*
 * Generates a believable past for the scanned disks and writes it through the database's own
 * insert calls. For each disk the order is profile, samples, alerts, benchmarks; one kernel alert
 * follows for the whole system. Samples get their time from the database's clock, which is moved
 * before each insert, while alerts and benchmarks carry a time of their own. The figures come from
 * the disk's current values plus arithmetic on its index, the step and the time, with no random
 * numbers.
 */
#include "screens/screenhistory.h"

#include "app/history/historydatabase.h"

#include <cmath>

namespace screens {

namespace {

// Used for both the number of steps and their spacing: 24 / 3 gives 8 samples a day.
constexpr int kHoursBetweenSamples = 3;

// Hour-of-day swing of a few degrees around the disk's current temperature.
int temperatureAt(const DiskInfo& disk, const QDateTime& time, int step)
{
    // A negative temperature means no reading, and the history must not invent a curve for such a
    // disk.
    if (disk.temperatureC < 0)
        return -1;
    const double hour = time.time().hour() + time.time().minute() / 60.0;
    // One sine period a day: 0 at 9:00, +4 at 15:00, -4 at 3:00.
    const double swing = 4 * std::sin((hour - 9) / 24 * 2 * M_PI);
    // The remainder is 0 to 2, so the jitter is -1 to 1: step 1 on disk 2 gives 13 % 3 - 1 = 0.
    const int jitter = (step * 7 + disk.index * 3) % 3 - 1;
    // A 40-degree disk gets 41 to 43 at 15:00 and 33 to 35 at 3:00. The floor of 1 keeps a cold
    // disk away from the -1 that stands for no reading.
    return qMax(1, disk.temperatureC - 2 + int(std::lround(swing)) + jitter);
}

void addSamples(HistoryDatabase& history, const DiskInfo& disk, const QDateTime& now, int days)
{
    // 21 days make 168 steps. The loop includes both ends, so it writes 169 samples, the first 21
    // days back and the last at now. The number of days must be positive, because progress divides
    // by steps.
    const int steps = days * 24 / kHoursBetweenSamples;
    for (int step = 0; step <= steps; ++step) {
        const QDateTime time = now.addSecs(qint64(step - steps) * kHoursBetweenSamples * 3600);
        const double progress = double(step) / steps;
        DiskInfo sample = disk;
        sample.temperatureC = temperatureAt(disk, time.toLocalTime(), step);
        // Health drifts down to today's score (steeply on a failing disk); a disk whose
        // health cannot be read never had a score. Sectors grow towards today's counts.
        const double drop = disk.healthLevel >= HealthWarning ? 40 : 6;
        // The full drop is added at the start and nothing at the end: a score of 90 with a drop of
        // 6 runs 96, 93 halfway, 90. The bound cuts a score of 98 to 100 at the start.
        sample.healthScore = disk.healthScore < 0
            ? -1
            : qBound(0, disk.healthScore + int(std::lround((1 - progress) * drop)), 100);
        // Rounding down keeps the counts whole and still reaches today's figure at progress 1: 25
        // sectors are 12 halfway.
        sample.reallocatedSectors = quint64(std::floor(double(disk.reallocatedSectors) * progress));
        sample.pendingSectors = quint64(std::floor(double(disk.pendingSectors) * progress));
        // insertSample is given no time, so the clock has to stand at the sample's moment before
        // the call.
        history.setClock([time] { return time.toUTC(); });
        history.insertSample(sample);
    }
}

void addAlerts(HistoryDatabase& history, const DiskInfo& disk, const QDateTime& now)
{
    const QString key = HistoryDatabase::diskKey(disk);
    auto alert = [&](int hoursAgo, const char* type, const char* severity, const QString& message) {
        AlertRecord record;
        record.diskKey = key;
        record.alertAt = now.addSecs(-qint64(hoursAgo) * 3600);
        record.alertType = QString::fromLatin1(type);
        record.severity = QString::fromLatin1(severity);
        record.message = message;
        history.insertAlert(record);
    };
    // The index shifts the alert by an hour per disk, so the disks do not all report at one
    // moment: disk 2 connects 146 hours ago.
    alert(24 * 6 + disk.index, "drive_connected", "warning",
          QStringLiteral("Drive connected: %1").arg(disk.model.trimmed()));
    if (disk.healthLevel >= HealthWarning)
        alert(30 + disk.index, "health_score", disk.healthLevel == HealthCritical ? "critical" : "warning",
              QStringLiteral("Health score %1% (%2)").arg(disk.healthScore).arg(disk.healthSummary));
    if (disk.reallocatedSectors > 0)
        alert(5, "reallocated_sectors", "critical",
              QStringLiteral("Reallocated sectors increased to %1").arg(disk.reallocatedSectors));
    if (disk.temperatureC >= 45)
        alert(2, "temperature", "warning", QStringLiteral("Temperature %1 °C").arg(disk.temperatureC));
}

void addBenchmarks(HistoryDatabase& history, const DiskInfo& disk, const QDateTime& now)
{
    // NVMe counts as solid too, so the choices below test fast first; a disk that is neither takes
    // the last, slowest figure.
    const bool fast = disk.busType == BusNvme;
    const bool solid = fast || disk.mediaType == MediaSsd;
    for (int run = 0; run < 4; ++run) {
        BenchmarkResult result;
        // The four runs lie 18, 13, 8 and 3 days back.
        result.testedAt = now.addDays(run * 5 - 18).toLocalTime();
        // The factor is 0.96, 1 or 1.04. Disk 0 gets 0.96, 1.04, 1, 0.96 over its runs, so an NVMe
        // read of 3200 becomes 3072, 3328, 3200, 3072.
        const double wobble = 1 + 0.04 * ((run * 5 + disk.index) % 3 - 1);
        result.seqReadMBps = (fast ? 3200 : solid ? 540 : 210) * wobble;
        result.seqWriteMBps = (fast ? 2600 : solid ? 490 : 190) * wobble;
        result.rand4kReadMBps = (fast ? 62 : solid ? 38 : 0.9) * wobble;
        result.rand4kWriteMBps = (fast ? 180 : solid ? 85 : 1.6) * wobble;
        result.summary = QStringLiteral("generated");
        history.insertBenchmark(HistoryDatabase::diskKey(disk), result);
    }
}

} // namespace

void fillHistory(HistoryDatabase& history, const QList<DiskInfo>& disks, const QDateTime& now, int days)
{
    // Declared first so that it spans every write up to the end of the function.
    HistoryDatabase::WriteBatch batch(history);
    for (const DiskInfo& disk : disks) {
        // The profile is written with the clock at now. addSamples moves it back and ends at now
        // again, where it stays for the alerts and benchmarks.
        history.setClock([now] { return now.toUTC(); });
        history.upsertDiskProfile(disk);
        addSamples(history, disk, now, days);
        addAlerts(history, disk, now);
        addBenchmarks(history, disk, now);
    }
    // A disk error the kernel logged, as the message log lists it.
    AlertRecord kernel;
    kernel.diskKey = QStringLiteral("system");
    kernel.alertAt = now.addSecs(-3 * 3600);
    kernel.alertType = QStringLiteral("windows_disk_event");
    kernel.severity = QStringLiteral("critical");
    kernel.message = QStringLiteral("Kernel log: I/O error, dev sdc, sector 1953523584 op 0x1:(WRITE) flags 0x800 "
                                    "phys_seg 1 prio class 2");
    history.insertAlert(kernel);
    // The clocks set above return fixed moments; without this one, later writes in the same
    // process would see time standing still.
    history.setClock([] { return QDateTime::currentDateTimeUtc(); });
}

} // namespace screens
