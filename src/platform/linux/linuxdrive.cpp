#include "platform/linux/linuxdrive.h"

#include "platform/linux/sysfsblock.h"

namespace platform {

LinuxDrive::LinuxDrive(QString sysBlockRoot, QString name, DriveAccess access)
    : m_sysBlockRoot(std::move(sysBlockRoot))
    , m_name(std::move(name))
    , m_access(access)
{
}

DriveIdentity LinuxDrive::identity() const { return linuxsys::identityFromSysfs(m_sysBlockRoot, m_name); }

} // namespace platform
