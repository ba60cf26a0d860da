// Screens of the views and dialogs.
#include "screens/screenregistry.h"

#include "app/history/historydatabase.h"
#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "services/nas/nashosts.h"
#include "services/remote/remoteagenthost.h"
#include "views/alertlogdialog.h"
#include "views/benchmarkchartwidget.h"
#include "views/disklistitemwidget.h"
#include "views/diskperformancetabwidget.h"
#include "views/disktempthresholddialog.h"
#include "views/disktraytemperatureicons.h"
#include "views/gradientscalebar.h"
#include "views/smartcalibrationdialog.h"
#include "views/statuswindowdialog.h"
#include "views/summaryhealthchartwidget.h"
#include "views/temperaturetabwidget.h"
#include "views/trendchartwidget.h"

#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>

using screens::ScreenContext;

namespace {

// Registers named screens of views and dialogs through KESTROVA_SCREEN, each with a size and a
// lambda that builds the widget from a ScreenContext. The helper functions supply shared inputs
// such as history keys, host status, remote hosts and NAS snapshots. Dialogs are returned directly
// in a unique_ptr, while plain widgets are created with new and handed to screens::framed, whose
// result is returned. The history charts get only a key and load the readings themselves, so a
// screen with data needs a context disk whose key has history behind it.
QString key(const DiskInfo& disk)
{
    return HistoryDatabase::diskKey(disk);
}

// The map is filled through key(), so two disks with the same key would share one entry and the
// later label would replace the earlier one.
QHash<QString, QString> diskLabels(const QList<DiskInfo>& disks)
{
    QHash<QString, QString> labels;
    for (const DiskInfo& disk : disks)
        labels.insert(key(disk), LocalizedStrings::diskLabel(disk)); // as the main window gives them
    return labels;
}

// Only unattendedReady follows the argument; the other values are fixed, so the two status window
// screens differ in host status by this one entry.
QJsonObject hostStatus(bool ready)
{
    return {{QStringLiteral("unattendedReady"), ready},
            {QStringLiteral("backgroundMonitorEnabled"), true},
            {QStringLiteral("monitorIntervalMinutes"), 5},
            {QStringLiteral("adminElevated"), true},
            {QStringLiteral("monitorOnly"), false}};
}

// One host is online with its details filled in. The other sets just a label and an error, so its
// remaining fields, online among them, keep the defaults of the struct.
QList<RemoteAgentSnapshot> remoteHosts()
{
    RemoteAgentSnapshot office;
    office.label = QStringLiteral("office-pc");
    office.online = true;
    office.monitoredDisks = 3;
    office.lowestHealthPercent = 88;
    office.warningDisks = 1;
    office.hasHostInfo = true;
    office.unattendedReady = true;
    office.backgroundMonitorEnabled = true;
    office.selfTestActive = true;
    office.selfTestMode = QStringLiteral("short");
    office.selfTestQueueRemaining = 2;
    RemoteAgentSnapshot lab;
    lab.label = QStringLiteral("lab-server");
    lab.error = QStringLiteral("Connection refused");
    return {office, lab};
}

// The two boxes cover both shapes of data: one brings a list of disks, the other only a summary
// text and no disks.
QList<NasSnapshot> nasBoxes()
{
    NasSnapshot synology;
    synology.name = QStringLiteral("DS920");
    synology.sourceLabel = QStringLiteral("Synology DSM");
    synology.online = true;
    // The count is set by hand beside the list, so a disk added below must be counted here as
    // well.
    synology.diskCount = 2;
    synology.disks = {{QStringLiteral("Disk 1"), QStringLiteral("WD Red Plus 4TB"), QStringLiteral("normal"), 36},
                      {QStringLiteral("Disk 2"), QStringLiteral("WD Red Plus 4TB"), QStringLiteral("normal"), 37}};
    NasSnapshot snmp;
    snmp.name = QStringLiteral("backup-nas");
    snmp.sourceLabel = QStringLiteral("SNMP v2c");
    snmp.online = true;
    snmp.summary = QStringLiteral("Linux backup-nas 5.10.0 x86_64");
    return {synology, snmp};
}

// The flag changes host readiness, the active self-test and the second argument for remote and NAS
// hosts. The snapshots themselves are passed either way, so a difference between the two screens
// comes from the flags and not from missing data.
std::unique_ptr<QWidget> statusWindow(const ScreenContext& context, bool withNetwork)
{
    auto dialog = std::make_unique<StatusWindowDialog>();
    dialog->setHostStatus(hostStatus(withNetwork));
    dialog->setLocalDisks(context.disks, QDateTime::currentDateTime());
    dialog->setSelfTestStatus({{QStringLiteral("active"), withNetwork},
                               {QStringLiteral("mode"), QStringLiteral("short")},
                               {QStringLiteral("queueRemaining"), 2},
                               {QStringLiteral("queueTotal"), 4}});
    dialog->setRemoteHosts(remoteHosts(), withNetwork);
    dialog->setNasHosts(nasBoxes(), withNetwork);
    return dialog;
}

KESTROVA_SCREEN("views-status-window", QSize(), [](const ScreenContext& c) { return statusWindow(c, false); })
KESTROVA_SCREEN("views-status-window-network", QSize(), [](const ScreenContext& c) { return statusWindow(c, true); })

KESTROVA_SCREEN("views-message-log", QSize(), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    auto dialog = std::make_unique<AlertLogDialog>();
    QList<AlertRecord> alerts = c.history->loadAllAlerts(500);
    // last() needs a non-empty list. The change is made in the local copy after loading, so the
    // stored alert stays unacknowledged while the dialog gets one record in the other state.
    if (!alerts.isEmpty())
        alerts.last().acknowledged = true;
    dialog->setEntries(alerts, diskLabels(c.disks));
    return dialog;
})

KESTROVA_SCREEN("views-trend-charts", QSize(760, 620), [](const ScreenContext& c) {
    auto* chart = new TrendChartWidget;
    chart->loadHistory(key(c.disk(4)));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-trend-charts-waiting", QSize(760, 620), [](const ScreenContext&) {
    auto* chart = new TrendChartWidget;
    // A made-up key takes the place of one from key(), so the chart is built without the history
    // of a context disk.
    chart->loadHistory(QStringLiteral("no-such-disk"));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-summary-health-chart", QSize(520, 240), [](const ScreenContext& c) {
    auto* chart = new SummaryHealthChartWidget;
    chart->loadHistory(key(c.disk(3)));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-summary-health-chart-empty", QSize(520, 240), [](const ScreenContext&) {
    auto* chart = new SummaryHealthChartWidget;
    chart->loadHistory(QStringLiteral("no-such-disk"));
    return screens::framed(chart);
})

KESTROVA_SCREEN("views-benchmark-charts", QSize(760, 560), [](const ScreenContext& c) {
    auto* chart = new BenchmarkChartWidget;
    chart->loadHistory(key(c.disk(2)));
    return screens::framed(chart);
})

// A minute of readings, half a second apart.
std::unique_ptr<QWidget> performanceTab(const DiskInfo& disk)
{
    auto* tab = new DiskPerformanceTabWidget;
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Each call moves the time on by 500 ms, so the readings get distinct times without waiting;
    // how far the clock runs depends on how often the tab asks for it.
    tab->setClock([&now] { return now += 500; });
    tab->setDisk(disk);
    // The ticks are called directly, so the samples are taken before the function returns and no
    // event loop has to run.
    for (int tick = 0; tick < 40; ++tick)
        tab->onSampleTick();
    tab->stopMonitoring();
    // The lambda set above holds a reference to the local variable now, which ends with this
    // function while the tab lives on. The real clock has to replace it before the return.
    tab->setClock(&QDateTime::currentMSecsSinceEpoch);
    return screens::framed(tab);
}

KESTROVA_SCREEN("views-performance-tab", QSize(820, 560), [](const ScreenContext& c) { return performanceTab(c.disk(0)); })
KESTROVA_SCREEN("views-performance-tab-other-drive", QSize(820, 560),
                [](const ScreenContext& c) { return performanceTab(c.disk(4)); })
KESTROVA_SCREEN("views-performance-tab-no-letters", QSize(820, 560),
                [](const ScreenContext& c) { return performanceTab(c.disk(2)); })

KESTROVA_SCREEN("views-performance-tab-unbound", QSize(820, 560), [](const ScreenContext&) {
    auto* tab = new DiskPerformanceTabWidget;
    tab->clearDisk();
    return screens::framed(tab);
})

KESTROVA_SCREEN("views-temperature-tab", QSize(820, 560), [](const ScreenContext& c) {
    auto* tab = new TemperatureTabWidget;
    tab->setDisk(c.disk(0), key(c.disk(0)));
    return screens::framed(tab);
})

KESTROVA_SCREEN("views-temperature-tab-no-reading", QSize(820, 560), [](const ScreenContext& c) {
    auto* tab = new TemperatureTabWidget;
    // Works on a copy, so the missing temperature set below stays out of the context's disk.
    DiskInfo disk = c.disk(5);
    disk.temperatureC = -1;
    tab->setDisk(disk, QStringLiteral("no-such-disk"));
    return screens::framed(tab);
})

KESTROVA_SCREEN("views-disk-list", QSize(340, 640), [](const ScreenContext& c) {
    auto* list = new QListWidget;
    for (int i = 0; i < c.disks.size(); ++i) {
        const DiskInfo& disk = c.disks.at(i);
        auto* item = new QListWidgetItem(list);
        item->setData(Qt::UserRole, i);
        auto* row = new DiskListItemWidget;
        // The level goes in one higher than DiskInfo holds it: a healthLevel of 0 is passed as 1,
        // and 2 as 3.
        row->setDisk(disk.model, formatBytes(disk.sizeBytes), LocalizedStrings::diskName(disk), disk.healthScore, disk.temperatureC,
                     disk.healthLevel + 1);
        // A list item does not take its size from the widget set on it, so without this the row
        // would get the height of an empty text item. It is read after setDisk() so that the
        // content is already in place.
        item->setSizeHint(row->sizeHint());
        list->setItemWidget(item, row);
    }
    list->setCurrentRow(1);
    return screens::framed(list);
})

KESTROVA_SCREEN("views-gradient-scale-bars", QSize(420, 260), [](const ScreenContext&) {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    auto add = [&](const QString& caption, double value, double threshold, bool gradient, int height,
                   const QString& text) {
        // Read before anything is added, so that the caption and its bar share one row. Asking
        // again after the label would put the bar a row lower.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption), row, 0);
        auto* bar = new GradientScaleBar;
        bar->setValue(value);
        bar->setThreshold(threshold);
        bar->setGradientFill(gradient);
        bar->setText(text);
        // A height of 0 leaves the bar at its own size.
        if (height > 0)
            bar->setFixedHeight(height);
        grid->addWidget(bar, row, 1);
    };
    add(QStringLiteral("gradient 87"), 87, -1, true, 0, QStringLiteral("87%"));
    add(QStringLiteral("gradient 50"), 50, -1, true, 0, QStringLiteral("50%"));
    add(QStringLiteral("stepped 60"), 60, -1, false, 0, QStringLiteral("60%"));
    // The value is a percentage and the threshold a fraction of the same 70-degree scale. Here 44
    // gives about 62.9 against a threshold of about 0.643, just below it; the next bar, with 45,
    // gives about 64.3 and sits right on it.
    add(QStringLiteral("threshold 44/70"), 44 * 100.0 / 70, 45.0 / 70, false, 14, QStringLiteral("44 °C"));
    add(QStringLiteral("threshold 45/70"), 45 * 100.0 / 70, 45.0 / 70, false, 14, QStringLiteral("45 °C"));
    add(QStringLiteral("none"), -1, -1, false, 14, QStringLiteral("N/A"));
    return screens::framed(panel);
})

KESTROVA_SCREEN("views-tray-temperature-icons", QSize(), [](const ScreenContext& c) {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    const TempThresholds thresholds{60, 70, false};
    // The values stand on and just below both thresholds (59 and 60, 69 and 70), and go from two
    // digits to three at 99 and 100. Only -1 is passed as having no reading, since 0 meets t >= 0.
    const QList<int> temperatures{-1, 0, 35, 59, 60, 69, 70, 99, 100};
    for (int column = 0; column < temperatures.size(); ++column) {
        const int t = temperatures.at(column);
        auto* image = new QLabel;
        // The icon is taken at 32 pixels and then doubled, so the picture shows the pixels of the
        // small icon and not a larger drawing of it.
        image->setPixmap(buildTrayTemperatureIcon(t, t >= 0, thresholds).pixmap(32, 32).scaled(64, 64));
        grid->addWidget(image, 0, column, Qt::AlignCenter);
        grid->addWidget(new QLabel(QString::number(t)), 1, column, Qt::AlignCenter);
    }
    auto* tooltip = new QLabel(buildTrayTooltip(c.disk(0)));
    // Spans all the icon columns, so a long tooltip line does not widen the first column alone.
    grid->addWidget(tooltip, 2, 0, 1, int(temperatures.size()));
    return screens::framed(panel);
})

KESTROVA_SCREEN("views-temperature-threshold-dialog", QSize(), [](const ScreenContext& c) {
    DiskPrefs prefs;
    prefs.useCustomTempThresholds = true;
    prefs.yellowTempC = 45;
    prefs.redTempC = 55;
    return std::make_unique<DiskTempThresholdDialog>(c.disk(0), prefs, AlertConfig());
})

KESTROVA_SCREEN("views-smart-calibration-dialog", QSize(), [](const ScreenContext& c) {
    DiskPrefs prefs;
    const DiskInfo& disk = c.disk(0);
    // first() needs a non-empty list; a disk without attributes opens the dialog with no offset
    // set.
    if (!disk.attributes.isEmpty())
        prefs.smartRawOffsets.insert(disk.attributes.first().id, -12);
    return std::make_unique<SmartCalibrationDialog>(disk, prefs);
})

} // namespace
