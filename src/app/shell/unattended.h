#pragma once

#include <QString>

// Which of the three ways to keep a monitor running without a user is in place:
// the logon task and the Run value are autostart entries of the user's login, the
// service a systemd unit running "kestrova --service".
struct UnattendedStatus {
    bool taskRegistered = false;
    bool taskMonitorOnly = false;
    bool runEntryPresent = false;
    bool runEntryMonitorOnly = false;
    bool serviceInstalled = false;

    bool isReady() const
    {
        return serviceInstalled || (taskRegistered && taskMonitorOnly) || (runEntryPresent && runEntryMonitorOnly);
    }
};

UnattendedStatus queryUnattendedStatus();
QString unattendedStatusText(const UnattendedStatus& status);
// Registers the monitor-only logon task and the monitor-only Run value; both
// steps always run, true only when both succeeded.
bool setupUnattendedMonitoring(QString* report = nullptr);

// Shell commands that install and remove the systemd system service
// "Kestrova.service", which runs the program in its --service mode (the unit names
// the readiness check looks for are "KestrovaService" and "Kestrova").
QString serviceInstallScript();
QString serviceInstallScriptFor(const QString& programPath);
QString serviceRemoveScript();
QString serviceModeHint();
// unattendedStatusText in the user's language (its own Chinese wording under zh_CN),
// for the status labels of the settings dialog.
QString unattendedStatusDisplayText(const UnattendedStatus& status);
