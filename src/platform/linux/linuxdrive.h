#pragma once

#include "platform/storage/drive.h"
#include "platform/storage/storagebackend.h"

#include <QString>

namespace platform {

// A whole disk of this machine. Identity comes from sysfs, so probing never
// opens the device node; commands that need the device open it read-only.
class LinuxDrive : public Drive {
public:
    LinuxDrive(QString sysBlockRoot, QString name, DriveAccess access);
    DriveIdentity identity() const override;
    QString deviceNode() const { return QStringLiteral("/dev/") + m_name; }

private:
    QString m_sysBlockRoot;
    QString m_name;
    DriveAccess m_access;
};

} // namespace platform
