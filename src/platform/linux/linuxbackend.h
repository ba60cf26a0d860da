#pragma once

#include "platform/backend.h"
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
    // Current disks by number (re-reads sysfs).
    QHash<int, QString> refresh();
    QString nameOf(int driveNumber);
    const QString& sysBlockRoot() const { return m_sysBlockRoot; }

private:
    QString m_sysBlockRoot;
    QMutex m_mutex;
    QHash<QString, int> m_numbers;
    int m_next = 0;
};

class LinuxStorage : public StorageBackend {
public:
    explicit LinuxStorage(LinuxDriveNumbers& numbers) : m_numbers(numbers) {}
    std::unique_ptr<DeviceChannel> openDrive(int driveNumber, DriveAccess access, quint32* error) override;

private:
    LinuxDriveNumbers& m_numbers;
};

// The storage-management queries answered from sysfs: temperatures from hwmon,
// serial numbers from the disks' identity.
class LinuxWmi : public WmiQuery {
public:
    explicit LinuxWmi(LinuxDriveNumbers& numbers) : m_numbers(numbers) {}
    std::optional<QList<QVariantMap>> query(const QString& wmiNamespace, const QString& wql) override;

private:
    LinuxDriveNumbers& m_numbers;
};

class LinuxBackend : public Backend {
public:
    explicit LinuxBackend(const QString& sysBlockRoot = QStringLiteral("/sys/block"));
    QString name() const override { return QStringLiteral("linux"); }
    StorageBackend& storage() override { return m_storage; }
    WmiQuery& wmi() override { return m_wmi; }

private:
    LinuxDriveNumbers m_numbers;
    LinuxStorage m_storage;
    LinuxWmi m_wmi;
};

} // namespace platform
