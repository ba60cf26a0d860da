// Screens of the charts in the states where their axes are easiest to get wrong: a
// disk first scanned a minute ago (a short time span, a health of 100 % along the
// plot's top edge, no reallocated sectors) and a temperature that never changed
// (a narrow value range).
#include "screens/screenregistry.h"

#include "app/history/historydatabase.h"
#include "views/summaryhealthchartwidget.h"
#include "views/temperaturetabwidget.h"
#include "views/trendchartwidget.h"

using screens::ScreenContext;

namespace {

// Two samples a minute apart for a disk of its own, written once into the screens'
// history database.
QString newDiskKey(const ScreenContext& c)
{
    DiskInfo disk = c.disk(1);
    disk.serial = QStringLiteral("SCREEN-NEW-DISK");
    disk.healthScore = 100;
    disk.temperatureC = 38;
    disk.reallocatedSectors = 0;
    const QString key = HistoryDatabase::diskKey(disk);
    if (c.history->loadSamples(key, 2).isEmpty()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QDateTime& at : {now.addSecs(-60), now}) {
            c.history->setClock([at] { return at; });
            c.history->insertSample(disk);
        }
        c.history->setClock([] { return QDateTime::currentDateTimeUtc(); });
    }
    return key;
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

} // namespace
