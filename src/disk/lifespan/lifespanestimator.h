#pragma once

#include "disk/diskinfo.h"
#include "disk/lifespan/lifespanestimate.h"

#include <QCoreApplication>

// Remaining-life estimate of one scored disk: the installed model when it gives
// a result, otherwise fixed rules (wear-based for SSD/NVMe, indicator-based for
// everything else).
class LifespanEstimator {
    Q_DECLARE_TR_FUNCTIONS(LifespanEstimator)
public:
    static LifespanEstimate estimate(const DiskInfo& disk);
    static LifespanEstimate heuristicEstimate(const DiskInfo& disk);
    static void assignRisk(LifespanEstimate& estimate, const DiskInfo& disk);
    static QString confidenceText(const QString& key);
};
