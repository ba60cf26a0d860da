/*
 * Turns a scored disk into remaining months, a confidence, explanatory texts and a risk label. The
 * ONNX model is asked first; the rules answer when it is not loaded or gives no positive month
 * count. For flash drives that report wear, the rules project the wear rate so far; for other
 * disks they deduct months from a base set by the health level. Both paths end in assignRisk,
 * which reads the health level and score, so HealthScorer::evaluate must have run before.
 */
#include "disk/lifespan/lifespanestimator.h"

#include "disk/lifespan/onnxlifespanpredictor.h"

#include <QMutexLocker>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// An average month: 8760 hours a year divided by 12.
constexpr double HoursPerMonth = 730.0;
constexpr int MaxRuleMonths = 120;

struct Wear {
    double remaining; // percent of life left
    double used;      // percent of life used
};

// Remaining and used life of an SSD/NVMe drive, when the drive reports either.
std::optional<Wear> reportedWear(const DiskInfo& disk)
{
    const bool flash = disk.mediaType == MediaSsd || disk.busType == BusNvme;
    if (!flash)
        return std::nullopt;
    // Remaining life wins when the drive reports both figures.
    if (disk.lifeRemainingPercent >= 0)
        return Wear{double(disk.lifeRemainingPercent), 100.0 - disk.lifeRemainingPercent};
    // The used figure may pass 100, so the remaining part stops at 0: 130 used gives 0 remaining
    // while used stays 130.
    if (disk.percentageUsed >= 0)
        return Wear{std::max(100.0 - disk.percentageUsed, 0.0), double(disk.percentageUsed)};
    return std::nullopt;
}

int baseMonthsForLevel(int level)
{
    switch (level) {
    case HealthExcellent: return 60;
    case HealthGood: return 36;
    case HealthWarning: return 12;
    case HealthCritical: return 3;
    default: return 24;
    }
}

// The minimum is taken before the cast, so a huge count cannot turn negative.
qint64 capped(quint64 count, quint64 cap) { return qint64(std::min(count, cap)); }

} // namespace

LifespanEstimate LifespanEstimator::estimate(const DiskInfo& disk)
{
    OnnxLifespanPredictor& predictor = OnnxLifespanPredictor::instance();
    bool loaded = false;
    {
        // The lock ends with this block because predict takes the same non-recursive mutex itself;
        // holding it across that call would deadlock.
        QMutexLocker lock(&OnnxLifespanPredictor::mutex());
        loaded = predictor.ensureLoaded();
    }
    if (loaded) {
        LifespanEstimate fromModel = predictor.predict(disk);
        if (fromModel.months > 0) {
            assignRisk(fromModel, disk);
            return fromModel;
        }
    }
    return heuristicEstimate(disk);
}

LifespanEstimate LifespanEstimator::heuristicEstimate(const DiskInfo& disk)
{
    LifespanEstimate e;
    if (const std::optional<Wear> wear = reportedWear(disk)) {
        // Zero wear would divide by zero below, and 48 hours or less are too few for a rate, so
        // each percent left counts as 0.6 months: 100 % gives 60. Negative power-on hours land
        // here too.
        if (wear->used <= 0 || disk.powerOnHours <= 48) {
            e.months = roundedMonths(wear->remaining * 0.6, 1, std::numeric_limits<int>::max());
            e.confidence = QStringLiteral("medium");
            e.basis = tr("Wear data available, but power-on hours are limited.");
        } else {
            if (wear->remaining == 0) {
                e.months = -1;
            } else {
                // Example: 10000 hours at 20 % used is 500 hours per percent, so the remaining 80
                // % gives 40000 / 730, rounded to 55 months.
                const double hoursPerPercent = double(disk.powerOnHours) / wear->used;
                e.months = roundedMonths(wear->remaining * hoursPerPercent / HoursPerMonth, 1, MaxRuleMonths);
            }
            e.confidence = wear->used >= 5 ? QStringLiteral("high") : QStringLiteral("medium");
            e.basis = tr("Based on reported SSD/NVMe wear and power-on hours.");
        }
    } else {
        // Each sector count is capped, so one indicator cannot dominate without limit. Example:
        // HealthGood starts at 36; 5 pending and 10 reallocated sectors take 10 each and 35000
        // hours take 6, leaving 10. The result never drops below 1.
        qint64 months = baseMonthsForLevel(disk.healthLevel);
        if (disk.predictFailure)
            months -= 24;
        months -= 3 * capped(disk.uncorrectableSectors, 12);
        months -= 2 * capped(disk.pendingSectors, 12);
        months -= capped(disk.reallocatedSectors, 24);
        if (disk.powerOnHours > 50000)
            months -= 12;
        else if (disk.powerOnHours > 30000)
            months -= 6;
        e.months = int(std::max<qint64>(months, 1));
        e.confidence = disk.smartSupported ? QStringLiteral("medium") : QStringLiteral("low");
        e.basis = tr("Heuristic estimate from health score, SMART indicators, and runtime age.");
    }
    e.summary = tr("Estimated remaining life: ~%1 months (%2)").arg(e.months).arg(confidenceText(e.confidence));
    assignRisk(e, disk);
    return e;
}

void LifespanEstimator::assignRisk(LifespanEstimate& estimate, const DiskInfo& disk)
{
    // Tests run from worst to best and the first match wins. A missing estimate of -1 becomes 0
    // and therefore rates as critical. 30 months with one uncorrectable sector misses "Low" and
    // ends as "Medium".
    const int m = std::max(estimate.months, 0);
    if (disk.predictFailure || disk.healthLevel == HealthCritical || m <= 3)
        estimate.riskLabel = tr("Critical");
    else if (disk.healthLevel == HealthWarning || m <= 12 || disk.reallocatedSectors > 0 || disk.pendingSectors > 0)
        estimate.riskLabel = tr("High");
    else if (m >= 25 && disk.healthScore >= 70 && disk.uncorrectableSectors == 0)
        estimate.riskLabel = tr("Low");
    else
        estimate.riskLabel = tr("Medium");
}

QString LifespanEstimator::confidenceText(const QString& key)
{
    if (key == QLatin1String("high"))
        return tr("high confidence");
    if (key == QLatin1String("medium"))
        return tr("medium confidence");
    // Any key other than the two above gets this text, "low" included.
    return tr("low confidence");
}
