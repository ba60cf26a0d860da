/*
 * Scores a disk by starting at 100 and taking off points for each bad indicator, collecting one
 * finding per deduction for the summary. The order matters: a predicted failure sets the starting
 * value, sector penalties follow, then the wear limit, and the NVMe, shutdown, busy-time and
 * temperature penalties come off what is left. The running value may go below zero and is clamped
 * only at the end, before levelForScore maps it to a level.
 */
#include "disk/healthscorer.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr int LowLifePercent = 20;

// The division rounds up to the number of items that reaches the cap. With 15 per item and a cap
// of 30 that is 2, so one item costs 15 and two or more cost 30.
qint64 cappedPenalty(quint64 count, qint64 perItem, qint64 cap)
{
    // Compare before multiplying so huge raw counts cannot overflow.
    return count >= quint64((cap + perItem - 1) / perItem) ? cap : qint64(count) * perItem;
}

} // namespace

// Expects a score from 0 to 100. A score of -1 would come out as critical, which is why evaluate
// sets HealthUnknown itself for unscored disks.
int HealthScorer::levelForScore(int score)
{
    if (score >= 90)
        return HealthExcellent;
    if (score >= 70)
        return HealthGood;
    if (score >= 40)
        return HealthWarning;
    return HealthCritical;
}

void HealthScorer::evaluate(DiskInfo& disk)
{
    // Nothing measured is not "healthy": such a disk gets no score and says why.
    if (!hasHealthData(disk)) {
        disk.healthScore = -1;
        disk.healthLevel = HealthUnknown;
        disk.healthSummary = disk.healthReadDenied
            ? tr("No health data could be read: Kestrova needs to run as root to read SMART data.")
            : tr("No health data could be read from this disk (no SMART data, NVMe health log or failure prediction).");
        return;
    }
    qint64 s = 100;
    QStringList findings;

    if (disk.predictFailure) {
        // An assignment, so it must come before the deductions or it would wipe them out. Later
        // steps only lower the value, so such a disk never rates above HealthWarning.
        s = 60;
        findings << tr("The drive's SMART status predicts imminent failure");
    }
    if (disk.reallocatedSectors > 0) {
        s -= cappedPenalty(disk.reallocatedSectors, 10, 30);
        findings << tr("Reallocated sectors: %1").arg(disk.reallocatedSectors);
    }
    if (disk.pendingSectors > 0) {
        s -= cappedPenalty(disk.pendingSectors, 15, 30);
        findings << tr("Pending sectors: %1").arg(disk.pendingSectors);
    }
    if (disk.uncorrectableSectors > 0) {
        s -= cappedPenalty(disk.uncorrectableSectors, 20, 40);
        findings << tr("Uncorrectable sectors: %1").arg(disk.uncorrectableSectors);
    }
    const int life = disk.lifeRemainingPercent;
    // Example: life 15 on an otherwise clean disk gives 15 - 5 = 10. A negative life means the
    // drive reported none, and both branches skip it.
    if (life >= 0 && life < LowLifePercent) {
        // Below 20 % the score is held at the remaining life and loses the
        // shortfall on top, so it keeps falling with the life left instead of
        // jumping back up once the wear cap below stops applying.
        s = std::min<qint64>(s, life) - (LowLifePercent - life);
        findings << tr("SSD life remaining: %1%").arg(life);
    } else if (life >= 0 && life < 100 && s > life) {
        // A cap, not a deduction: life 85 lowers 100 to 85, but a score already at 70 stays there
        // and gets no wear finding.
        s = life;
        findings << tr("Health capped by SSD wear level (SMART): %1%").arg(life);
    }
    if (disk.criticalWarning != 0) {
        s -= 20;
        findings << tr("NVMe critical warning flags: 0x%1").arg(QString::number(quint32(disk.criticalWarning), 16));
    }
    if (disk.percentageUsed >= 90) {
        s -= 15;
        findings << tr("NVMe wear level high: %1% used").arg(disk.percentageUsed);
    }
    if (disk.mediaErrors > 0) {
        s -= 10;
        findings << tr("Media & data integrity errors: %1").arg(disk.mediaErrors);
    }
    if (disk.unsafeShutdowns > 0) {
        // One point per three shutdowns, at most 8: 2 cost nothing and add no finding, 10 cost 3,
        // and 24 or more cost 8.
        const qint64 k = qint64(std::min<quint64>(disk.unsafeShutdowns / 3, 8));
        if (k > 0) {
            s -= k;
            findings << tr("Unsafe shutdowns: %1").arg(disk.unsafeShutdowns);
        }
    }
    if (disk.controllerBusyMinutes > 20000) {
        s -= 3;
        findings << tr("High controller busy time");
    }
    const int t = disk.temperatureC;
    const int w = disk.temperatureThresholdC;
    // The drive's own threshold is tried first, so 52 C against a threshold of 50 costs 15
    // although the fixed limits would ignore it. Only one temperature penalty applies.
    if (w > 0 && t >= w) {
        s -= 15;
        findings << tr("Temperature at/above drive threshold (%1 C, threshold %2 C)").arg(t).arg(w);
    } else if (t >= 65) {
        s -= 15;
        findings << tr("High temperature: %1 C").arg(t);
    } else if (t >= 55) {
        s -= 5;
        findings << tr("Elevated temperature: %1 C").arg(t);
    }

    disk.healthScore = int(std::clamp<qint64>(s, 0, 100));
    disk.healthLevel = levelForScore(disk.healthScore);
    disk.healthSummary = findings.isEmpty() ? tr("No critical SMART indicators detected.") : findings.join(QStringLiteral("; "));
}
