#pragma once

#include "platform/system/autostartfolder.h"
#include "platform/system/systemports.h"

#include <QDir>
#include <QFile>

namespace testsupport {

// Installs the simulated system ports of `folder` with an autostart place that
// cannot be written: a file stands where its folder must be. False when the file
// could not be made.
inline bool installUnwritableAutostart(const QString& folder)
{
    QFile blocker(QDir(folder).filePath(QStringLiteral("not-a-folder")));
    if (!blocker.open(QIODevice::WriteOnly))
        return false;
    blocker.close();
    auto ports = platform::createSystemPorts(QStringLiteral("sim"), QDir(folder).filePath(QStringLiteral("sim")));
    ports.autostart = std::make_shared<platform::AutostartFolder>(blocker.fileName());
    platform::installSystemPorts(ports);
    return true;
}

} // namespace testsupport
