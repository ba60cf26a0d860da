/*
 * Draws three charts of one disk's stored samples: temperature, health score and reallocated
 * sectors. loadHistory reads the samples once; with none it empties the charts and shows a waiting
 * title, otherwise it walks a table with one entry per chart, clears that chart, turns the samples
 * into a series and hands it to layOutTrendChart for axes and colours. The chart views are made in
 * the constructor and reused, while series and axes are rebuilt on each load. Chart colours are
 * read from the current palette at that moment.
 */
#include "views/trendchartwidget.h"

#include "app/history/historydatabase.h"
#include "app/shell/theme.h"
#include "views/axisticks.h"
#include "views/chartsupport.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int kSampleLimit = 500;

// Colours the parts that outlive a reload. It runs at construction, so empty charts match the
// theme, and again on each layout to pick up a changed palette.
void paintChartFrame(QChart* chart, int titleSlot)
{
    const ThemePalette& palette = currentThemePalette;
    chart->setBackgroundBrush(palette[1]);
    chart->setPlotAreaBackgroundBrush(palette[2]);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setTitleBrush(palette[titleSlot]);
}

// Adds the series with a date-time axis below and a value axis (lo..hi) on the left.
void layOutTrendChart(QChart* chart, QLineSeries* series, double lo, double hi)
{
    const ThemePalette& palette = currentThemePalette;
    // The chart takes ownership of the series here and of each axis in addAxis; attachAxis works
    // only once both belong to the chart.
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setMargins(QMargins(8, 8, 8, 8));
    paintChartFrame(chart, 7);

    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("MM-dd HH:mm"));
    timeAxis->setLabelsColor(palette[8]);
    timeAxis->setGridLineColor(palette[15]);
    timeAxis->setTickCount(5);
    chart->addAxis(timeAxis, Qt::AlignBottom);
    series->attachAxis(timeAxis);

    auto* valueAxis = new QValueAxis;
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    valueAxis->setLabelsColor(palette[8]);
    valueAxis->setGridLineColor(palette[15]);
    // QValueAxis needs a real span, so an empty or reversed range becomes 0..100. loadHistory
    // passes 0 with 60, 100 or at least 2, which takes the first branch.
    if (lo < hi)
        valueAxis->setRange(lo, hi);
    else
        valueAxis->setRange(0, 100);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    applyWholeNumberTicks(valueAxis);
    fitMinuteTicks(timeAxis, {series});
    markLonePoint(series);
}

// A series of the samples with a valid time; with `healthValue`, only of those
// that carry health data (the others have no score or sector counts).
QLineSeries* sampleSeries(const QList<DiskSample>& samples, const QColor& color,
                          const std::function<double(const DiskSample&)>& value, bool healthValue)
{
    // Has no owner until layOutTrendChart adds it to a chart, so the caller must pass it on.
    auto* series = new QLineSeries;
    series->setColor(color);
    for (const DiskSample& sample : samples) {
        // The x value is milliseconds since the epoch, the unit QDateTimeAxis works in. Samples
        // left out make no gap: the line joins their neighbours.
        if (sample.sampledAt.isValid() && (!healthValue || hasHealthData(sample)))
            series->append(double(sample.sampledAt.toMSecsSinceEpoch()), value(sample));
    }
    return series;
}

} // namespace

TrendChartWidget::TrendChartWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_hint = new QLabel(tr("趋势图：每次扫描（手动或后台）时自动记录，切换磁盘自动刷新。"), this);
    m_hint->setObjectName(QStringLiteral("trendHint"));
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(
        QStringLiteral("QLabel#trendHint { color: %1; padding: 4px 8px; }").arg(currentThemePalette[8].name()));
    layout->addWidget(m_hint, 0);

    const QString titles[] = {tr("温度"), tr("健康评分"), tr("重映射扇区")};
    // Addresses of the members, so one loop can fill all three; the order has to match the titles
    // above.
    QChartView** views[] = {&m_temperatureView, &m_healthView, &m_reallocatedView};
    for (int i = 0; i < 3; ++i) {
        *views[i] = makeChartView(titles[i], 150, this);
        QChart* chart = (*views[i])->chart();
        chart->legend()->hide();
        paintChartFrame(chart, 7);
        layout->addWidget(*views[i], 1);
    }
}

QChart* TrendChartWidget::temperatureChart() const
{
    return m_temperatureView->chart();
}

QChart* TrendChartWidget::healthChart() const
{
    return m_healthView->chart();
}

QChart* TrendChartWidget::reallocatedChart() const
{
    return m_reallocatedView->chart();
}

HistoryDatabase& TrendChartWidget::history() const
{
    // Without a database set from outside, the process-wide one is used; this class never deletes
    // either.
    return m_history ? *m_history : HistoryDatabase::instance();
}

void TrendChartWidget::clear()
{
    for (QChartView* view : {m_temperatureView, m_healthView, m_reallocatedView})
        clearChartView(view);
}

void TrendChartWidget::loadHistory(const QString& diskKey)
{
    const QList<DiskSample> samples = history().loadSamples(diskKey, kSampleLimit);
    const ThemePalette& palette = currentThemePalette;
    if (samples.isEmpty()) {
        // Old curves go first, or the last disk's data would stay under the waiting title.
        clear();
        for (QChart* chart : {temperatureChart(), healthChart(), reallocatedChart()}) {
            chart->setTitle(waitingForSamplesTitle());
            chart->setBackgroundBrush(palette[1]);
            // The waiting text takes slot 8; a chart with data gets its title back in slot 7.
            chart->setTitleBrush(palette[8]);
        }
        return;
    }

    // The reallocated axis covers every loaded sample, even one without a valid time.
    quint64 largestReallocated = 1;
    // Starting from 1 keeps the axis open when all counts are 0: it then runs 0..2. Counts of 0, 8
    // and 3 give 0..9, one above the largest.
    for (const DiskSample& sample : samples)
        largestReallocated = qMax(largestReallocated, sample.reallocatedSectors);

    // One row per chart: where to draw, title, line colour slot, how to read the value, top of the
    // axis, and whether samples without health data are skipped.
    struct Plot {
        QChart* chart;
        QString title;
        int colorSlot;
        std::function<double(const DiskSample&)> value;
        double hi;
        bool healthValue;
    };
    // A missing temperature is negative and is drawn as 0, not skipped, because the temperature
    // row does not ask for health data.
    const Plot plots[] = {
        {temperatureChart(), tr("温度历史 (°C)"), 16,
         [](const DiskSample& s) { return double(qMax(s.temperatureC, 0)); }, 60, false},
        {healthChart(), tr("健康评分历史 (%)"), 17, [](const DiskSample& s) { return double(s.healthScore); }, 100, true},
        {reallocatedChart(), tr("重映射扇区历史"), 13,
         [](const DiskSample& s) { return double(s.reallocatedSectors); }, double(largestReallocated) + 1, true},
    };
    for (const Plot& plot : plots) {
        plot.chart->setTitle(plot.title);
        plot.chart->setTitleBrush(palette[7]);
        clearChart(plot.chart);
        layOutTrendChart(plot.chart, sampleSeries(samples, palette[plot.colorSlot], plot.value, plot.healthValue), 0,
                         plot.hi);
    }
}
