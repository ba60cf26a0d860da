/*
 * Pure decisions over settings records: one function merges two records into the one to adopt, and
 * the others compare a before and an after record to tell what a change calls for. No state is
 * kept and no record passed in is altered. The comparisons need the old values, so a caller must
 * keep the old record until they have run.
 */
#include "mainwindow/settingsapply/settingsapply.h"

AppSettings mergeAcceptedSettings(const AppSettings& fromDialog, const AppSettings& window)
{
    AppSettings merged = fromDialog;
    merged.statusWindowAlwaysOnTop = window.statusWindowAlwaysOnTop;
    merged.lastScheduledStatusAt = window.lastScheduledStatusAt;
    merged.dismissedUpdateVersion = window.dismissedUpdateVersion;
    merged.ftpPort = window.ftpPort;
    merged.ftpUser = window.ftpUser;
    merged.ftpPassword = window.ftpPassword;
    merged.ftpRemotePath = window.ftpRemotePath;
    merged.lastScheduledBackupAt = window.lastScheduledBackupAt;
    merged.lastScheduledSelfTestAt = window.lastScheduledSelfTestAt;
    // A secret the store could not decrypt belongs with the FTP password it stands for.
    const QString ftpPasswordKey = QStringLiteral("backup/ftpPassword");
    // The dialog's entry goes first, so that it cannot remain beside the window's password when
    // the window has no such entry.
    merged.forgetUndecryptableSecret(ftpPasswordKey);
    if (window.hasUndecryptableSecret(ftpPasswordKey))
        merged.undecryptableSecrets.insert(ftpPasswordKey, window.undecryptableSecrets.value(ftpPasswordKey));
    // The window's stamp also replaces an invalid one from the dialog; on a tie the dialog's
    // stays.
    if (!fromDialog.lastUpdateCheckAt.isValid()
        || (window.lastUpdateCheckAt.isValid() && window.lastUpdateCheckAt > fromDialog.lastUpdateCheckAt))
        merged.lastUpdateCheckAt = window.lastUpdateCheckAt;
    return merged;
}

bool extendedSelfTestsSwitchedOn(const AppSettings& before, const AppSettings& after)
{
    const auto extendedOn = [](const AppSettings& s) { return s.scheduledSelfTestEnabled && s.scheduledSelfTestExtended; };
    return extendedOn(after) && !extendedOn(before);
}

bool startupEntryChanged(const AppSettings& before, const AppSettings& after)
{
    // The monitor-only option does not count while autostart is off.
    return after.startWithWindows != before.startWithWindows
        || (after.startWithWindows && after.startWithWindowsMonitorOnly != before.startWithWindowsMonitorOnly);
}

bool passwordUnlockedAfter(const AppSettings& before, const AppSettings& after, bool unlocked)
{
    // An empty password unlocks even when it was empty before.
    if (after.startupPassword.isEmpty() || after.startupPassword != before.startupPassword)
        return true;
    return unlocked;
}

bool scanFilterChanged(const AppSettings& before, const AppSettings& after)
{
    return before.usbDrives != after.usbDrives || before.raidDrives != after.raidDrives;
}
