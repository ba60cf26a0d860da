#pragma once

#include "app/settings/alertconfig.h"
#include "app/settings/emailsettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class QSettings;

// The whole configuration as one value record. Defaults are the member
// initialisers; every keyed field is loaded and saved through the key table
// (settingskeytable.h). Secrets are clear text here and protected in the store.
struct AppSettings {
    bool darkTheme = false;
    bool startWithWindows = false; // never loaded or saved: read from the autostart entry
    bool startWithWindowsMonitorOnly = false;
    bool minimizeToTrayOnClose = true;
    bool startMinimizedToTray = false;
    bool monitorEnabled = true;
    int intervalMinutes = 5;
    bool trayNotifications = true;
    bool showDiskStatusInTooltip = true;
    bool usbDrives = true;
    bool raidDrives = true;
    bool driveHealthIcons = false;
    bool spinDownAfterBackgroundDetection = false;
    bool spinDownSkipUsbDrives = true;
    bool hotkeyShowWindowEnabled = false;
    bool hotkeyRefreshEnabled = false;
    bool hotkeyStatusWindowEnabled = false;
    bool statusWindowAlwaysOnTop = false;
    bool statusWindowShowOnStartup = false;
    bool desktopPopupWarnings = true;
    bool runExternalOnCritical = false;
    QString externalProgramPath;
    QString externalProgramArguments;
    bool trayNotifyWarnings = true;
    bool singleClickOpensStatus = false;
    bool doubleClickToggleMainWindow = true;
    bool middleClickOpensStatus = true;
    bool balloonAfterFirstScan = false;
    bool playSoundOnCritical = true;
    bool playSoundOnWarning = false;
    QString soundCriticalWav;
    QString soundWarningWav;
    QString startupPassword;
    int criticalPowerAction = 0;
    bool criticalPowerActionConfirm = true;
    bool suppressPopupWhenFullscreen = true;
    bool hotkeyMessageLogEnabled = false;
    bool webStatusEnabled = false;
    int webStatusPort = 7630;
    bool webStatusLocalhostOnly = true;
    QString webStatusPassword;
    QString language = QStringLiteral("en");
    AlertConfig alerts;
    AlertMatrix alertMatrix;
    EmailSettings email;
    bool checkUpdatesOnStartup = true;
    QDateTime lastUpdateCheckAt;
    bool detailedHtmlReport = true;
    bool alertsOnlyProblemDisks = false;
    bool scheduledStatusReport = false;
    int scheduledStatusMinIntervalHours = 0;
    QDateTime lastScheduledStatusAt;
    QString dismissedUpdateVersion;
    bool alertOnDriveConnected = true;
    bool alertOnDriveDisconnected = true;
    bool monitorWindowsDiskEvents = true;
    int windowsDiskEventPollSeconds = 30;
    bool ntpSyncOnStartup = false;
    QString ntpServer = QStringLiteral("pool.ntp.org");
    int spinDownIdleMinutes = 0;
    bool panicBackupEnabled = false;
    QString panicBackupDestination;
    QStringList panicBackupPaths;
    bool ftpEnabled = false;
    QString ftpHost;
    int ftpPort = 21;
    QString ftpUser;
    QString ftpPassword;
    QString ftpRemotePath;
    bool scheduledSelfTestEnabled = false;
    int scheduledSelfTestHour = 2;
    int scheduledSelfTestDayOfWeek = -1;
    bool scheduledSelfTestExtended = false;
    bool autoSaveReportEnabled = false;
    bool autoSaveReportAfterScheduledSelfTest = true;
    bool autoEmailReportAfterSave = false;
    QString autoSaveReportFolder;
    QString portableDataFolder;
    bool acousticEnabled = false;
    int acousticLevel = 128;
    QDateTime lastScheduledSelfTestAt;
    bool scheduledBackupEnabled = false;
    QString scheduledBackupDestination;
    QStringList scheduledBackupPaths;
    int scheduledBackupHour = 3;
    int scheduledBackupDayOfWeek = -1;
    int scheduledBackupMinIntervalHours = 24;
    bool scheduledBackupUploadFtp = false;
    bool scheduledBackupOnlyOnProblemDisks = false;
    QDateTime lastScheduledBackupAt;
    bool archiveAfterCopy = false;
    QString archiveCommand;
    bool backupEmailAttachmentEnabled = false;
    int backupEmailAttachmentMaxMb = 10;
    bool remoteEnabled = false;
    bool remoteNotifyTray = true;
    int remotePollMinutes = 15;
    QStringList remoteHosts;
    bool nasSnmpEnabled = false;
    QStringList nasSnmpHosts;
    bool webhookEnabled = false;
    QString webhookUrl;
    int webhookProvider = 0;
    QString webhookBotName;
    QString webhookSecret;

    // Stored secrets that could not be decrypted at load (another user account or
    // machine, a lost key file), by settings key, in their stored form. While the
    // matching field stays empty, save() writes them back unchanged instead of
    // blanking them; giving the field a value (or forgetUndecryptableSecret)
    // replaces them.
    QHash<QString, QByteArray> undecryptableSecrets;
    bool hasUndecryptableSecret(const QString& key) const { return undecryptableSecrets.contains(key); }
    void forgetUndecryptableSecret(const QString& key) { undecryptableSecrets.remove(key); }

    // Each opens a fresh default settings store (organisation and application
    // "Tolvane"); loading never fails, saving reports nothing.
    static AppSettings load();
    void save() const;
    // The same on a given store (configuration export and import, tests).
    static AppSettings loadFrom(QSettings& store);
    void saveTo(QSettings& store) const;
};

// The four switches of one alert-matrix row under prefix + "/monitor", "/popup",
// "/tray", "/email" (each read with default true).
void loadAlertMatrixRow(QSettings& store, const QString& prefix, AlertMatrixEntry& row);
void saveAlertMatrixRow(QSettings& store, const QString& prefix, const AlertMatrixEntry& row);

// The text a stored value loads as: a list (an unquoted "a, b" in an INI file) is
// joined again with ", ".
QString storedSettingText(const QVariant& value);

// The storage form of secrets: empty text stays empty text; anything else becomes
// a byte array protected for the current user. Returns an invalid QVariant when
// the data protection is unavailable (nothing must then be written).
QVariant protectSecretValue(const QString& clear);
// A byte array is decrypted; a text is taken as clear text (older stores). A byte
// array that cannot be decrypted gives the empty text with *decrypted false.
QString readSecretValue(const QVariant& stored, bool* decrypted = nullptr);

// Moves the user-scope settings store into "ui/portableDataFolder" when the
// default store names one (trimmed), and makes the store file private. A store
// whose folder is refused (another user's, or one others can change) or whose file
// is a symbolic link is replaced by an empty one of this run that is not saved.
// Must run before any other settings access; returns the folder applied, or the
// empty text.
QString applyPortableDataFolder();

// Creates the store's file (mode 0600, in a folder of mode 0700) before the
// settings library writes it, so neither is ever readable by others. False when
// the folder is refused or a symbolic link stands at the file's name: nothing may
// then be read or written there.
bool makeSettingsStorePrivate(const QSettings& store);
