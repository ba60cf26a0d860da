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
class QSpinBox;
class QTableWidget;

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
    QCheckBox* emailEnabled = nullptr;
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
    QSpinBox* minIntervalHours = nullptr;
    QPushButton* sendStatusReportNow = nullptr;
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

struct OperationsPageControls {
    QLineEdit* externalProgramPath = nullptr;
};
