#pragma once

#include "platform/backend.h"
#include "platform/jobs/jobclock.h"
#include "platform/sim/simjobfiles.h"
#include "platform/sim/simdrivespec.h"
#include "platform/sim/simperfcounters.h"
#include "platform/sim/simvolumes.h"
#include "platform/storage/storagebackend.h"
#include "platform/wmiquery.h"

#include <QList>

namespace platform {

class SimDrive;

// One SimDrive per fixture for the backend's whole life, so that what a
// command changes (SMART switched on, power mode, ...) outlasts one open.
class SimStorage : public StorageBackend {
public:
    explicit SimStorage(QList<SimDriveSpec> drives, std::shared_ptr<JobClock> clock = systemJobClock());
    std::unique_ptr<DeviceChannel> openDrive(int driveNumber, DriveAccess access, quint32* error) override;
    QString deviceNode(int driveNumber) override;
    const QList<SimDriveSpec>& drives() const { return m_drives; }

private:
    QList<SimDriveSpec> m_drives;
    QList<std::shared_ptr<SimDrive>> m_devices; // parallel to m_drives
};

// Answers the two storage-management queries the temperature fallback runs,
// from the "wmi" sections of the fixtures, and the disk performance class from
// their "perf" sections.
class SimWmi : public WmiQuery {
public:
    SimWmi(QList<SimDriveSpec> drives, bool available)
        : m_drives(std::move(drives)), m_available(available), m_diskRates(simPerfSeries(m_drives)) {}
    std::optional<QList<QVariantMap>> query(const QString& wmiNamespace, const QString& wql) override;

private:
    std::optional<QList<QVariantMap>> queryDiskRates(const QString& wql);

    QList<SimDriveSpec> m_drives;
    bool m_available;
    SimDiskRateClass m_diskRates;
};

class SimBackend : public Backend {
public:
    // Job timings and waits run on `clock` (the machine's clock unless a test
    // hands in one of its own).
    explicit SimBackend(QList<SimDriveSpec> drives, bool wmiAvailable = true,
                        std::shared_ptr<JobClock> clock = systemJobClock());
    static std::shared_ptr<SimBackend> fromFolder(const QString& folder, QString* error = nullptr);

    QString name() const override { return QStringLiteral("sim"); }
    StorageBackend& storage() override { return m_storage; }
    WmiQuery& wmi() override { return m_wmi; }
    VolumeSystem& volumes() override { return m_volumes; }
    PerfCounters& perfCounters() override { return m_perfCounters; }
    JobFiles& jobFiles() override { return m_jobFiles; }
    JobClock& jobClock() override { return *m_clock; }
    SimJobFiles& simJobFiles() { return m_jobFiles; }

private:
    std::shared_ptr<JobClock> m_clock;
    SimStorage m_storage;
    SimWmi m_wmi;
    SimVolumes m_volumes;
    SimPerfCounters m_perfCounters;
    SimJobFiles m_jobFiles;
};

} // namespace platform
