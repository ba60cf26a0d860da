#pragma once

#include "platform/system/alertsound.h"
#include "platform/system/autostartfolder.h"
#include "platform/system/powercontrol.h"
#include "platform/system/privilegecheck.h"
#include "platform/system/processrunner.h"
#include "platform/system/systemclock.h"
#include "platform/system/systemlog.h"

#include <QString>
#include <memory>

namespace platform {

// The OS facilities of the application shell: system tools, start-at-logon
// entries, the per-user key/value store that stands for registry values, power
// requests and the privilege check. Chosen once with the platform backend; tests
// install their own.
struct SystemPorts {
    std::shared_ptr<ProcessRunner> processes;
    std::shared_ptr<AutostartFolder> autostart;
    QString userRegistryFile; // INI file holding the per-user registry values
    std::shared_ptr<PowerControl> power;
    std::shared_ptr<PrivilegeCheck> privileges;
    std::shared_ptr<SystemClock> clock;
    std::shared_ptr<SystemLog> systemLog; // the log of disk-related system events
    std::shared_ptr<AlertSound> sound;
};

// "linux": the user's autostart folder, systemd units, logind, the real privileges
// and clock, the kernel log, the desktop's sound player. "sim": everything under
// stateFolder (default: defaultSimStateFolder(); no effect on this login; a refused
// one is replaced by a private folder of this run, see folderForThisRun), a power
// recorder, a clock recorder, an elevated privilege switch (KESTROVA_SIM_ADMIN=0 turns
// it off), a sound recorder and a system log read from the JSON file
// KESTROVA_SIM_SYSTEM_LOG (default "system-log.json" in stateFolder).
SystemPorts createSystemPorts(const QString& platformName, const QString& stateFolder = QString());

// The simulated platform's own folder, private to this user: "kestrova-sim" in the
// session's runtime folder ($XDG_RUNTIME_DIR), else in the program's folder of the
// user's data folder ($XDG_DATA_HOME/Tolvane).
QString defaultSimStateFolder();

// The ports in use; created from KESTROVA_PLATFORM on first use.
SystemPorts& systemPorts();
void installSystemPorts(SystemPorts ports);

} // namespace platform
