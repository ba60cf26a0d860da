// The chart, tab and gauge widgets placed into the form's containers.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "views/benchmarkchartwidget.h"
#include "views/diskperformancetabwidget.h"
#include "views/disktraytemperatureicons.h"
#include "views/gradientscalebar.h"
#include "views/summaryhealthchartwidget.h"
#include "views/temperaturetabwidget.h"
#include "views/trendchartwidget.h"

namespace {

// Sizes a form container and gives it a fresh vertical layout, to which the caller adds its one
// widget. Qt refuses a second layout on a widget that already has one, so call this once for a
// container.
QVBoxLayout* hostLayout(QWidget* container, QSizePolicy::Policy vertical, int minimumHeight)
{
    container->setSizePolicy(QSizePolicy::Expanding, vertical);
    container->setMinimumHeight(minimumHeight);
    return new QVBoxLayout(container);
}

} // namespace

// Puts a gradient gauge in the place of a form's bar. *out is written only when the swap happens;
// on an early return it keeps its old value, so the caller should set it beforehand.
void Kestrova::replaceBarWithGauge(QBoxLayout* layout, QWidget* bar, GradientScaleBar** out)
{
    if (!layout || !bar)
        return;
    // indexOf() gives -1 when the bar is not a direct item of this layout, for instance when it
    // sits in a nested one.
    const int index = layout->indexOf(bar);
    if (index < 0)
        return;
    // The bar is hidden, not removed: it stays in the layout just behind the gauge, and a hidden
    // widget takes no room.
    bar->hide();
    auto* gauge = new GradientScaleBar(layout->parentWidget());
    gauge->setMaximum(100);
    gauge->setMinimumHeight(26);
    gauge->setGradientFill(true);
    layout->insertWidget(index, gauge, 1);
    *out = gauge;
}

// The Summary's health chart, built with the window.
void Kestrova::setupSummaryHealthChart()
{
    summaryHealthChart = new SummaryHealthChartWidget(ui.summaryHealthChartHost);
    hostLayout(ui.summaryHealthChartHost, QSizePolicy::Preferred, 180)->addWidget(summaryHealthChart);
}

// The views of the other pages, built with their page.
void Kestrova::setupTrendChart()
{
    trendChart = new TrendChartWidget(ui.trendsContainer);
    hostLayout(ui.trendsContainer, QSizePolicy::Expanding, 360)->addWidget(trendChart);
}

void Kestrova::setupTemperatureView()
{
    temperatureTabWidget = new TemperatureTabWidget(ui.temperatureContainer);
    temperatureTabWidget->alertConfig = alertConfig;
    hostLayout(ui.temperatureContainer, QSizePolicy::Expanding, 280)->addWidget(temperatureTabWidget);
}

// Builds the live performance view and the benchmark chart together. A request for live monitoring
// goes to onLiveMonitoringRequested(), which binds the tab later from the event loop.
void Kestrova::setupPerformanceViews()
{
    performanceTab = new DiskPerformanceTabWidget(ui.performanceMonitorContainer);
    connect(performanceTab, &DiskPerformanceTabWidget::liveMonitoringRequested, this, &Kestrova::onLiveMonitoringRequested);
    hostLayout(ui.performanceMonitorContainer, QSizePolicy::Expanding, 420)->addWidget(performanceTab);

    benchmarkChart = new BenchmarkChartWidget(ui.benchmarkChartsContainer);
    hostLayout(ui.benchmarkChartsContainer, QSizePolicy::Preferred, 180)->addWidget(benchmarkChart);
}

// The window owns the icon set. A click on a disk's icon ends in onDiskTrayActivated(), which
// opens the status window whichever disk it was.
void Kestrova::setupTrayTemperatureIcons()
{
    trayTemperatureIcons = new DiskTrayTemperatureIcons(this);
    connect(trayTemperatureIcons, &DiskTrayTemperatureIcons::diskTrayActivated, this, &Kestrova::onDiskTrayActivated);
}

void Kestrova::removeTrayTemperatureIcons()
{
    if (trayTemperatureIcons)
        trayTemperatureIcons->removeAll();
}

// The two charts are built at different times, the trend chart only with its page, so each is
// tested on its own.
void Kestrova::reloadSelectedDiskCharts(const QString& diskKey)
{
    if (trendChart)
        trendChart->loadHistory(diskKey);
    if (summaryHealthChart)
        summaryHealthChart->loadHistory(diskKey);
}

// Leaving the Disk Performance tab stops its sampling.
void Kestrova::stopLivePerformance()
{
    // performanceTab must exist here; onSelectedTabChanged() tests it before calling.
    performanceTab->stopMonitoring();
}
