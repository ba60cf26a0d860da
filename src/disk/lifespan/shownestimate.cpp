/*
 * Decides by the health score alone: 0 or more goes to the given source, or to the default rules
 * when that is empty, and a negative score gets a fixed placeholder.
 */
#include "disk/lifespan/shownestimate.h"

#include "disk/lifespan/lifespanestimator.h"

#include <QCoreApplication>

LifespanEstimate shownLifespanEstimate(const DiskInfo& disk, const LifespanEstimateSource& estimate)
{
    if (disk.healthScore >= 0)
        return estimate ? estimate(disk) : LifespanEstimator::estimate(disk);
    LifespanEstimate unknown; // months -1: no estimate
    // These texts are translated in the LifespanEstimator context, so renaming that context would
    // lose their translations.
    unknown.summary = QCoreApplication::translate("LifespanEstimator", "Estimated remaining life: unknown");
    unknown.basis = QCoreApplication::translate(
        "LifespanEstimator", "No health data was read from this disk, so there is nothing to estimate from.");
    unknown.riskLabel = QCoreApplication::translate("LifespanEstimator", "Unknown");
    return unknown;
}
