#pragma once

#include "app/settings/appsettings.h"
#include "disk/diskinfo.h"
#include "services/update/updatecheck.h"
#include "settings/settingsdialogcontrols.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QThread;
class QVBoxLayout;
class UpdateCheckWorker;

// The "Configuration" dialog: edits a copy of the settings record and the per-disk
// display preferences on fourteen pages. The caller builds it with its record and
// disk list, runs exec(), and after Accepted reads settings() and the drive table.
// Each page lives in its own settingsdialog<page>.cpp; this header, the page table
// in settingsdialog.cpp and the read-back join them.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(const AppSettings& settings, const QList<DiskInfo>& disks, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // The stored record with every field that has a control replaced by the
    // control's current value. No side effects.
    AppSettings settings() const;
    // The drive table of "Hard Disk Drives"; its rows carry the disk key in
    // column 0 under Qt::UserRole (see applyDiskTablePreferences).
    QTableWidget* diskTable() const;
    // The e-mail account as entered.
    EmailSettings emailSettings() const;

    // True once an action of the dialog wrote to the settings store before OK: a
    // restored configuration or imported project (the pages then show the store),
    // an exported project or a scheduled backup run now. The caller's own copy of
    // the record is stale then and must be reloaded, even after Cancel.
    bool storeWasChanged() const { return storeChanged_; }

Q_SIGNALS:
    // Emitted each time an action has written to the settings store (see storeWasChanged).
    void storeChanged();

public Q_SLOTS:
    void onSendTestEmail();
    void onEmailEnabledToggled(bool enabled);
    void onTestWebhook();
    void onWebhookEnabledToggled(bool enabled);
    void onEmailTestReport();
    void onRefreshTestReport();
    void onSaveTestReport();
    void syncDetectionIntervalLabel(int minutes);
    void refreshTestReportText();
    void refreshLastUpdateCheckLabel();

    // Update
    void onCheckForUpdatesNow();
    void onUpdateCheckFinished(UpdateCheckResult result);
    void onBackupConfiguration();
    void onRestoreConfiguration();
    void onExportEbkProject();
    void onImportEbkProject();
    void onRunScheduledBackupNow();

    // Hard Disk Control
    void onSpinDownNow();

    // Integration: the first remote agent and NAS box of the lists as typed
    void onTestRemoteMonitoring();
    void onRequestRemoteRefresh();
    void onRequestRemoteShortSelfTest();
    void onRequestRemoteExtendedSelfTest();
    void onRequestRemoteAcoustic();
    void onQueryRemoteSelfTestStatus();
    void onTestNasSnmpMonitoring();

protected:
    void showEvent(QShowEvent* event) override;

    // Unattended-monitoring displays: the readiness hints of the pages, the
    // Preferences status line and the Integration checklist. Run on the triggers
    // the pages connect and when a page is shown.
    virtual void refreshUnattendedStatus();
    virtual void refreshReadinessHints();
    virtual void refreshPreferencesUnattendedLabel();
    virtual void refreshMonitoringChecklist();

private:
    struct PageEntry;
    static const QList<PageEntry>& pageTable();

    void createControls();
    void buildPages();
    // After a restore or import: every page is built again from the store.
    void reloadPagesFromStore();
    void markStoreChanged();
    void onPageChanged(int row);
    void onDetectionIntervalSliderChanged(int minutes);

    // Hard Disk Drives
    void createDrivesControls();
    void layoutDrivesPage(QWidget* page, QVBoxLayout* layout);
    void onDiskTableItemChanged(QTableWidgetItem* item);
    void onDiskTableCellDoubleClicked(int row, int column);
    void editDiskTempThresholds(int row);

    // Preferences
    void createPreferencesControls();
    void layoutPreferencesPage(QWidget* page, QVBoxLayout* layout);
    void readBackPreferences(AppSettings& record) const;

    // Thresholds / Tray Icon
    void createThresholdsControls();
    void layoutThresholdsPage(QWidget* page, QVBoxLayout* layout);
    void readBackThresholds(AppSettings& record) const;

    // Alerts
    void createAlertsControls();
    void layoutAlertsPage(QWidget* page, QVBoxLayout* layout);
    void readBackAlerts(AppSettings& record) const;
    void populateAlertMatrix(const AppSettings& record);
    AlertMatrix readAlertMatrix() const;

    // Message Settings
    void createMessagesControls();
    void layoutMessagesPage(QWidget* page, QVBoxLayout* layout);
    void readBackMessages(AppSettings& record) const;
    void browseCriticalAlertSound();
    void browseWarningAlertSound();

    // Update
    void createUpdateControls();
    void layoutUpdatePage(QWidget* page, QVBoxLayout* layout);
    void readBackUpdate(AppSettings& record) const;
    // Applies an imported file's values only after the user confirmed the listed keys.
    std::function<bool(const QStringList&)> confirmImportedKeys(const QString& title);
    // After a successful restore or import: the pages reloaded, the caller told, the box shown.
    void showImported(const QString& title, QString text, const QStringList& heldBack);

    // Advanced Options
    void createAdvancedControls();
    void layoutAdvancedPage(QWidget* page, QVBoxLayout* layout);
    void readBackAdvanced(AppSettings& record) const;
    void onMonitorEnabledToggled(bool enabled);

    // Hard Disk Control
    void createDiskControlControls();
    void layoutDiskControlPage(QWidget* page, QVBoxLayout* layout);
    void readBackDiskControl(AppSettings& record) const;

    // Hot Keys
    void createHotKeysControls();
    void layoutHotKeysPage(QWidget* page, QVBoxLayout* layout);
    void readBackHotKeys(AppSettings& record) const;

    // Operations
    void createOperationsControls();
    void layoutOperationsPage(QWidget* page, QVBoxLayout* layout);
    void readBackOperations(AppSettings& record) const;
    void browseExternalProgram();

    // Integration
    void createIntegrationControls();
    void layoutIntegrationPage(QWidget* page, QVBoxLayout* layout);
    void readBackIntegration(AppSettings& record) const;
    void setReadinessHint(QLabel* label, bool relevant, bool ready);
    bool anyScheduledFeatureOn() const;
    void runOneClickUnattendedSetup();
    void registerLogonTask();
    void removeLogonTask();
    void exportRegisteredTaskEntry();
    void copyLaunchCommand();
    void copyBackgroundMonitorCommand();
    void copyLogonTaskCreateCommand();
    void copyLogonTaskQueryCommand();
    void copyServiceInstallScript();
    void copyServiceRemoveScript();
    void copyToClipboard(const QString& text, const QString& title, const QString& message);
    void openWebStatusInBrowser();
    void openApiHelpInBrowser();
    void exportRemoteHostList();
    void importRemoteHostList();
    void exportNasHostList();
    void importNasHostList();
    void copyStatusProbeCommand();
    void copyRemoteAgentInvokeCommand();

    // E-mail Configuration
    void createEmailControls();
    void layoutEmailPage(QWidget* page, QVBoxLayout* layout);
    void readBackEmail(AppSettings& record) const;
    void setEmailWidgetsEnabled(bool enabled);
    void sendStatusReportNow();

    // Webhook
    void createWebhookControls();
    void layoutWebhookPage(QWidget* page, QVBoxLayout* layout);
    void readBackWebhook(AppSettings& record) const;

    // Send Test Report
    void createTestReportControls();
    void layoutTestReportPage(QWidget* page, QVBoxLayout* layout);
    void readBackTestReport(AppSettings& record) const;
    void onBrowseTestReportFolder();
    void onAutoSaveReportToggled(bool on);

    AppSettings stored_;
    QList<DiskInfo> disks_;
    QDateTime lastUpdateCheck_;
    QThread* updateThread_ = nullptr;
    UpdateCheckWorker* updateWorker_ = nullptr;
    bool updateCheckInProgress_ = false;
    bool storeChanged_ = false;

    QListWidget* navigation_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    // "monitor/intervalMinutes": mirrors the detection-frequency slider, never shown.
    QSpinBox* intervalSpin_ = nullptr;
    QLabel* detectionIntervalLabel_ = nullptr;
    QLabel* lastUpdateCheckLabel_ = nullptr;

    DrivesPageControls drives_;
    PreferencesPageControls preferences_;
    ThresholdsPageControls thresholds_;
    AlertsPageControls alerts_;
    MessagesPageControls messages_;
    EmailPageControls email_;
    WebhookPageControls webhook_;
    TestReportPageControls testReport_;
    UpdatePageControls update_;
    AdvancedPageControls advanced_;
    DiskControlPageControls diskControl_;
    HotKeysPageControls hotKeys_;
    OperationsPageControls operations_;
    IntegrationPageControls integration_;
};

// Writes the drive table's two check states into each listed disk's preferences
// (after an accepted dialog): showInMainWindow = column 0; showTrayTemperatureIcon
// = columns 0 and 4 both checked. Rows without a disk key are skipped; every
// other preference keeps its stored value.
void applyDiskTablePreferences(const QTableWidget* table);
