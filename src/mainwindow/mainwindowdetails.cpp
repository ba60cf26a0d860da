// The selected disk's detail views and history charts.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "disk/displaynames.h"
#include "mainwindow/volumepiewidget.h"
#include "views/benchmarkchartwidget.h"
#include "views/diskperformancetabwidget.h"
#include "views/livesparklinewidget.h"
#include "views/summaryhealthchartwidget.h"
#include "views/temperaturetabwidget.h"
#include "views/trendchartwidget.h"

// A history view shows the selected disk's history, or nothing without a selection.
template <class HistoryView>
void Kestrova::showSelectedHistory(HistoryView* view)
{
    if (!view)
        return; // its page is not built yet
    // A negative index means no disk is selected, so it must be tested before disks.at(), which
    // accepts only valid positions.
    const int selected = selectedDiskIndex();
    if (selected < 0)
        view->clear();
    else
        view->loadHistory(HistoryDatabase::diskKey(disks.at(selected)));
}

// Details come first and the shared views after them. Those views take no index: they call
// selectedDiskIndex() again, so the selection must already be in place when this runs.
void Kestrova::onDiskSelectionChanged()
{
    const int selected = selectedDiskIndex();
    if (selected < 0) {
        resetDetailViews();
        setWindowTitle(tr("Kestrova - Disk Health Monitor"));
        refreshVendorNotes();
    } else {
        renderDiskDetails(selected);
    }
    // Runs for both branches: with no selection the history charts, temperature view and log empty
    // themselves here, so nothing of the previous disk stays in them.
    highlightSelectedDiskVolumes();
    refreshTabViews();
    bindPerformanceTab();
    updateSectorScanButtons();
    if (selected >= 0) {
        // Set whether or not the Self-Test page is built; the status refresh below runs only for a
        // built page.
        selfTestStatusRead = true;
        if (ui.selfTestTab->isBuilt())
            onRefreshSelfTestStatus();
    }
}

// The used/free donut beside the Storage tab's volume table.
void Kestrova::setupVolumeChart()
{
    volumePieWidget = new TolvaneDetail::VolumePieWidget(ui.storagePieHost);
    volumePieWidget->setMinimumSize(240, 240);
    volumePieWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Passing the host installs the layout on it, and a widget accepts only one layout, so this
    // must run once per host.
    auto* layout = new QVBoxLayout(ui.storagePieHost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(volumePieWidget);
}

// After a tab change, in this order.
void Kestrova::refreshTabViews()
{
    refreshTrendCharts();
    refreshTemperatureTab();
    refreshSummaryHealthChart();
    refreshMonitorLog();
    refreshRecentAlertsTable();
    refreshBenchmarkHistory();
    refreshBenchmarkChart();
}

void Kestrova::refreshTrendCharts()
{
    showSelectedHistory(trendChart);
}

// Does not go through showSelectedHistory() because this widget takes the disk itself along with
// its history key.
void Kestrova::refreshTemperatureTab()
{
    if (!temperatureTabWidget)
        return;
    const int selected = selectedDiskIndex();
    if (selected < 0)
        temperatureTabWidget->clear();
    else
        temperatureTabWidget->setDisk(disks.at(selected), HistoryDatabase::diskKey(disks.at(selected)));
}

void Kestrova::refreshSummaryHealthChart()
{
    showSelectedHistory(summaryHealthChart);
}

void Kestrova::refreshBenchmarkChart()
{
    showSelectedHistory(benchmarkChart);
}

void Kestrova::refreshLivePerformanceCharts()
{
    // Asks for repaints only and does not look at the selection; performanceTab must already
    // exist.
    performanceTab->activityChart()->update();
    performanceTab->speedChart()->update();
}

// Binds the live view to the selected disk while the Disk Performance tab is current.
void Kestrova::bindPerformanceTab()
{
    // On another tab the binding and the status bar stay as they are. The index compared here is
    // recorded in setupDetailTabs() after the tabs are ordered; hidden tabs still count in it.
    if (!performanceTab || ui.detailTabs->currentIndex() != benchmarkTabIndex)
        return;
    const int selected = selectedDiskIndex();
    if (selected < 0) {
        performanceTab->clearDisk();
        statusBar()->showMessage(tr("Disk Performance: select a physical disk in the list."));
    } else if (performanceTab->setDisk(disks.at(selected))) {
        statusBar()->showMessage(tr("Disk Performance: monitoring disk %1 (%2).")
                                     .arg(QString::number(disks.at(selected).index), deviceDisplayPath(disks.at(selected))));
    } else {
        statusBar()->showMessage(tr("Disk Performance: failed to bind counters for disk %1 (%2).")
                                     .arg(QString::number(disks.at(selected).index), deviceDisplayPath(disks.at(selected))));
    }
    // Set for all three outcomes above, a failed binding included, since each has written to the
    // status bar.
    liveStatusMessageShown = true;
}
