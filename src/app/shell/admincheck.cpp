#include "app/shell/admincheck.h"

#include "platform/system/processrunner.h"
#include "platform/system/systemports.h"

bool AdminCheck::isRunningAsAdmin()
{
    const auto& privileges = platform::systemPorts().privileges;
    return privileges && privileges->isElevated();
}

// What the program itself supports: the privilege check counts root and the raw-I/O
// capability; ATA pass-through needs that capability and a device node the user may
// open, NVMe log pages need CAP_SYS_ADMIN as well; the service runs as root.
QString AdminCheck::requirementMessage()
{
    const QString program = platform::shellWord(QCoreApplication::applicationFilePath());
    return tr("Kestrova reads SMART and NVMe health data with raw disk commands, which Linux allows only to root or "
              "to a program with the raw-I/O capability. Without them every disk shows its identity and the health "
              "\"Unknown\".")
        + QStringLiteral("\n\n")
        + tr("To read SMART data without running this window as root, give the program the capabilities and your "
             "user read access to the disks, then log in again:\n\n%1\n\ncap_sys_admin is needed for NVMe health "
             "data only.")
              .arg(QStringLiteral("sudo setcap cap_sys_rawio,cap_sys_admin+ep %1\nsudo usermod -aG disk $USER").arg(program))
        + QStringLiteral("\n\n")
        + tr("Or let the Kestrova systemd service (Configuration → Integration) monitor the disks as root in the "
             "background. It keeps root's own settings and history; this window shows its status under Remote "
             "monitoring once WebStatus is enabled in those settings.");
}
