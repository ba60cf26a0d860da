// The form's connections, the small functors behind them and the slots that are
// nothing but a few widget updates.
#include "mainwindow/kestrova.h"

#include "services/jobs/jobtexts.h"

void Kestrova::connectFormSignals()
{
    const QList<QPair<QAction*, void (Kestrova::*)()>> actions = {
        {ui.actionRefresh, &Kestrova::onRefreshTriggered},
        {ui.actionExportReport, &Kestrova::onExportReportTriggered},
        {ui.actionExportPdfReport, &Kestrova::onExportPdfReportTriggered},
        {ui.actionExportBatchReport, &Kestrova::onExportBatchReportTriggered},
        {ui.actionExportBatchPdfReport, &Kestrova::onExportBatchPdfReportTriggered},
        {ui.actionExit, &Kestrova::onQuitTriggered},
        {ui.actionAbout, &Kestrova::onAboutTriggered},
        {ui.actionSettings, &Kestrova::onSettingsTriggered},
        {ui.actionBackupDatabase, &Kestrova::onBackupDatabaseTriggered},
        {ui.actionCheckForUpdates, &Kestrova::onCheckForUpdatesTriggered},
        {ui.actionCaptureScreenshot, &Kestrova::onCaptureScreenshotTriggered},
        {ui.actionToggleTheme, &Kestrova::onToggleTheme},
        {ui.actionStartWithWindows, &Kestrova::onToggleStartup},
    };
    for (const auto& [action, slot] : actions)
        connect(action, &QAction::triggered, this, slot);

    // The buttons of the job pages are connected when their page is built.

    ui.diskListWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.diskListWidget, &QListWidget::customContextMenuRequested, this, &Kestrova::onDiskListContextMenu);
    connect(ui.diskListWidget, &QListWidget::itemDoubleClicked, this, &Kestrova::onDiskListItemDoubleClicked);
    connect(ui.diskListWidget, &QListWidget::currentRowChanged, this, &Kestrova::onDiskRowChanged);
    connect(ui.volumeListWidget, &QListWidget::itemClicked, this, &Kestrova::onVolumeItemClicked);
    connect(ui.detailTabs, &QTabWidget::currentChanged, this, &Kestrova::onSelectedTabChanged);
}

void Kestrova::onScanProgress(const QString& message)
{
    statusBar()->showMessage(message);
}

// A job reports on its page, built for it when the job started elsewhere (the disk
// list's menu, the agent, the schedule).
void Kestrova::onSectorScanProgress(quint64 current, quint64 total, const QString& message)
{
    ui.sectorScanTab->build();
    if (total != 0)
        ui.sectorScanProgress->setValue(int(current * 100 / total));
    ui.sectorScanStatus->setText(displayedSurfaceScanText(message));
}

void Kestrova::onBenchmarkProgress(int percent, const QString& message)
{
    ui.benchmarkTab->build();
    ui.benchmarkProgress->setValue(percent);
    ui.benchmarkStatus->setText(message);
}

void Kestrova::onStorageScanProgress(int percent, const QString& message)
{
    ui.storageTab->build();
    ui.storageProgress->setValue(percent);
    ui.storageStatus->setText(displayedSpaceScanText(message));
}

void Kestrova::onSelfTestProgress(int percent, const QString& message)
{
    ui.selfTestTab->build();
    ui.selfTestProgress->setValue(percent);
    ui.selfTestStatus->setText(message);
}

// The row's item data is the disk's position in the list it was built from; a
// row of an older list (rebuilt meanwhile) may point past the end.
void Kestrova::onDiskListItemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    if (index >= 0 && index < disks.size())
        openDiskTempThresholdDialog(index);
}

void Kestrova::onSelectedTabChanged(int index)
{
    benchmarkTabIndex = ui.detailTabs->indexOf(ui.benchmarkTab);
    if (index == benchmarkTabIndex && performanceTab) {
        refreshLivePerformanceCharts();
        bindPerformanceTab();
    } else if (performanceTab) {
        stopLivePerformance();
        if (liveStatusMessageShown) {
            statusBar()->clearMessage();
            liveStatusMessageShown = false;
        }
    }
    refreshTabViews();
}

void Kestrova::onVolumeItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const int diskNumber = item->data(Qt::UserRole).toInt();
    for (int i = 0; i < disks.size(); ++i) {
        if (disks.at(i).index != diskNumber)
            continue;
        const int row = diskListRowOf(i);
        if (row >= 0)
            ui.diskListWidget->setCurrentRow(row);
        return;
    }
}

void Kestrova::onDiskRowChanged(int)
{
    onDiskSelectionChanged();
}

void Kestrova::onStorageModeChanged(int index)
{
    ui.spinStorageMinSizeMb->setEnabled(index == 1 && !storageScanRunning);
}

// Queued, so the tab has finished showing before it binds.
void Kestrova::onLiveMonitoringRequested()
{
    QMetaObject::invokeMethod(this, &Kestrova::bindPerformanceTab, Qt::QueuedConnection);
}

void Kestrova::onSchedulerTimer()
{
    checkScheduledSelfTest();
}

void Kestrova::onDiskTrayActivated(const QString&)
{
    onShowStatusWindowTriggered();
}

void Kestrova::onStartupUpdateCheckTimer()
{
    startUpdateCheck(true);
}
