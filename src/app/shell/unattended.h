#pragma once

#include <QString>

// Which of the three ways to keep a monitor running without a user is in place.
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

QString nssmServiceScript(bool monitorOnly);
QString scServiceScript();
QString serviceModeHint();
// unattendedStatusText in the user's language (its own Chinese wording under zh_CN),
// for the status labels of the settings dialog.
QString unattendedStatusDisplayText(const UnattendedStatus& status);
