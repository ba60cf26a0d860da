#pragma once

#include "disk/diskprobe.h"
#include "disk/jobs/jobenvironment.h"
#include "disk/smartreader.h"
#include "platform/backend.h"
#include "platform/jobs/jobclock.h"
#include "platform/sim/simbackend.h"
#include "support/simdrives.h"

#include <QtTest>
#include <memory>

// Simulated drives for the job tests, installed as the current backend with
// a clock that moves only when a job sleeps or a drive spends time.
namespace jobtest {

inline QList<platform::SimDriveSpec> fixtureDrives()
{
    QList<platform::SimDriveSpec> drives;
    QString error;
    if (!platform::loadSimDriveFolder(testsupport::driveFixtureDir(), &drives, &error))
        qFatal("drive fixtures: %s", qPrintable(error));
    return drives;
}

inline JobEnvironment environmentOf(platform::Backend& backend)
{
    return {backend.storage(), backend.volumes(), backend.jobFiles(), backend.jobClock()};
}

class SimJobs {
public:
    explicit SimJobs(QList<platform::SimDriveSpec> drives = fixtureDrives(),
                     std::shared_ptr<platform::ManualJobClock> jobClock = std::make_shared<platform::ManualJobClock>())
        : clock(std::move(jobClock))
        , backend(std::make_shared<platform::SimBackend>(std::move(drives), true, clock))
    {
        platform::installBackend(backend);
    }
    ~SimJobs() { platform::installBackend(nullptr); }
    SimJobs(const SimJobs&) = delete;
    SimJobs& operator=(const SimJobs&) = delete;

    // The record the disk scan makes of a drive (identity and health data).
    DiskInfo disk(int driveNumber)
    {
        DiskInfo d = probePhysicalDisk(backend->storage(), driveNumber);
        readSmart(backend->storage(), d);
        return d;
    }

    std::shared_ptr<platform::ManualJobClock> clock;
    std::shared_ptr<platform::SimBackend> backend;
};

} // namespace jobtest
