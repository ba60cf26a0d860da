// The detail pages other than the Summary, each built the first time it is shown:
// its form, the adjustments and views the constructor would have given it, its
// buttons' connections, and its contents filled from what the window holds (the
// selected disk, the jobs' state). A start thus builds and styles only what it shows.
#include "mainwindow/kestrova.h"

#include <QHeaderView>
#include <QTimer>

namespace {

// The tables of the pages: the last column takes the rest of the width, rows are
// picked whole and nothing is edited.
void styleTable(QTableWidget* table)
{
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
}

// A table's last column fills what its columns leave when the table is laid out. A
// page built as it is shown gets its size at once, before the tab change refills its
// tables: the last columns are stretched once more after that, as a later layout
// pass did when the page was built with the window.
void stretchLastColumns(QWidget* page)
{
    for (QTableWidget* table : page->findChildren<QTableWidget*>()) {
        QHeaderView* header = table->horizontalHeader();
        if (!header->stretchLastSection())
            continue;
        header->setStretchLastSection(false);
        header->setStretchLastSection(true);
    }
}

void resetProgress(QProgressBar* bar)
{
    bar->setRange(0, 100);
    bar->setValue(0);
}

} // namespace

// Form, adjustments, header widths, contents: the order the constructor gave them
// when every page was built at start.
template <class Form>
void Kestrova::setPageContents(DetailPage* page, void (Kestrova::*adjust)(), std::function<void()> fill)
{
    Form& form = ui;
    page->setContents(
        [this, &form, page, adjust, fill = std::move(fill)] {
            form.setupUi(page);
            (this->*adjust)();
            fitEmptyTableHeaders(page);
            fill();
            QTimer::singleShot(0, page, [page] { stretchLastColumns(page); });
        },
        [this, &form, page] {
            form.retranslateUi(page);
            fitEmptyTableHeaders(page);
        });
}

void Kestrova::setupDetailPages()
{
    setPageContents<Ui_KestrovaClassInformationPage>(ui.overviewTab, &Kestrova::adjustInformationPage,
                                                     [this] { renderInformationPage(selectedDiskIndex()); });
    setPageContents<Ui_KestrovaClassTemperaturePage>(ui.temperatureTab, &Kestrova::adjustTemperaturePage,
                                                     [this] { refreshTemperatureTab(); });
    setPageContents<Ui_KestrovaClassSmartPage>(ui.smartTab, &Kestrova::adjustSmartPage,
                                               [this] { renderSmartPage(selectedDiskIndex()); });
    setPageContents<Ui_KestrovaClassLogPage>(ui.logTab, &Kestrova::adjustLogPage, [this] { refreshMonitorLog(); });
    setPageContents<Ui_KestrovaClassDiskPerformancePage>(ui.benchmarkTab, &Kestrova::adjustDiskPerformancePage,
                                                         [this] { refreshBenchmarkHistory(); });
    setPageContents<Ui_KestrovaClassAlertsPage>(ui.alertsTab, &Kestrova::adjustAlertsPage,
                                                [this] { refreshRecentAlertsTable(); });
    setPageContents<Ui_KestrovaClassSelfTestPage>(ui.selfTestTab, &Kestrova::adjustSelfTestPage, [this] {
        if (selfTestStatusRead && selectedDiskIndex() >= 0)
            onRefreshSelfTestStatus();
    });
    setPageContents<Ui_KestrovaClassTrendsPage>(ui.trendsTab, &Kestrova::adjustTrendsPage,
                                                [this] { refreshTrendCharts(); });
    setPageContents<Ui_KestrovaClassBadSectorsPage>(ui.sectorScanTab, &Kestrova::adjustBadSectorsPage,
                                                    [this] { updateSectorScanButtons(); });
    setPageContents<Ui_KestrovaClassStoragePage>(ui.storageTab, &Kestrova::adjustStoragePage,
                                                 [this] { renderVolumes(selectedDiskIndex()); });
}

QList<DetailPage*> Kestrova::detailPages() const
{
    QList<DetailPage*> pages = {ui.overviewTab, ui.temperatureTab, ui.smartTab,    ui.logTab,
                                ui.benchmarkTab, ui.alertsTab,     ui.selfTestTab, ui.trendsTab,
                                ui.sectorScanTab, ui.storageTab};
    if (vendorTab)
        pages << vendorTab;
    return pages;
}

// Columns of a table without rows are as wide as their captions (the defaults cut
// longer ones, such as "Latency (ms)"); a table with rows keeps its widths.
void Kestrova::fitEmptyTableHeaders(QWidget* within)
{
    for (QTableWidget* table : within->findChildren<QTableWidget*>()) {
        if (table->rowCount() == 0)
            table->resizeColumnsToContents();
    }
}

void Kestrova::adjustInformationPage()
{
    ui.infoTree->setColumnCount(2);
    ui.infoTree->setAlternatingRowColors(true);
    ui.infoTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui.infoTree->setMinimumHeight(120);
    ui.overviewLayout->setStretchFactor(ui.infoTree, 1);
    ui.infoTree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Kestrova::adjustTemperaturePage()
{
    setupTemperatureView();
    ui.temperatureLayout->setStretchFactor(ui.temperatureContainer, 1);
}

void Kestrova::adjustSmartPage()
{
    ui.smartTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui.smartTable->setMinimumHeight(160);
    setupSmartChart();
    styleTable(ui.smartTable);
    ui.smartLayout->setStretch(1, 1);
    ui.smartTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Kestrova::adjustLogPage()
{
    styleTable(ui.logTable);
    ui.logTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui.logTable->setMinimumHeight(160);
    ui.logLayout->setStretch(1, 1);
    ui.logTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Kestrova::adjustDiskPerformancePage()
{
    styleTable(ui.benchmarkHistoryTable);
    resetProgress(ui.benchmarkProgress);
    setupPerformanceViews();
    ui.benchmarkHistoryTable->setMaximumHeight(220);
    ui.benchmarkHistoryTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    wrapBenchmarkTabInScrollArea();
    connect(ui.btnStartBenchmark, &QPushButton::clicked, this, &Kestrova::onStartBenchmark);
    connect(ui.btnCancelBenchmark, &QPushButton::clicked, this, &Kestrova::onCancelBenchmark);
}

void Kestrova::adjustAlertsPage()
{
    styleTable(ui.alertsTable);
}

void Kestrova::adjustSelfTestPage()
{
    resetProgress(ui.selfTestProgress);
    const QList<QPair<QPushButton*, void (Kestrova::*)()>> buttons = {
        {ui.btnShortSelfTest, &Kestrova::onShortSelfTest},
        {ui.btnExtendedSelfTest, &Kestrova::onExtendedSelfTest},
        {ui.btnAbortSelfTest, &Kestrova::onAbortSelfTest},
        {ui.btnRefreshSelfTest, &Kestrova::onRefreshSelfTestStatus},
    };
    for (const auto& [button, slot] : buttons)
        connect(button, &QPushButton::clicked, this, slot);
}

void Kestrova::adjustTrendsPage()
{
    setupTrendChart();
    ui.trendsLayout->setStretch(0, 1);
}

void Kestrova::adjustBadSectorsPage()
{
    styleTable(ui.sectorScanTable);
    resetProgress(ui.sectorScanProgress);
    connect(ui.btnQuickScan, &QPushButton::clicked, this, &Kestrova::onQuickSectorScan);
    connect(ui.btnDeepScan, &QPushButton::clicked, this, &Kestrova::onDeepSectorScan);
    connect(ui.btnCancelSectorScan, &QPushButton::clicked, this, &Kestrova::onCancelSectorScan);
}

void Kestrova::adjustStoragePage()
{
    styleTable(ui.storageTable);
    resetProgress(ui.storageProgress);
    styleTable(ui.volumeInfoTable);
    setupVolumeChart();
    ui.spinStorageMinSizeMb->setEnabled(ui.comboStorageScanMode->currentIndex() == 1);
    connect(ui.btnScanStorage, &QPushButton::clicked, this, &Kestrova::onScanStorage);
    connect(ui.btnCancelStorageScan, &QPushButton::clicked, this, &Kestrova::onCancelStorageScan);
    connect(ui.comboStorageScanMode, &QComboBox::currentIndexChanged, this, &Kestrova::onStorageModeChanged);
}
