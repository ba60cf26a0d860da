// Screens of the charts in the states where their axes are easiest to get wrong: a
// disk first scanned a minute ago (a short time span, a health of 100 % along the
// plot's top edge, no reallocated sectors), a temperature that never changed (a
// narrow value range), and a disk scanned once (one sample: a point, not a line).
#include "screens/screenregistry.h"

#include "app/history/historydatabase.h"
#include "mainwindow/details/smartchart.h"
#include "views/chartsupport.h"
#include "views/diskperformancetabwidget.h"
#include "views/summaryhealthchartwidget.h"
#include "views/temperaturetabwidget.h"
#include "views/trendchartwidget.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QValueAxis>

using screens::ScreenContext;

namespace {

// A disk of its own (simulated drive 1 with that serial and those readings) with
// samples taken the given seconds ago, written once into the screens' history.
DiskInfo diskWithSamples(const ScreenContext& c, const QString& serial, int temperatureC, int healthScore,
                         quint64 reallocatedSectors, const QList<int>& secondsAgo)
{
    DiskInfo disk = c.disk(1);
    disk.serial = serial;
    disk.healthScore = healthScore;
    disk.temperatureC = temperatureC;
    disk.reallocatedSectors = reallocatedSectors;
    if (c.history->loadSamples(HistoryDatabase::diskKey(disk), 1).isEmpty()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const int ago : secondsAgo) {
            c.history->setClock([at = now.addSecs(-ago)] { return at; });
            c.history->insertSample(disk);
        }
        c.history->setClock([] { return QDateTime::currentDateTimeUtc(); });
    }
    return disk;
}

// Two samples a minute apart.
QString newDiskKey(const ScreenContext& c)
{
    return HistoryDatabase::diskKey(diskWithSamples(c, QStringLiteral("SCREEN-NEW-DISK"), 38, 100, 0, {60, 0}));
}

KESTROVA_SCREEN("views-trend-charts-new-disk", QSize(760, 620), [](const ScreenContext& c) {
    auto* chart = new TrendChartWidget;
    chart->loadHistory(newDiskKey(c));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-summary-health-chart-full", QSize(520, 240), [](const ScreenContext& c) {
    auto* chart = new SummaryHealthChartWidget;
    chart->loadHistory(newDiskKey(c));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-temperature-tab-steady", QSize(820, 560), [](const ScreenContext& c) {
    auto* tab = new TemperatureTabWidget;
    DiskInfo disk = c.disk(1);
    disk.temperatureC = 38;
    tab->setDisk(disk, newDiskKey(c));
    return screens::framed(tab);
})

// One sample, taken a minute ago (the disk's first scan).
DiskInfo onceScannedDisk(const ScreenContext& c)
{
    return diskWithSamples(c, QStringLiteral("SCREEN-FIRST-SAMPLE"), 37, 96, 2, {60});
}

KESTROVA_SCREEN("views-trend-charts-first-sample", QSize(760, 620), [](const ScreenContext& c) {
    auto* chart = new TrendChartWidget;
    chart->loadHistory(HistoryDatabase::diskKey(onceScannedDisk(c)));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-summary-health-chart-first-sample", QSize(520, 240), [](const ScreenContext& c) {
    auto* chart = new SummaryHealthChartWidget;
    chart->loadHistory(HistoryDatabase::diskKey(onceScannedDisk(c)));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-temperature-tab-first-sample", QSize(820, 560), [](const ScreenContext& c) {
    auto* tab = new TemperatureTabWidget;
    const DiskInfo disk = onceScannedDisk(c);
    tab->setDisk(disk, HistoryDatabase::diskKey(disk));
    return screens::framed(tab);
})

// The SMART tab's chart as the window sets it up, after the disk's first scan.
KESTROVA_SCREEN("views-smart-chart-first-sample", QSize(640, 340), [](const ScreenContext& c) {
    const DiskInfo& disk = c.disk(4);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(8, 8, 8, 8));
    auto* value = new QValueAxis;
    value->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(value, Qt::AlignLeft);
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("MM-dd HH:mm"));
    time->setTickCount(5);
    chart->addAxis(time, Qt::AlignBottom);
    QChartView* view = makeThemedChartView(chart, 0);
    if (!disk.attributes.isEmpty()) {
        const SmartAttribute& attribute = disk.attributes.first();
        const QDateTime now = QDateTime::currentDateTime();
        const SmartAttrSample first{now.addSecs(-60), attribute.id, attribute.name, attribute.current, attribute.worst,
                                    attribute.raw};
        showAttributeChart(chart, attributeChartData(attribute, {first}, now));
    }
    applyChartTheme(chart, 0);
    return screens::framed(view);
})

// The live charts after the first reading of the disk.
KESTROVA_SCREEN("views-performance-tab-first-sample", QSize(820, 560), [](const ScreenContext& c) {
    auto* tab = new DiskPerformanceTabWidget;
    tab->setDisk(c.disk(0));
    tab->onSampleTick();
    tab->stopMonitoring();
    return screens::framed(tab);
})

} // namespace
