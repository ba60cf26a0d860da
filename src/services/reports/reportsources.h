#pragma once

#include "disk/diskinfo.h"
#include "disk/lifespan/lifespanestimate.h"
#include "disk/lifespan/lifespanestimator.h"
#include "disk/selftest/smartselftest.h"
#include "disk/selfteststatus.h"

#include <QDateTime>
#include <functional>

// What a health report reads besides the records handed to it: the drive's
// remaining-life estimate and its device self-test state, both taken at report
// time, and the clock that stamps the report. By default the self-test state
// is read from the drive itself (SmartSelfTest::queryStatus), the estimate
// from the real estimator and the time from the local clock; tests hand in
// their own.
struct DriveReportSources {
    using SelfTestQuery = std::function<SelfTestStatus(const DiskInfo&)>;

    DriveReportSources() : querySelfTest(&SmartSelfTest::queryStatus) {}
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
