/*
 * Shows one disk's temperatures as four rows of text and bar, an advice sentence and a line chart
 * of stored samples. setDisk loads the samples, reduces them to statistics, resolves the disk's
 * thresholds, fills the rows and the advice, and then has rebuildChart load the samples again for
 * the chart. The constructor creates the labels, bars and chart view, which the other methods use
 * without null checks. Row and advice colours go through setThemedStyle, which remembers them on
 * the label, so changeEvent can recolour the text without the disk's data.
 */
#include "views/temperaturetabwidget.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "disk/diskinfo.h"
#include "app/shell/theme.h"
#include "views/axisticks.h"
#include "views/chartsupport.h"
#include "views/gradientscalebar.h"
#include "views/labelrow.h"
#include "views/temperaturestats.h"
#include "views/themedstyle.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

constexpr int kSampleLimit = 500;
// Degrees at which a bar is full. A hotter value is cut to 70 for the bar only, its label keeps
// the real number, and the threshold mark is a fraction of the same 70.
constexpr int kScaleMaximum = 70;
// The dark counterpart table has no entry for this colour, so it stays the same in both looks.
const QColor kNoValueColor(148, 163, 184);
const QString kValueDeclarations = QStringLiteral("font-weight: bold; font-size: 11pt;");
// The chart's colours are the light look's window, plot and label colours and its blue
// line; in the dark look it takes the dark counterparts of the same palette slots.
constexpr int kChartBackgroundSlot = 0;
constexpr int kLineSlot = 16;

} // namespace

TemperatureTabWidget::TemperatureTabWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto* statistics = new QVBoxLayout;
    statistics->setContentsMargins(0, 0, 0, 0);
    statistics->setSpacing(2);
    // Listed in the order of the Row enum: names, labels, bars and the values in setDisk share one
    // index.
    const QString names[RowCount] = {tr("当前温度:"), tr("平均温度 (今日):"), tr("最高温度 (今日):"),
                                     tr("最高温度 (整个生命周期间):")};
    LabelRowStyle style;
    style.spacing = 12;
    style.nameColor = QColor(51, 65, 85);
    style.nameMinimumWidth = 180;
    style.valuePointSize = 11;
    style.valueColor = QColor(15, 23, 42);
    style.valueMinimumWidth = 110;
    for (int row = 0; row < RowCount; ++row) {
        QHBoxLayout* line = makeLabelRow(this, names[row], style, &m_values[row]);
        m_bars[row] = new GradientScaleBar(this);
        m_bars[row]->setMaximum(kScaleMaximum);
        m_bars[row]->setMinimumHeight(12);
        m_bars[row]->setMaximumHeight(12);
        m_bars[row]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Starts at 45 / 70, about 0.64 of the bar, until setDisk puts the disk's own warning
        // temperature there.
        m_bars[row]->setThreshold(45.0 / kScaleMaximum);
        line->addWidget(m_bars[row], 1);
        statistics->addLayout(line);
    }
    layout->addLayout(statistics, 0);

    m_advice = new QLabel(this);
    m_advice->setWordWrap(true);
    setThemedStyle(m_advice, QColor(29, 78, 216), QStringLiteral("padding: 4px 2px;"));
    layout->addWidget(m_advice, 0);

    m_chartView = makeChartView(QString(), 220, this, kChartBackgroundSlot);
    m_chartView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_chartView, 1);
}

QChart* TemperatureTabWidget::chart() const
{
    return m_chartView->chart();
}

HistoryDatabase& TemperatureTabWidget::history() const
{
    // A database set from outside wins over the process-wide one; this class never deletes it.
    return m_history ? *m_history : HistoryDatabase::instance();
}

void TemperatureTabWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        refreshThemedStyles(this);
}

void TemperatureTabWidget::clear()
{
    for (int row = 0; row < RowCount; ++row) {
        // -1 is the bar's "no value", the same one setDisk uses for a missing reading.
        m_bars[row]->setValue(-1);
        m_values[row]->setText(QStringLiteral("-"));
        setThemedStyle(m_values[row], kNoValueColor, kValueDeclarations);
    }
    m_advice->clear();
    clearChartView(m_chartView);
    // The title can still be the waiting text that rebuildChart set for the last disk.
    chart()->setTitle(QString());
}

void TemperatureTabWidget::setDisk(const DiskInfo& disk, const QString& diskKey)
{
    const QList<DiskSample> samples = history().loadSamples(diskKey, kSampleLimit);
    const TemperatureStats stats = computeTemperatureStats(samples, disk.temperatureC, QDate::currentDate());
    const TempThresholds thresholds =
        effectiveTempThresholds(diskKey, alertConfig.temperatureWarningC, alertConfig.temperatureCriticalC);

    // A warning at 60 puts the mark at 60 / 70, about 0.86; one at 100 would give 1.43 and is held
    // at the bar's end.
    const double threshold = qBound(0.0, double(thresholds.warningC) / kScaleMaximum, 1.0);
    const double values[RowCount] = {double(stats.currentC), stats.todayAverageC, double(stats.todayMaxC),
                                     double(stats.lifetimeMaxC)};
    for (int row = 0; row < RowCount; ++row) {
        GradientScaleBar* bar = m_bars[row];
        QLabel* label = m_values[row];
        bar->setThreshold(threshold);
        const double value = values[row];
        // Negative means no reading; 0 degrees is a real value and is shown.
        if (value < 0) {
            bar->setValue(-1);
            label->setText(tr("N/A"));
            setThemedStyle(label, kNoValueColor, kValueDeclarations);
            continue;
        }
        bar->setValue(qMin(value, double(kScaleMaximum)));
        // Only the average has decimals: 41.6 reads "41.60" and takes the colour of 42.
        const bool average = row == TodayAverage;
        const QString number = average ? QString::number(value, 'f', 2) : QString::number(int(value));
        label->setText(QStringLiteral("%1 %2").arg(number, QStringLiteral("°C")));
        // The average is coloured as its nearest whole degree.
        const int colourValue = average ? int(value + 0.5) : int(value);
        setThemedStyle(label, temperatureValueColor(colourValue, thresholds), kValueDeclarations);
    }
    m_advice->setText(temperatureAdvice(stats.currentC, stats.todayMaxC, thresholds));
    rebuildChart(diskKey);
}

void TemperatureTabWidget::rebuildChart(const QString& diskKey)
{
    // The local variable hides the method of the same name, hence the explicit this.
    QChart* chart = this->chart();
    // Removes the last disk's series and axes first, or the new ones would be added beside them.
    clearChart(chart);
    auto* series = new QLineSeries;
    series->setPen(QPen(currentThemePalette[kLineSlot], 2));
    QList<int> plotted;
    const QList<DiskSample> samples = history().loadSamples(diskKey, kSampleLimit);
    for (const DiskSample& sample : samples) {
        // The time axis needs a valid time, and a negative temperature is a scan without a
        // reading, which would otherwise pull the line below zero.
        if (!sample.sampledAt.isValid() || sample.temperatureC < 0)
            continue;
        series->append(double(sample.sampledAt.toMSecsSinceEpoch()), sample.temperatureC);
        plotted << sample.temperatureC;
    }
    // Until the disk's first scan is stored the chart says so; samples without a
    // reading leave it empty (the advice above says why).
    chart->setTitle(samples.isEmpty() ? waitingForSamplesTitle() : QString());
    if (plotted.isEmpty()) {
        // The chart owns a series only after addSeries, so on this path it has to be deleted by
        // hand.
        delete series;
        applyChartTheme(chart, kChartBackgroundSlot);
        return;
    }
    const QPair<double, double> range = temperatureAxisRange(plotted);
    markLonePoint(series);
    // Gives the chart ownership. A series can attach only to an axis of its own chart, so both are
    // added before attachAxis.
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setMargins(QMargins(8, 8, 8, 8));

    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("MM/dd hh:mm"));
    timeAxis->setTitleVisible(false);
    chart->addAxis(timeAxis, Qt::AlignBottom);
    series->attachAxis(timeAxis);
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleVisible(false);
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    valueAxis->setRange(range.first, range.second);
    valueAxis->setMinorTickCount(3);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    applyWholeNumberTicks(valueAxis);
    fitMinuteTicks(timeAxis, {series});
    // Applied last, when the title, series and axes it may colour are in place.
    applyChartTheme(chart, kChartBackgroundSlot);
}
