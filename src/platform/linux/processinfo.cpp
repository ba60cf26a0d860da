/*
 * Gets the running program's path from the kernel's link and the effective user's name, empty
 * without a passwd entry.
 */
#include "platform/system/processinfo.h"

#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace platform {

QString executablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString loginName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString();
}

} // namespace platform
