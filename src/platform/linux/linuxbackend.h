#pragma once

#include "platform/backend.h"
#include "platform/jobs/jobclock.h"
#include "platform/linux/linuxrawdevice.h"
#include "platform/linux/linuxperfcounters.h"
#include "platform/linux/linuxvolumes.h"
#include "platform/storage/storagebackend.h"
#include "platform/wmiquery.h"

#include <QHash>
#include <QMutex>
#include <QString>

namespace platform {

// Gives each whole disk a drive number that stays the same for the life of the
// process; a disk seen for the first time takes the lowest number never used.
class LinuxDriveNumbers {
public:
    explicit LinuxDriveNumbers(QString sysBlockRoot) : m_sysBlockRoot(std::move(sysBlockRoot)) {}
    // Current disks by number (lists the sysfs block folder once).
    QHash<int, QString> refresh();
    // A known disk that is still there is answered without listing the folder
    // again; anything else lists it once.
    QString nameOf(int driveNumber);
    // The disks of the last listing that are still there (lists only when none is known).
    QHash<int, QString> current();
    int numberOf(const QString& name); // -1 for a device that is not a numbered disk
    // Counter instance names "N name" of the current disks, by number.
    QStringList counterInstances();
    const QString& sysBlockRoot() const { return m_sysBlockRoot; }

private:
    bool stillPresent(const QString& name) const;

    QString m_sysBlockRoot;
    QMutex m_mutex;
    QHash<QString, int> m_numbers;
    int m_next = 0;
};

class LinuxStorage : public StorageBackend {
public:
    explicit LinuxStorage(LinuxDriveNumbers& numbers) : m_numbers(numbers) {}
    std::unique_ptr<DeviceChannel> openDrive(int driveNumber, DriveAccess access, quint32* error) override;
    QList<int> driveNumbers(int limit) override;
    QString deviceNode(int driveNumber) override;

private:
    LinuxDriveNumbers& m_numbers;
};

// The storage-management queries answered from sysfs: temperatures from hwmon,
// serial numbers from the disks' identity; the disk performance class from
// /proc/diskstats.
class LinuxWmi : public WmiQuery {
public:
    explicit LinuxWmi(LinuxDriveNumbers& numbers)
        : m_numbers(numbers), m_diskRates(QStringLiteral("/proc/diskstats")) {}
    std::optional<QList<QVariantMap>> query(const QString& wmiNamespace, const QString& wql) override;

private:
    std::optional<QList<QVariantMap>> queryDiskRates(const QString& wql);

    LinuxDriveNumbers& m_numbers;
    LinuxDiskRateClass m_diskRates;
};

class LinuxBackend : public Backend {
public:
    explicit LinuxBackend(const QString& sysBlockRoot = QStringLiteral("/sys/block"));
    QString name() const override { return QStringLiteral("linux"); }
    StorageBackend& storage() override { return m_storage; }
    WmiQuery& wmi() override { return m_wmi; }
    VolumeSystem& volumes() override { return m_volumes; }
    PerfCounters& perfCounters() override { return m_perfCounters; }
    JobFiles& jobFiles() override { return m_jobFiles; }
    JobClock& jobClock() override { return *m_clock; }

private:
    LinuxDriveNumbers m_numbers;
    LinuxStorage m_storage;
    LinuxWmi m_wmi;
    LinuxVolumes m_volumes;
    LinuxPerfCounters m_perfCounters;
    LinuxJobFiles m_jobFiles;
    std::shared_ptr<JobClock> m_clock = systemJobClock();
};

} // namespace platform
