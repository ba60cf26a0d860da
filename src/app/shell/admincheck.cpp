#include "app/shell/admincheck.h"

#include "platform/system/systemports.h"

bool AdminCheck::isRunningAsAdmin()
{
    const auto& privileges = platform::systemPorts().privileges;
    return privileges && privileges->isElevated();
}

QString AdminCheck::requirementMessage()
{
    return tr("Tolvane requires root privileges (or the CAP_SYS_RAWIO capability) to access physical disks.") + QStringLiteral("\n\n")
        + tr("Please restart the application as root.");
}
