#pragma once

#include "platform/storage/drive.h"
#include "platform/storage/storagebackend.h"

#include <QString>
#include <mutex>

namespace platform {

// A whole disk of this machine. Identity comes from sysfs, so probing never
// opens the device node. Commands open it for their own duration: read-only
// unless the command sends data to the drive (and the drive was opened for
// writing), so that reading health data can never write to a disk.
class LinuxDrive : public Drive {
public:
    LinuxDrive(QString sysBlockRoot, QString name, DriveAccess access);
    DriveIdentity identity() const override;
    bool executeAta(AtaCommand& command, quint32* error) override;
    bool executeNvmeAdmin(NvmeAdminCommand& command, quint32* error) override;
    bool readTemperatures(TemperatureReport* report, quint32* error) override;
    std::unique_ptr<RawDevice> openRaw(RawMode mode, quint32* error) override;
    QString deviceNode() const { return QStringLiteral("/dev/") + m_name; }

private:
    bool isNvme() const { return m_name.startsWith(QLatin1String("nvme")); }
    // A file descriptor for a command moving data in `direction`, or -1 with *error set.
    int openFor(DataDirection direction, quint32* error) const;

    QString m_sysBlockRoot;
    QString m_name;
    DriveAccess m_access;
    // Read from sysfs on first use: every identity request of one opening shares it.
    mutable std::once_flag m_identityRead;
    mutable DriveIdentity m_identity;
};

} // namespace platform
