#pragma once

#include "disk/diskinfo.h"
#include "disk/lifespan/lifespanestimate.h"
#include "disk/selftest/selfteststatus.h"

#include <QDateTime>
#include <functional>

// What a health report reads besides the records handed to it: the drive's
// remaining-life estimate and its device self-test state, both taken at report
// time, and the clock that stamps the report. The caller plugs in the real
// estimator and self-test query; every member must be set.
struct DriveReportSources {
    std::function<LifespanEstimate(const DiskInfo&)> estimateLifespan;
    std::function<SelfTestStatus(const DiskInfo&)> querySelfTest;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The values of one drive that a report reads from the drive itself, taken once
// per drive and reused in every place of the report that shows them.
struct DriveReportFacts {
    LifespanEstimate estimate;
    QString selfTestText;
};

DriveReportFacts readDriveReportFacts(const DiskInfo& disk, const DriveReportSources& sources);
