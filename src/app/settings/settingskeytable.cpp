/*
 * Supplies the lists that tie settings keys to fields of the settings record, so that loading and
 * saving can be plain loops. AppSettings::loadFrom and saveTo visit the key table for single
 * fields and the matrix rows for the alert switches, and each matrix key is a row prefix followed
 * by a column suffix. The lists are built at their first use and stay unchanged for the rest of
 * the run, so the references handed out remain valid. A setting added to the record is not stored
 * until it has an entry here.
 */
#include "app/settings/settingskeytable.h"

namespace settingskeys {

// A function pointer giving the field of a record by reference.
#define FIELD(member) +[](AppSettings& s) -> decltype(auto) { return (s.member); }

// Each entry joins a key, an accessor and, where needed, a rule with its bounds. The accessor
// returns a reference, so the same entry serves for reading the field and for assigning it. The
// type of the field selects the branch that load and save run, which is why a bool or an ordinary
// text needs no rule. The order of the entries does not affect the values loaded or saved, but a
// renamed key leaves the value stored under the old name unread, and the field then starts from
// its default.
const std::vector<KeyEntry>& keyTable()
{
    using R = Rule;
    // The two numbers after a rule are the lowest and highest value, and they take effect just
    // with the clamping rules. For example "test/scheduledSelfTestDayOfWeek" allows -1 to 6, so a
    // stored 9 loads as 6. Numbers without a rule, such as the alert temperatures, load as stored.
    // Secret and SecretRemovedWhenEmpty differ for an empty field: an empty mail password is
    // stored as empty text, while an empty startup password removes its key. Changing a secret
    // rule to a plain one would make the next save write the field in clear text.
    static const std::vector<KeyEntry> table = {
        {"ui/darkTheme", FIELD(darkTheme)},
        {"ui/startWithWindowsMonitorOnly", FIELD(startWithWindowsMonitorOnly)},
        {"ui/minimizeToTrayOnClose", FIELD(minimizeToTrayOnClose)},
        {"ui/startMinimizedToTray", FIELD(startMinimizedToTray)},
        {"monitor/enabled", FIELD(monitorEnabled)},
        {"monitor/intervalMinutes", FIELD(intervalMinutes), R::ClampOnLoadAndSave, 1, 120},
        {"alerts/trayNotifications", FIELD(trayNotifications)},
        {"tray/showDiskStatusInTooltip", FIELD(showDiskStatusInTooltip)},
        {"monitor/usbDrives", FIELD(usbDrives)},
        {"monitor/raidDrives", FIELD(raidDrives)},
        {"explorer/driveHealthIcons", FIELD(driveHealthIcons)},
        {"control/spinDownAfterBackgroundDetection", FIELD(spinDownAfterBackgroundDetection)},
        {"control/spinDownSkipUsbDrives", FIELD(spinDownSkipUsbDrives)},
        {"hotkey/showWindowEnabled", FIELD(hotkeyShowWindowEnabled)},
        {"hotkey/refreshEnabled", FIELD(hotkeyRefreshEnabled)},
        {"hotkey/statusWindowEnabled", FIELD(hotkeyStatusWindowEnabled)},
        {"ui/statusWindowAlwaysOnTop", FIELD(statusWindowAlwaysOnTop)},
        {"ui/statusWindowShowOnStartup", FIELD(statusWindowShowOnStartup)},
        {"alerts/desktopPopupWarnings", FIELD(desktopPopupWarnings)},
        {"operations/runExternalOnCritical", FIELD(runExternalOnCritical)},
        {"operations/externalProgramPath", FIELD(externalProgramPath)},
        {"operations/externalProgramArguments", FIELD(externalProgramArguments)},
        {"alerts/trayNotifyWarnings", FIELD(trayNotifyWarnings)},
        {"tray/singleClickOpensStatus", FIELD(singleClickOpensStatus)},
        {"tray/doubleClickToggleMainWindow", FIELD(doubleClickToggleMainWindow)},
        {"tray/middleClickOpensStatus", FIELD(middleClickOpensStatus)},
        {"tray/balloonAfterFirstScan", FIELD(balloonAfterFirstScan)},
        {"alerts/playSoundOnCritical", FIELD(playSoundOnCritical)},
        {"alerts/playSoundOnWarning", FIELD(playSoundOnWarning)},
        {"alerts/soundCriticalWav", FIELD(soundCriticalWav)},
        {"alerts/soundWarningWav", FIELD(soundWarningWav)},
        {"security/startupPassword", FIELD(startupPassword), R::SecretRemovedWhenEmpty},
        {"operations/criticalPowerAction", FIELD(criticalPowerAction), R::ClampOnLoad, 0, 4},
        {"operations/criticalPowerActionConfirm", FIELD(criticalPowerActionConfirm)},
        {"alerts/suppressPopupWhenFullscreen", FIELD(suppressPopupWhenFullscreen)},
        {"hotkey/messageLogEnabled", FIELD(hotkeyMessageLogEnabled)},
        {"webstatus/enabled", FIELD(webStatusEnabled)},
        {"webstatus/port", FIELD(webStatusPort), R::ClampOnLoad, 1024, 65535},
        {"webstatus/localhostOnly", FIELD(webStatusLocalhostOnly)},
        {"webstatus/password", FIELD(webStatusPassword), R::SecretRemovedWhenEmpty},
        {"ui/language", FIELD(language), R::Language},
        // AlertConfig
        {"alerts/temperatureWarningC", FIELD(alerts.temperatureWarningC)},
        {"alerts/temperatureCriticalC", FIELD(alerts.temperatureCriticalC)},
        {"alerts/healthScoreDropWarning", FIELD(alerts.healthScoreDropWarning)},
        {"alerts/onTemperature", FIELD(alerts.onTemperature)},
        {"alerts/onPredictFailure", FIELD(alerts.onPredictFailure)},
        {"alerts/onHealthScore", FIELD(alerts.onHealthScore)},
        {"alerts/onHealthDrop", FIELD(alerts.onHealthDrop)},
        {"alerts/onNewBadSectors", FIELD(alerts.onNewBadSectors)},
        // EmailSettings. Ports are 16-bit: an out-of-range value must not wrap.
        {"email/enabled", FIELD(email.enabled)},
        {"email/senderName", FIELD(email.senderName)},
        {"email/senderEmail", FIELD(email.senderEmail)},
        {"email/smtpHost", FIELD(email.smtpHost)},
        {"email/smtpPort", FIELD(email.smtpPort), R::ClampOnLoad, 1, 65535},
        {"email/username", FIELD(email.username)},
        {"email/password", FIELD(email.password), R::Secret},
        {"email/recipient", FIELD(email.recipient)},
        {"email/cc", FIELD(email.cc)},
        {"email/bcc", FIELD(email.bcc)},
        {"email/useSsl", FIELD(email.useSsl)},
        {"email/useTls", FIELD(email.useTls)},
        {"update/checkOnStartup", FIELD(checkUpdatesOnStartup)},
        {"update/lastCheckAt", FIELD(lastUpdateCheckAt), R::Time},
        {"email/detailedHtmlReport", FIELD(detailedHtmlReport)},
        {"email/alertsOnlyProblemDisks", FIELD(alertsOnlyProblemDisks)},
        {"email/scheduledStatusReport", FIELD(scheduledStatusReport)},
        {"email/scheduledMinIntervalHours", FIELD(scheduledStatusMinIntervalHours), R::ClampOnLoad, 0, 168},
        {"email/lastScheduledStatusAt", FIELD(lastScheduledStatusAt), R::Time},
        {"update/dismissedVersion", FIELD(dismissedUpdateVersion)},
        {"alerts/onDriveConnected", FIELD(alertOnDriveConnected)},
        {"alerts/onDriveDisconnected", FIELD(alertOnDriveDisconnected)},
        {"alerts/monitorWindowsDiskEvents", FIELD(monitorWindowsDiskEvents)},
        {"alerts/windowsDiskEventPollSeconds", FIELD(windowsDiskEventPollSeconds), R::ClampOnLoad, 5, 600},
        {"time/ntpSyncOnStartup", FIELD(ntpSyncOnStartup)},
        {"time/ntpServer", FIELD(ntpServer)},
        {"control/spinDownIdleMinutes", FIELD(spinDownIdleMinutes), R::NonNegativeOnLoad},
        {"backup/panicEnabled", FIELD(panicBackupEnabled)},
        {"backup/panicDestination", FIELD(panicBackupDestination)},
        {"backup/panicPaths", FIELD(panicBackupPaths), R::Paths},
        {"backup/ftpEnabled", FIELD(ftpEnabled)},
        {"backup/ftpHost", FIELD(ftpHost)},
        {"backup/ftpPort", FIELD(ftpPort), R::ClampOnLoad, 1, 65535},
        {"backup/ftpUser", FIELD(ftpUser)},
        {"backup/ftpPassword", FIELD(ftpPassword), R::Secret},
        {"backup/ftpRemotePath", FIELD(ftpRemotePath)},
        {"test/scheduledSelfTestEnabled", FIELD(scheduledSelfTestEnabled)},
        {"test/scheduledSelfTestHour", FIELD(scheduledSelfTestHour), R::ClampOnLoad, 0, 23},
        {"test/scheduledSelfTestDayOfWeek", FIELD(scheduledSelfTestDayOfWeek), R::ClampOnLoad, -1, 6},
        {"test/scheduledSelfTestExtended", FIELD(scheduledSelfTestExtended)},
        {"test/autoSaveReportEnabled", FIELD(autoSaveReportEnabled)},
        {"test/autoSaveReportAfterScheduledSelfTest", FIELD(autoSaveReportAfterScheduledSelfTest)},
        {"test/autoEmailReportAfterSave", FIELD(autoEmailReportAfterSave)},
        {"test/autoSaveReportFolder", FIELD(autoSaveReportFolder)},
        {"ui/portableDataFolder", FIELD(portableDataFolder)},
        {"control/acousticEnabled", FIELD(acousticEnabled)},
        {"control/acousticLevel", FIELD(acousticLevel), R::ClampOnLoad, 0, 255},
        {"test/lastScheduledSelfTestAt", FIELD(lastScheduledSelfTestAt), R::Time},
        {"backup/scheduledEnabled", FIELD(scheduledBackupEnabled)},
        {"backup/scheduledDestination", FIELD(scheduledBackupDestination)},
        {"backup/scheduledPaths", FIELD(scheduledBackupPaths), R::Paths},
        {"backup/scheduledHour", FIELD(scheduledBackupHour), R::ClampOnLoad, 0, 23},
        {"backup/scheduledDayOfWeek", FIELD(scheduledBackupDayOfWeek), R::ClampOnLoad, -1, 6},
        {"backup/scheduledMinIntervalHours", FIELD(scheduledBackupMinIntervalHours), R::NonNegativeOnLoad},
        {"backup/scheduledUploadFtp", FIELD(scheduledBackupUploadFtp)},
        {"backup/scheduledOnlyOnProblemDisks", FIELD(scheduledBackupOnlyOnProblemDisks)},
        {"backup/lastScheduledAt", FIELD(lastScheduledBackupAt), R::Time},
        {"backup/archiveAfterCopy", FIELD(archiveAfterCopy)},
        {"backup/archiveCommand", FIELD(archiveCommand), R::RemovedWhenBlank},
        {"backup/emailAttachmentEnabled", FIELD(backupEmailAttachmentEnabled)},
        {"backup/emailAttachmentMaxMb", FIELD(backupEmailAttachmentMaxMb), R::ClampOnLoad, 1, 512},
        {"remote/enabled", FIELD(remoteEnabled)},
        {"remote/notifyTray", FIELD(remoteNotifyTray)},
        {"remote/pollMinutes", FIELD(remotePollMinutes), R::ClampOnLoad, 1, 1440},
        {"remote/hosts", FIELD(remoteHosts), R::HostList},
        {"nas/snmpEnabled", FIELD(nasSnmpEnabled)},
        {"nas/snmpHosts", FIELD(nasSnmpHosts), R::HostList},
        {"webhook/enabled", FIELD(webhookEnabled)},
        {"webhook/url", FIELD(webhookUrl), R::WebhookText},
        {"webhook/provider", FIELD(webhookProvider), R::ClampOnLoad, 0, 4},
        {"webhook/botName", FIELD(webhookBotName), R::WebhookText},
        {"webhook/secret", FIELD(webhookSecret), R::WebhookSecret},
    };
    return table;
}

#undef FIELD

// Pairs the key prefix of each alert kind with a pointer to its member in AlertMatrix, which load
// and save apply to the matrix of their own record. The order carries no meaning for the enable
// flags, since those are copied by member name.
const std::array<MatrixRow, 8>& matrixRows()
{
    // The prefix of the temperature row is also spelled out in AppSettings::loadFrom, where
    // "alerts/matrix/temperature/monitor" shows that a matrix was stored. Renaming it here alone
    // would make that test fail and the stored rows be ignored. The array size must match the rows
    // listed, because a missing one would leave an empty entry that the loops still visit.
    static const std::array<MatrixRow, 8> rows = {{
        {"alerts/matrix/temperature", &AlertMatrix::temperature},
        {"alerts/matrix/predictFailure", &AlertMatrix::predictFailure},
        {"alerts/matrix/healthScore", &AlertMatrix::healthScore},
        {"alerts/matrix/healthDrop", &AlertMatrix::healthDrop},
        {"alerts/matrix/badSectors", &AlertMatrix::badSectors},
        {"alerts/matrix/driveConnected", &AlertMatrix::driveConnected},
        {"alerts/matrix/driveDisconnected", &AlertMatrix::driveDisconnected},
        {"alerts/matrix/windowsDiskEvent", &AlertMatrix::windowsDiskEvent},
    }};
    return rows;
}

// Suffixes for the four switches of a row. Each begins with "/" because it is appended directly to
// a prefix that has none at its end: "alerts/matrix/badSectors" and "/tray" give
// "alerts/matrix/badSectors/tray".
const std::array<const char*, 4>& matrixColumns()
{
    // The position matters: loadAlertMatrixRow and saveAlertMatrixRow use it as the index into
    // their own arrays of four switches. Exchanging two names here alone would exchange their
    // stored settings, and a fifth name would run past the end of those arrays.
    static const std::array<const char*, 4> columns = {"/monitor", "/popup", "/tray", "/email"};
    return columns;
}

// Lists the table keys first and then the matrix keys, built from the same lists that load and
// save use, so a new entry appears here without further work. The groups of single disks under
// "diskPrefs" are not included.
QStringList allSettingsKeys()
{
    QStringList keys;
    for (const KeyEntry& entry : keyTable())
        keys << QLatin1String(entry.key);
    // Eight rows with four columns add 32 keys, row by row: the four of temperature come first,
    // starting with its monitor switch.
    for (const MatrixRow& row : matrixRows())
        for (const char* column : matrixColumns())
            keys << QLatin1String(row.prefix) + QLatin1String(column);
    return keys;
}

// Tells whether a rule keeps its value in protected form. loadString relies on it to choose
// decryption, so a new secret rule for a text field has to be added here as well as to the switch
// in saveString; with the saving side alone, the protected bytes would be loaded as if they were
// ordinary text.
bool isSecretRule(Rule rule)
{
    // HostList counts because the joined host lines are protected as one secret, although loadList
    // and saveList test for that rule themselves.
    return rule == Rule::Secret || rule == Rule::SecretRemovedWhenEmpty || rule == Rule::HostList
        || rule == Rule::WebhookSecret;
}

} // namespace settingskeys
