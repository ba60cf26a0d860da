// The window's constructor: everything is built in one fixed order and the first
// disk scan starts before the window is shown.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/shell/admincheck.h"
#include "app/shell/autostart.h"
#include "app/shell/integration.h"
#include "app/shell/language.h"
#include "app/shell/refusedfolders.h"
#include "app/shell/theme.h"
#include "mainwindow/firstframegate.h"
#include "mainwindow/startupwarnings.h"
#include "mainwindow/windowports.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "services/alerts/monitorservice.h"
#include "services/alerts/windowsdiskeventmonitor.h"
#include "services/backup/backupfolders.h"
#include "services/common/backgroundcall.h"
#include "services/time/sntpclient.h"
#include "services/webstatus/webstatusserver.h"
#include "views/prompter.h"
#include "views/plaintext.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <utility>

Kestrova::Kestrova(QWidget* parent)
    : QMainWindow(parent)
{
    firstFrame = new FirstFrameGate(this);
    // The theme stored last, before any widget exists.
    const bool storedDark = QSettings().value(QStringLiteral("ui/darkTheme"), false).toBool();
    currentThemeMode = storedDark ? 1 : 0;
    currentThemePalette = storedDark ? darkThemePalette() : lightThemePalette();
    applyTheme(qApp, storedDark);

    buildForm();

    settings = AppSettings::load();
    syncStartupEntry();
    lastStatusEmailAt = settings.lastScheduledStatusAt;
    showStatusWindowAfterScan = settings.statusWindowShowOnStartup;
    balloonAfterScan = settings.balloonAfterFirstScan;

    darkTheme = settings.darkTheme;
    ui.actionToggleTheme->setChecked(darkTheme);
    applyTheme(qApp, darkTheme);
    saveDarkThemeSetting(darkTheme);

    if (HistoryDatabase& history = HistoryDatabase::instance(); !history.open())
        warnAtStart(tr("Database Error"), historyOpenWarningText(history.databasePath(), history.openError()));
    if (const QString refused = RefusedFolders::takeText(); !refused.isEmpty())
        warnAtStart(RefusedFolders::title(), refused);

    setupSummaryHealthChart();
    setupTrayIcon();
    setupTrayTemperatureIcons();
    adjustTabLayouts();

    lastUpdatedLabel = new QLabel(this);
    statusBar()->addPermanentWidget(lastUpdatedLabel);
    showStatusBarLastUpdated();

    ui.actionStartWithWindows->setChecked(settings.startWithWindows);
    alertConfig = settings.alerts;

    monitorService = new MonitorService(this);
    connect(monitorService, &MonitorService::monitorTick, this, &Kestrova::onMonitorTick);
    applyMonitorInterval();

    webStatusServer = new WebStatusServer(this);
    setWebStatusCallbacks();
    restartWebStatus();
    configureRemotePolling();

    diskEventMonitor = new WindowsDiskEventMonitor(this);
    connect(diskEventMonitor, &WindowsDiskEventMonitor::eventsDetected, this, &Kestrova::onWindowsDiskEvents);
    configureDiskEventMonitor();

    // Asked for once at start, off the window's thread (a name lookup and up to 5 s
    // of waiting); the outcome shows nowhere (setting the clock needs privileges the
    // program may not have).
    if (settings.ntpSyncOnStartup)
        runInBackground(this, [server = settings.ntpServer] { return syncSystemClockFromNtp(server); }, [](bool) {});
    // Backups that a run killed half-way left under their working names are named as
    // unfinished; off this thread, as a destination may be a slow network folder.
    runInBackground(this, [copy = settings] { return markUnfinishedBackups(copy); }, [](int) {});

    schedulerTimer = new QTimer(this);
    schedulerTimer->setInterval(60000);
    connect(schedulerTimer, &QTimer::timeout, this, &Kestrova::onSchedulerTimer);
    schedulerTimer->start();

    checkAdministrator();

    // Global hot keys and disk arrivals/removals come through the platform.
    hotKeys = windowPorts().makeHotKeys();
    connect(hotKeys.get(), &platform::GlobalHotKeys::activated, this, &Kestrova::runHotKey);
    deviceChanges = windowPorts().makeDeviceMonitor();
    connect(deviceChanges.get(), &platform::DeviceChangeMonitor::deviceArrived, this, &Kestrova::onDeviceChanged);
    connect(deviceChanges.get(), &platform::DeviceChangeMonitor::deviceRemoved, this, &Kestrova::onDeviceChanged);

    connectFormSignals();
    startDiskScan();
    if (settings.checkUpdatesOnStartup)
        windowPorts().singleShot(4000, this, [this] { onStartupUpdateCheckTimer(); });
}

// The form, its tabs and menus, and the fixed adjustments of its widgets. The
// pages other than the Summary get their contents when first shown.
void Kestrova::buildForm()
{
    ui.Ui_KestrovaClass::setupUi(this);
    applyTabIcons();
    setupDetailTabs();
    buildVendorTab();
    setupViewMenu();
    setupToolBarIcons();
    setupDetailPages();

    ui.diskListLayout->setStretch(0, 1);
    ui.diskVolumeSplitter->setStretchFactor(0, 3);
    ui.diskVolumeSplitter->setStretchFactor(1, 2);
    ui.diskListWidget->setSpacing(4);
    ui.diskListWidget->setUniformItemSizes(false);
    replaceBarWithGauge(ui.performanceRowLayout, ui.performanceBar, &performanceGauge);
    replaceBarWithGauge(ui.healthRowLayout, ui.healthScoreBar, &healthGauge);
    compactSummaryTab();

    const QIcon icon = loadAssetIcon(QStringLiteral("app-icon.png"));
    if (!icon.isNull())
        setWindowIcon(icon);
    ui.diskListPanel->setMinimumWidth(240);
    ui.diskListPanel->setMaximumWidth(340);
    ui.mainSplitter->setChildrenCollapsible(false);
    ui.mainSplitter->setStretchFactor(0, 0);
    ui.mainSplitter->setStretchFactor(1, 1);
    ui.mainSplitter->setSizes({300, 800});
    ui.detailTabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui.detailTabs->setMinimumSize(0, 0);
    // Model, serial and firmware are the disk's own words.
    showLabelsAsPlainText(this);
}

// "Start with Windows" follows the autostart entry as it really is.
void Kestrova::syncStartupEntry()
{
    const bool present = isStartupEntryPresent();
    const bool usesMonitorOnly = present && startupEntryUsesMonitorOnly();
    const bool changed = present != settings.startWithWindows
        || (present && usesMonitorOnly != settings.startWithWindowsMonitorOnly);
    settings.startWithWindows = present;
    if (present)
        settings.startWithWindowsMonitorOnly = usesMonitorOnly;
    if (changed)
        settings.save();
}

void Kestrova::showStatusBarLastUpdated()
{
    // The weekday in the program's language.
    const QLocale locale(normalizeLanguageCode(settings.language));
    lastUpdatedLabel->setText(lastScanAt.isValid()
                                  ? tr("Last updated: %1").arg(locale.toString(lastScanAt, QStringLiteral("yyyy/MM/dd dddd hh:mm:ss")))
                                  : tr("Last updated: -"));
}

void Kestrova::applyMonitorInterval()
{
    if (monitorService)
        monitorService->configure(settings.monitorEnabled, settings.intervalMinutes);
}

void Kestrova::checkAdministrator()
{
    adminElevated = AdminCheck::isRunningAsAdmin();
    if (adminElevated) {
        statusBar()->showMessage(tr("Running with raw disk access (root) | %1")
                                     .arg(settings.monitorEnabled ? tr("Background monitor active")
                                                                  : tr("Background monitor disabled")));
        return;
    }
    statusBar()->showMessage(tr("Warning: not running as root (no raw disk access)"));
    warnAtStart(tr("Root Privileges Required"), AdminCheck::requirementMessage());
}

// A start-up warning goes to the log at once and, where someone can see it, into a
// box once the start has finished (showStartupWarnings): nothing waits for it, so
// monitoring, the status server, the tray and every channel run whether or not
// anybody ever answers it.
void Kestrova::warnAtStart(const QString& title, const QString& text)
{
    qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    startupWarnings.append({title, text});
}

void Kestrova::showStartupWarnings()
{
    const QList<QPair<QString, QString>> warnings = std::exchange(startupWarnings, {});
    if (!attended())
        return;
    for (const auto& [title, text] : warnings)
        alertBoxes.showWarning(this, QStringLiteral("startup:") + title, title, text);
}
