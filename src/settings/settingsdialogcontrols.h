/*
 * Groups the widget pointers through which the separate steps of a settings page share their
 * controls. For pages such as disk control, hot keys and e-mail, a create step builds the widgets
 * from the stored settings and fills the struct, a layout step places them, and a read-back step
 * copies their state into a settings record. Creation has to come first, because the later steps
 * use the pointers without a null check. The structs own nothing: Qt's parent-child tree deletes
 * the widgets. One struct can serve two pages, as the e-mail page also works with controls of the
 * messages struct.
 */
#pragma once

// The controls of each settings page that a handler or the read-back reads after
// construction, one struct per page. All are children of the dialog; a pointer is
// null only while its page has not been created yet.

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;

// The table carries its own data: the disk key sits in the user data of a row's first cell, and
// applyDiskTablePreferences() saves the ticks as per-disk preferences instead of writing them to
// the settings record.
struct DrivesPageControls {
    QTableWidget* table = nullptr;
};

struct PreferencesPageControls {
    QComboBox* language = nullptr;
    QCheckBox* darkTheme = nullptr;
    QCheckBox* startWithWindows = nullptr;
    QCheckBox* monitorOnly = nullptr;
    QCheckBox* minimizeToTrayOnClose = nullptr;
    QCheckBox* startMinimizedToTray = nullptr;
    QLineEdit* startupPassword = nullptr;
    QLabel* unattendedLabel = nullptr;
};

struct ThresholdsPageControls {
    QCheckBox* trayNotifications = nullptr;
    QTableWidget* legend = nullptr;
    QCheckBox* singleClickOpensStatus = nullptr;
    QCheckBox* doubleClickTogglesWindow = nullptr;
    QCheckBox* middleClickOpensStatus = nullptr;
    QCheckBox* balloonAfterFirstScan = nullptr;
    QSpinBox* warningC = nullptr;
    QSpinBox* criticalC = nullptr;
};

struct AlertsPageControls {
    QTableWidget* matrix = nullptr;
    QSpinBox* healthScoreDrop = nullptr;
};

struct MessagesPageControls {
    // Also used by the e-mail page, which takes the account's enabled flag from it and greys out
    // its fields when it is unticked. It therefore has to exist before createEmailControls() runs.
    QCheckBox* emailEnabled = nullptr;
    // Greyed out together with the e-mail account, as is alertsOnlyProblemDisks below, although
    // both belong to this page.
    QComboBox* reportType = nullptr;
    QCheckBox* alertsOnlyProblemDisks = nullptr;
    QCheckBox* trayNotifyWarnings = nullptr;
    QCheckBox* desktopPopupWarnings = nullptr;
    QCheckBox* soundOnCritical = nullptr;
    QCheckBox* soundOnWarning = nullptr;
    QCheckBox* suppressPopupWhenFullscreen = nullptr;
    QCheckBox* onDriveConnected = nullptr;
    QCheckBox* onDriveDisconnected = nullptr;
    QCheckBox* monitorDiskEvents = nullptr;
    QSpinBox* eventPollSeconds = nullptr;
    QLineEdit* criticalSound = nullptr;
    QPushButton* browseCriticalSound = nullptr;
    QLineEdit* warningSound = nullptr;
    QPushButton* browseWarningSound = nullptr;
};

struct EmailPageControls {
    QCheckBox* scheduledStatusReport = nullptr;
    // Hours from 0 to 168, where 0 means a report after every background detection.
    QSpinBox* minIntervalHours = nullptr;
    QPushButton* sendStatusReportNow = nullptr;
    // Created empty and hidden, so it takes no room on the page until there is something to tell.
    QLabel* readinessHint = nullptr;
    QLineEdit* senderName = nullptr;
    QLineEdit* senderEmail = nullptr;
    QLineEdit* smtpHost = nullptr;
    QSpinBox* smtpPort = nullptr;
    QPushButton* testEmail = nullptr;
    QLineEdit* recipient = nullptr;
    QLineEdit* cc = nullptr;
    QLineEdit* bcc = nullptr;
    QLineEdit* username = nullptr;
    // Read back exactly as typed, while the other text fields of the account are trimmed.
    QLineEdit* password = nullptr;
    QCheckBox* useSsl = nullptr;
    QCheckBox* useTls = nullptr;
};

struct WebhookPageControls {
    QCheckBox* enabled = nullptr;
    QLineEdit* url = nullptr;
    QComboBox* provider = nullptr;
    QLineEdit* botName = nullptr;
    QLineEdit* secret = nullptr;
    QPushButton* sendTest = nullptr;
};

struct TestReportPageControls {
    QPlainTextEdit* report = nullptr;
    QCheckBox* autoSave = nullptr;
    QCheckBox* afterScheduledSelfTest = nullptr;
    QCheckBox* emailAfterSave = nullptr;
    QLabel* readinessHint = nullptr;
    QLineEdit* folder = nullptr;
    QPushButton* browseFolder = nullptr;
    QPushButton* update = nullptr;
    QPushButton* save = nullptr;
    QPushButton* email = nullptr;
};

struct UpdatePageControls {
    QCheckBox* checkOnStartup = nullptr;
    QPushButton* checkNow = nullptr;
    QCheckBox* panicEnabled = nullptr;
    QPlainTextEdit* panicPaths = nullptr;
    QLineEdit* panicDestination = nullptr;
    QCheckBox* ftpEnabled = nullptr;
    QLineEdit* ftpHost = nullptr;
    QCheckBox* scheduledEnabled = nullptr;
    QPlainTextEdit* scheduledPaths = nullptr;
    QLineEdit* scheduledDestination = nullptr;
    QSpinBox* scheduledHour = nullptr;
    QSpinBox* scheduledMinIntervalHours = nullptr;
    QComboBox* scheduledDayOfWeek = nullptr;
    QCheckBox* onlyOnProblemDisks = nullptr;
    QCheckBox* uploadFtp = nullptr;
    QCheckBox* archiveAfterCopy = nullptr;
    QLineEdit* archiveCommand = nullptr;
    QCheckBox* emailAttachment = nullptr;
    QSpinBox* emailAttachmentMaxMb = nullptr;
    QLabel* readinessHint = nullptr;
};

struct AdvancedPageControls {
    QCheckBox* monitorEnabled = nullptr;
    QSlider* interval = nullptr;
    QCheckBox* ntpSync = nullptr;
    QLineEdit* ntpServer = nullptr;
    QLineEdit* portableDataFolder = nullptr;
    QCheckBox* scheduledSelfTest = nullptr;
    QCheckBox* extendedSelfTest = nullptr;
    QSpinBox* selfTestHour = nullptr;
    QComboBox* selfTestDayOfWeek = nullptr;
    QLabel* detectionOffHint = nullptr;
};

struct DiskControlPageControls {
    QCheckBox* usbDrives = nullptr;
    QCheckBox* raidDrives = nullptr;
    QCheckBox* tooltipStatus = nullptr;
    // Has no counterpart on Linux but is still read back, so the stored choice survives a save.
    QCheckBox* explorerIcons = nullptr;
    QCheckBox* spinDownAfterDetection = nullptr;
    QCheckBox* spinDownSkipUsb = nullptr;
    QSpinBox* spinDownIdleMinutes = nullptr;
    QCheckBox* acousticEnabled = nullptr;
    QSpinBox* acousticLevel = nullptr;
    // A command and not a setting: the read-back passes over it.
    QPushButton* spinDownNow = nullptr;
};

struct HotKeysPageControls {
    QCheckBox* showWindow = nullptr;
    QCheckBox* refresh = nullptr;
    QCheckBox* statusWindow = nullptr;
    QCheckBox* messageLog = nullptr;
    QCheckBox* statusWindowOnStartup = nullptr;
};

struct OperationsPageControls {
    QCheckBox* runExternal = nullptr;
    QLineEdit* externalProgramPath = nullptr;
    QPushButton* browse = nullptr;
    QLineEdit* externalProgramArguments = nullptr;
    QComboBox* powerAction = nullptr;
    QCheckBox* powerActionConfirm = nullptr;
};

struct IntegrationPageControls {
    QLabel* unattendedStatusLabel = nullptr;
    QCheckBox* webStatusEnabledCheck = nullptr;
    QSpinBox* webStatusPortSpin = nullptr;
    QCheckBox* webStatusLocalhostOnlyCheck = nullptr;
    QLineEdit* webStatusPasswordEdit = nullptr;
    QCheckBox* remoteEnabledCheck = nullptr;
    QCheckBox* remoteNotifyTrayCheck = nullptr;
    QSpinBox* remotePollMinutesSpin = nullptr;
    // One host per line. The read-back drops empty lines and keeps the others untrimmed, lines
    // starting with # included. The same holds for nasHostsEdit.
    QPlainTextEdit* remoteHostsEdit = nullptr;
    QCheckBox* nasSnmpEnabledCheck = nullptr;
    QPlainTextEdit* nasHostsEdit = nullptr;
    QLabel* monitoringChecklistLabel = nullptr;
    QLabel* logonTaskStatusLabel = nullptr;
    QLabel* runEntryStatusLabel = nullptr;
};
