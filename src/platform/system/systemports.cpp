/*
 * Builds the set of OS facilities the application shell uses and holds one such set for the
 * process. createSystemPorts wires either recorders and files under one root folder ("sim") or the
 * Linux implementations, which any other platform name gets too. systemPorts creates the held set
 * on first use, unless installSystemPorts has already put one in place.
 */
#include "platform/system/systemports.h"

#include "platform/security/privatefiles.h"
#include "platform/system/tasktoolstandin.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>

namespace platform {

namespace {
// Empty until the first call of systemPorts() or installSystemPorts().
std::optional<SystemPorts> g_ports;
}

QString defaultSimStateFolder()
{
    // This user's own: the session's runtime folder when there is one, else the data folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative value counts as unset, since the folder would otherwise depend on the working
    // directory.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return runtime + QStringLiteral("/kestrova-sim");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tolvane/kestrova-sim");
}

SystemPorts createSystemPorts(const QString& platformName, const QString& stateFolder)
{
    SystemPorts ports;
    if (platformName == QLatin1String("sim")) {
        QString root = stateFolder.isEmpty() ? defaultSimStateFolder() : stateFolder;
        // A refused folder (another user's, open to others, or a symbolic link) is left
        // alone: this run keeps its simulated state in a private folder of its own.
        if (!ensurePrivateFolder(root))
            root = folderForThisRun() + QStringLiteral("/kestrova-sim");
        ports.autostart = std::make_shared<AutostartFolder>(root + QStringLiteral("/autostart"), root + QStringLiteral("/icons"));
        // Shares the autostart object, so a task created through the simulated schtasks shows up
        // in ports.autostart. The unit folder has to be passed: an empty list would make sc
        // queries look at this machine's systemd folders.
        ports.processes = std::make_shared<TaskToolStandIn>(ports.autostart, QStringList{root + QStringLiteral("/units")});
        ports.userRegistryFile = root + QStringLiteral("/registry.ini");
        ports.power = std::make_shared<RecordingPowerControl>();
        ports.clock = std::make_shared<RecordingSystemClock>();
        // Only the exact value "0" takes the privilege away; unset or empty leaves it on.
        ports.privileges = std::make_shared<FixedPrivilegeCheck>(qEnvironmentVariable("KESTROVA_SIM_ADMIN") != QLatin1String("0"));
        auto log = std::make_shared<SimSystemLog>();
        log->setFixtureFile(qEnvironmentVariable("KESTROVA_SIM_SYSTEM_LOG", root + QStringLiteral("/system-log.json")));
        ports.systemLog = log;
        ports.sound = std::make_shared<RecordingAlertSound>();
        return ports;
    }
    // A given stateFolder moves the entry, the icon and the registry file below; power, clock,
    // privileges, log and sound stay the real ones.
    ports.autostart = stateFolder.isEmpty() ? std::make_shared<AutostartFolder>()
                                            : std::make_shared<AutostartFolder>(stateFolder + QStringLiteral("/autostart"),
                                                                                stateFolder + QStringLiteral("/icons"));
    ports.processes = std::make_shared<TaskToolStandIn>(ports.autostart);
    const QString configHome = stateFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tolvane")
        : stateFolder;
    ports.userRegistryFile = configHome + QStringLiteral("/user-registry.ini");
    ports.power = std::make_shared<LogindPowerControl>();
    ports.privileges = std::make_shared<LinuxPrivilegeCheck>();
    ports.clock = std::make_shared<LinuxSystemClock>();
    ports.systemLog = std::make_shared<KernelSystemLog>();
    ports.sound = std::make_shared<LinuxAlertSound>();
    return ports;
}

SystemPorts& systemPorts()
{
    if (!g_ports)
        g_ports = createSystemPorts(qEnvironmentVariable("KESTROVA_PLATFORM", QStringLiteral("linux")));
    return *g_ports;
}

void installSystemPorts(SystemPorts ports)
{
    // A reference obtained earlier from systemPorts() sees the new ports, while shared pointers
    // copied from it keep the old objects alive.
    g_ports = std::move(ports);
}

} // namespace platform
