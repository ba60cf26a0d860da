#pragma once

#include "disk/diskinfo.h"
#include "disk/lifespan/lifespanestimate.h"
#include "disk/lifespan/lifespanestimator.h"
#include "disk/selfteststatus.h"

#include <QDateTime>
#include <functional>

// What a health report reads besides the records handed to it: the drive's
// remaining-life estimate and its device self-test state, both taken at report
// time, and the clock that stamps the report. The self-test query opens the
// drive, so the caller hands it in (SmartSelfTest::queryStatus); the estimate
// and the clock default to the real estimator and the current local time.
struct DriveReportSources {
    using SelfTestQuery = std::function<SelfTestStatus(const DiskInfo&)>;

    explicit DriveReportSources(SelfTestQuery selfTestQuery) : querySelfTest(std::move(selfTestQuery)) {}

    SelfTestQuery querySelfTest;
    std::function<LifespanEstimate(const DiskInfo&)> estimateLifespan = &LifespanEstimator::estimate;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The values of one drive that a report reads from the drive itself, taken once
// per drive and reused in every place of the report that shows them.
struct DriveReportFacts {
    LifespanEstimate estimate;
    QString selfTestText;
};

DriveReportFacts readDriveReportFacts(const DiskInfo& disk, const DriveReportSources& sources);
