#pragma once

#include "app/history/alertrecord.h"
#include "app/settings/alertconfig.h"
#include "app/settings/appsettings.h"
#include "disk/badsectorscanresult.h"
#include "disk/benchmarkresult.h"
#include "disk/diskinfo.h"
#include "disk/selftest/smartselftest.h"
#include "mainwindow/alertboxes.h"
#include "mainwindow/detailpage.h"
#include "mainwindow/documents/statusdocumentcache.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "services/alerts/windowsdiskeventrecord.h"
#include "services/common/jobrunner.h"
#include "services/nas/nashosts.h"
#include "services/remote/remoteagenthost.h"
#include "services/reports/batchreportentry.h"
#include "pages/ui_alertspage.h"
#include "pages/ui_badsectorspage.h"
#include "pages/ui_diskperformancepage.h"
#include "pages/ui_informationpage.h"
#include "pages/ui_logpage.h"
#include "pages/ui_selftestpage.h"
#include "pages/ui_smartpage.h"
#include "pages/ui_storagepage.h"
#include "pages/ui_temperaturepage.h"
#include "pages/ui_trendspage.h"
#include "ui_kestrova.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QBoxLayout;
class QChart;
class QJsonObject;
class QLabel;
class QLayout;
class QListWidgetItem;
class QPlainTextEdit;
class QTimer;
class MonitorService;
class WebStatusServer;
class WindowsDiskEventMonitor;
class StatusWindowDialog;
class AlertLogDialog;
class TrendChartWidget;
class TemperatureTabWidget;
class SummaryHealthChartWidget;
class DiskPerformanceTabWidget;
class BenchmarkChartWidget;
class GradientScaleBar;
class DiskTrayTemperatureIcons;
class CriticalActionLatch;
class BackgroundQueue;
class FirstFrameGate;
class QTreeWidgetItem;
struct SpaceScanResult;
struct UpdateCheckResult;
namespace TolvaneDetail {
class VolumePieWidget;
}

// The window's form: the frame with the Summary page, and the contents of the other
// detail pages, each built when its page is first shown (DetailPage); a page's
// pointers stay null until then. Value-initialised, so they start null.
struct KestrovaForm : Ui_KestrovaClass,
                      Ui_KestrovaClassInformationPage,
                      Ui_KestrovaClassTemperaturePage,
                      Ui_KestrovaClassSmartPage,
                      Ui_KestrovaClassLogPage,
                      Ui_KestrovaClassDiskPerformancePage,
                      Ui_KestrovaClassAlertsPage,
                      Ui_KestrovaClassSelfTestPage,
                      Ui_KestrovaClassTrendsPage,
                      Ui_KestrovaClassBadSectorsPage,
                      Ui_KestrovaClassStoragePage {};

// The program's one main window. It owns the settings record, the disk list, the
// job runners, the monitor timer, the status server, the tray icons and the views.
// Its code is split by concern into the mainwindow*.cpp files of this folder.
class Kestrova : public QMainWindow {
    Q_OBJECT

public:
    explicit Kestrova(QWidget* parent = nullptr);
    ~Kestrova() override;

    // The first appearance: shown, hidden in the tray, or hidden behind the
    // start-up password. main calls it once, after setting the two flags below.
    void showOnStartup();

    bool startMinimized = false; // started with "minimized" or "monitor-only"
    bool monitorOnly = false;    // started with "monitor-only"

    // The global hot keys of the window (Ctrl+Alt+H/R/S/L).
    enum HotKeyId { HotKeyShowWindow = 1, HotKeyRefresh = 2, HotKeyStatusWindow = 3, HotKeyMessageLog = 4 };

public Q_SLOTS:
    void onSecondaryInstanceRequested(const QByteArray& message);
    void onRefreshTriggered();
    void onExportReportTriggered();
    void onExportPdfReportTriggered();
    void onExportBatchReportTriggered();
    void onExportBatchPdfReportTriggered();
    void onDiskSelectionChanged();
    void onScanProgress(const QString& message);
    void onScanFinished(const QList<DiskInfo>& disks);
    void onScanFailed(const QString& error);
    void onAboutTriggered();
    void onMonitorTick();
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void onShowWindowTriggered();
    void onQuitTriggered();
    void onQuickSectorScan();
    void onDeepSectorScan();
    void onCancelSectorScan();
    void onSectorScanProgress(quint64 current, quint64 total, const QString& message);
    void onSectorScanFinished(const BadSectorScanResult& result);
    void onStartBenchmark();
    void onCancelBenchmark();
    void onBenchmarkProgress(int percent, const QString& message);
    void onBenchmarkFinished(const BenchmarkResult& result);
    void onScanStorage();
    void onCancelStorageScan();
    void onStorageScanProgress(int percent, const QString& message);
    void onStorageScanFinished(const SpaceScanResult& result);
    void onShortSelfTest();
    void onExtendedSelfTest();
    void onAbortSelfTest();
    void onRefreshSelfTestStatus();
    void onSelfTestProgress(int percent, const QString& message);
    void onSelfTestFinished(const SmartSelfTestResult& result);
    void onToggleTheme();
    void onToggleStartup();
    void onSettingsTriggered();
    void onDiskListContextMenu(const QPoint& pos);
    void onDiskListItemDoubleClicked(QListWidgetItem* item);
    void openDiskTempThresholdDialog(int diskIndex);
    void openSmartCalibrationDialog(int diskIndex);
    void onBackupDatabaseTriggered();
    void onCheckForUpdatesTriggered();
    void onUpdateCheckFinished(const UpdateCheckResult& result);
    void onCaptureScreenshotTriggered();
    void onShowStatusWindowTriggered();
    void onShowAlertLogTriggered();
    void onWindowsDiskEvents(const QList<WindowsDiskEventRecord>& events);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void changeEvent(QEvent* event) override;

private:
    friend class KestrovaTestAccess; // tests reach the members below

    // Lifecycle (mainwindowlifecycle.cpp).
    void buildForm();
    void syncStartupEntry();
    void showStatusBarLastUpdated();
    bool checkStartupPassword();
    void showAndActivate();
    void applyMonitorInterval();
    void checkAdministrator();
    void warnAtStart(const QString& title, const QString& text);
    void showStartupWarnings();
    void chooseFirstAppearance();

    // Hot keys and device changes (mainwindowhotkeys.cpp).
    void registerHotKeys();
    void unregisterHotKeys();
    void runHotKey(int id);
    void onDeviceChanged();

    // Form and menus (mainwindowform.cpp).
    void applyTabOrder();
    void setupDetailTabs();
    void fitOpeningWidthToTabs();
    void setupViewMenu();
    void propagateThemeChange();
    void applyTabIcons();
    void onShowTabRequested(QWidget* page);
    void onThemeRequested(int mode);

    // Form adjustments and the tray (mainwindowformadjust.cpp, mainwindowtray.cpp).
    void setupToolBarIcons();
    void applyToolBarIcons();
    void replaceBarWithGauge(QBoxLayout* layout, QWidget* bar, GradientScaleBar** out);
    void compactSummaryTab();
    void styleSummaryRow(QLayout* row);
    void styleSummaryStatusText();
    void adjustTabLayouts();
    void wrapBenchmarkTabInScrollArea();
    void setupSummaryHealthChart();
    void setupTrendChart();
    void setupTemperatureView();
    void setupPerformanceViews();
    void setupTrayTemperatureIcons();
    void removeTrayTemperatureIcons();
    void stopLivePerformance();
    void setupSmartChart();
    void setupTrayIcon();
    void setupVolumeChart();
    void retranslateTrayMenu();

    // The detail pages built when first shown (mainwindowpages.cpp).
    template <class Form>
    void setPageContents(DetailPage* page, void (Kestrova::*adjust)(), std::function<void()> fill);
    void setupDetailPages();
    QList<DetailPage*> detailPages() const;
    void fitEmptyTableHeaders(QWidget* within);
    void adjustInformationPage();
    void adjustTemperaturePage();
    void adjustSmartPage();
    void adjustLogPage();
    void adjustDiskPerformancePage();
    void adjustAlertsPage();
    void adjustSelfTestPage();
    void adjustTrendsPage();
    void adjustBadSectorsPage();
    void adjustStoragePage();

    // Wiring (mainwindowwiring.cpp).
    void connectFormSignals();
    void onSelectedTabChanged(int index);
    void onVolumeItemClicked(QListWidgetItem* item);
    void onDiskRowChanged(int row);
    void onStorageModeChanged(int index);
    void onLiveMonitoringRequested();
    void onSchedulerTimer();
    void onDiskTrayActivated(const QString& diskKey);
    void onStartupUpdateCheckTimer();

    // Details of the selected disk (mainwindowdetails.cpp, mainwindowdetailrender.cpp,
    // mainwindowdetailviews.cpp).
    void renderDiskDetails(int diskIndex);
    void resetDetailViews();
    void renderInformationPage(int diskIndex);
    void renderSmartPage(int diskIndex);
    void renderSmartTable(const DiskInfo& disk, const QString& diskKey);
    void renderSummary(const DiskInfo& disk);
    void refreshSmartChart(const DiskInfo& disk, const QString& diskKey);
    void populateInfoTree(const DiskInfo& disk);
    QTreeWidgetItem* addInfoTreeGroup(const QString& title);
    void addInfoTreeRow(QTreeWidgetItem* group, const QString& label, const QString& value, const QColor& valueColour);
    void renderVolumes(int diskIndex);
    void bindPerformanceTab();
    void refreshLivePerformanceCharts();
    void refreshTabViews();
    void refreshTrendCharts();
    void refreshTemperatureTab();
    void refreshSummaryHealthChart();
    void refreshMonitorLog();
    void refreshBenchmarkChart();
    template <class HistoryView>
    void showSelectedHistory(HistoryView* view);
    void reloadSelectedDiskCharts(const QString& diskKey);

    // The job tabs (mainwindowjobs.cpp, mainwindowselftest.cpp).
    std::optional<DiskInfo> selectedDisk() const;
    void startSectorScan(BadSectorScanMode mode);
    void updateSectorScanButtons();
    void fillSectorScanTable(const BadSectorScanResult& result);
    void showBenchmarkResult(const BenchmarkResult& result);
    void applyBenchmarkControls();
    void refreshBenchmarkHistory();
    void setStorageScanRunning(bool running);
    void resetStorageResults();
    void fillStorageResults(const SpaceScanResult& result);
    void startSelfTest(SmartSelfTestMode mode, const DiskInfo* disk, bool fromQueue);
    void applySelfTestControls();
    void abortFollowedSelfTest();

    // The self-test queue and schedule (mainwindowselftestqueue.cpp).
    QString queueMonitoredSelfTests(int mode, int* queuedCount);
    void advanceSelfTestQueue();
    void checkScheduledSelfTest();
    void saveScheduledSelfTestReport();
    void onQueuedSelfTestRequest(int mode);

    // The Vendor / FARM tab (mainwindowvendor.cpp) and the report exports
    // (mainwindowreports.cpp).
    void buildVendorTab();
    void buildVendorPage();
    void refreshVendorNotes();
    QStringList farmNoteLines(const DiskInfo& disk);
    void saveVendorReport();
    void exportRawFarmLog();
    void importFarmBinary();
    void exportFarmSummaryJson();
    void exportHealthReport(bool pdf);
    void exportBatchReport(bool pdf);
    QList<BatchReportEntry> buildBatchReportEntries() const;

    // The update check.
    void startUpdateCheck(bool silent);

    // The status server's content and the agent commands (mainwindowstatusdocuments.cpp,
    // mainwindowacoustic.cpp).
    void setWebStatusCallbacks();
    void restartWebStatus();
    // Something the status documents show has changed (a cycle's disks or alerts, a
    // setting, a job's state): they are built again once, in the event loop, and a
    // request before that builds them first.
    void statusChanged();
    StatusDocumentSet collectStatusDocuments();
    void scheduleReadinessExpiry();
    StatusSnapshot statusSnapshot(int alertRows);
    QString buildStatusHtml();
    QString buildStatusJson();
    QString buildStatusXml();
    QJsonObject buildHostStatusJson();
    QJsonObject buildSelfTestBatchJson() const;
    QString buildAgentInfoWithHost();
    QString buildSelfTestStatusJson() const;
    QString handleAgentRefreshRequest();
    QString handleAgentSelfTestRequest(int mode);
    QString handleAgentAcousticRequest(const QUrl& requestUrl);
    void onQueuedAcousticRequest(int level);
    void applyAcousticLevel(int level);

    // Remote agents and NAS boxes (mainwindowremote.cpp).
    void configureRemotePolling();
    void onRemotePollTimer();
    void applyRemoteSnapshots(const QList<RemoteAgentSnapshot>& current);
    void applyNasSnapshots(const QList<NasSnapshot>& current);

    // The disk list's menu and per-disk actions (mainwindowdiskmenu.cpp).
    int indexOfDiskKey(const QString& diskKey) const;
    void reinitializeDiskStructure(int diskIndex);
    void secureEraseDisk(int diskIndex);

    // The record again from the store, after the settings dialog wrote it
    // (mainwindowsettingsapply.cpp).
    void reloadSettingsFromStore();

    // The update dialog (mainwindowtools.cpp).
    void showUpdateAvailableDialog(const UpdateCheckResult& result);

    // Monitoring (mainwindowmonitoring.cpp, mainwindowalerts.cpp).
    void startDiskScan();
    void endScan();
    QList<DiskInfo> filterScannedDisks(const QList<DiskInfo>& scanned) const;
    void acceptScanResult(quint64 generation, const QList<DiskInfo>& scanned);
    void rejectScanResult(quint64 generation, const QString& error);
    void processScanResults(const QList<DiskInfo>& list);
    void handleAlerts(const QList<AlertRecord>& alerts);
    void askPendingPowerAction();
    bool attended() const;
    AlertBoxes* boxesIfAttended();
    void sendScheduledStatusEmailIfNeeded();
    void runScheduledBackupIfDue();
    void configureDiskEventMonitor();

    // Overview panels, status window and message log (mainwindowoverview.cpp,
    // mainwindowoverviewdialogs.cpp).
    void populateDiskList(const QList<DiskInfo>& list, bool selectFirstRow);
    void populateVolumeList();
    void highlightSelectedDiskVolumes();
    void refreshRecentAlertsTable();
    void updateTitleAndTray();
    bool cachedUnattendedReady();
    void warnScheduledTasksReadiness();
    QHash<QString, QString> driveLabelsByDiskKey() const;
    void refreshStatusWindow();
    void refreshMessageLog();
    void clearMessageLog();
    void acknowledgeAllMessages();
    int selectedDiskIndex() const;
    int diskListRowOf(int diskIndex) const;

    KestrovaForm ui{};
    QList<DiskInfo> disks;
    QHash<QString, DiskInfo> previousStates;
    // Each job's thread and worker (and, for the four cancellable jobs, its shared
    // cancel flag) are held by its runner.
    JobRunner scanJob{this, 3000};
    JobRunner sectorScanJob{this, 5000};
    JobRunner benchmarkJob{this, 5000};
    JobRunner storageScanJob{this, 5000};
    JobRunner selfTestJob{this, 5000};
    TolvaneDetail::VolumePieWidget* volumePieWidget = nullptr;
    JobRunner updateJob{this, 3000};
    MonitorService* monitorService = nullptr;
    WindowsDiskEventMonitor* diskEventMonitor = nullptr;
    WebStatusServer* webStatusServer = nullptr;
    StatusDocumentCache statusDocuments{[this] { return collectStatusDocuments(); }};
    bool statusRebuildPosted = false;
    // Runs out when the unattended readiness the documents show is due to be looked up again.
    QTimer* statusReadinessTimer = nullptr;
    // Holds what is not on the window's first frame (the first cycle's boxes, the
    // status documents) until that frame is painted.
    FirstFrameGate* firstFrame = nullptr;
    StatusWindowDialog* statusWindow = nullptr;
    AlertLogDialog* alertLogDialog = nullptr;
    bool showStatusWindowAfterScan = false;
    bool balloonAfterScan = false;
    bool passwordUnlocked = false;
    bool spinDownAfterScan = false;
    bool panicBackupDone = false;
    // Tells scans apart: only the result of the newest scan is taken.
    quint64 scanGeneration = 0;
    // The critical-alert actions already run for a lasting condition.
    std::shared_ptr<CriticalActionLatch> criticalActionLatch;
    // The boxes of the monitoring cycles (alerts, scan and power-action failures),
    // the power action that waits to be asked for, and the open power question.
    AlertBoxes alertBoxes;
    int pendingPowerAction = 0;
    QPointer<QMessageBox> powerQuestion;
    bool scheduledTasksWarned = false;
    // Start-up warnings (title, text) not shown yet: boxes open once the start is done.
    QList<QPair<QString, QString>> startupWarnings;
    QTimer* schedulerTimer = nullptr;
    QList<DiskInfo> selfTestQueue;
    int selfTestQueueCompleted = 0;
    bool selfTestQueueActive = false;
    bool selfTestQueueScheduled = false;
    int selfTestQueueMode = 0;
    QTimer* remotePollTimer = nullptr;
    bool remotePollRunning = false; // off the window's thread; one round of polls at a time
    BackgroundQueue* remotePollQueue = nullptr;
    QList<RemoteAgentSnapshot> remoteSnapshots;
    QList<NasSnapshot> nasSnapshots;
    bool statusMailCheckDue = false;
    bool backupCheckDue = false;
    bool scheduledBackupRunning = false; // off the window's thread
    QDateTime lastStatusEmailAt;
    QDateTime unattendedCheckedAt;
    bool unattendedReadyCached = false;
    QAction* trayMessageLogAction = nullptr;
    TrendChartWidget* trendChart = nullptr;
    TemperatureTabWidget* temperatureTabWidget = nullptr;
    GradientScaleBar* performanceGauge = nullptr;
    GradientScaleBar* healthGauge = nullptr;
    QChart* smartChart = nullptr;
    SummaryHealthChartWidget* summaryHealthChart = nullptr;
    DiskPerformanceTabWidget* performanceTab = nullptr;
    int benchmarkTabIndex = -1;
    bool liveStatusMessageShown = false;
    BenchmarkChartWidget* benchmarkChart = nullptr;
    QLabel* lastUpdatedLabel = nullptr;
    DetailPage* vendorTab = nullptr; // the Vendor / FARM page, added after the form
    QPlainTextEdit* vendorNotesEdit = nullptr;
    // The FARM report lines of the disks read since the last scan (disk key ->
    // lines): the log is read at most once per disk and scan, so rendering the
    // tab again does not wake a disk that was spun down.
    QHash<QString, QStringList> farmNotesByDisk;
    QDateTime farmNotesScanAt;
    QDateTime lastScanAt;
    DiskTrayTemperatureIcons* trayTemperatureIcons = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    QAction* trayShowAction = nullptr;
    QAction* trayRefreshAction = nullptr;
    QAction* trayQuitAction = nullptr;
    QAction* traySettingsAction = nullptr;
    QAction* trayStatusWindowAction = nullptr;
    AlertConfig alertConfig;
    AppSettings settings;
    // The last surface scan of this run of each disk (disk key -> result), for
    // that disk's report only.
    QHash<QString, BadSectorScanResult> lastSectorScans;
    // The disks the running jobs work on: results belong to them, whatever is
    // selected when they end.
    QString sectorScanDiskKey;
    QString benchmarkDiskKey;
    DiskInfo selfTestDisk;
    SmartSelfTestMode selfTestMode = SmartSelfTestShort;
    bool selfTestAbortSent = false; // Abort stopped the test the program followed
    // A selection change has read the selected disk's self-test status (the first
    // scan's selection does not): the Self-Test page shows it from then on.
    bool selfTestStatusRead = false;
    bool darkTheme = false;
    bool adminElevated = false;
    bool scanInProgress = false;
    bool sectorScanRunning = false;
    bool benchmarkRunning = false;
    bool storageScanRunning = false;
    bool selfTestRunning = false;
    bool updateCheckRunning = false;
    bool updateCheckSilent = false;
    bool hotkeysRegistered = false;
    bool openingWidthFitted = false; // the first show fitted the window to its tabs and screen
    bool quitting = false;           // Quit was chosen (or a signal asked for it)

    // The View menu's theme pair and the platform's hot keys and disk events.
    QAction* themeLightAction = nullptr;
    QAction* themeDarkAction = nullptr;
    std::unique_ptr<platform::GlobalHotKeys> hotKeys;
    std::unique_ptr<platform::DeviceChangeMonitor> deviceChanges;
};
