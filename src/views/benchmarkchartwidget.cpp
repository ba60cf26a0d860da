/*
 * Plots a disk's benchmark history in two charts, sequential above random, each with a read and a
 * write line. loadHistory fetches the rows, puts them in time order, empties both charts and
 * rebuilds their series and axes from scratch. The chart views themselves live as long as the
 * widget, and only their content is exchanged.
 */
#include "views/benchmarkchartwidget.h"

#include "app/history/historydatabase.h"
#include "views/axisticks.h"
#include "views/chartsupport.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kRowLimit = 100;

// The member pointer selects which speed is plotted, so one function serves all four lines. Rows
// without a valid test time have no place on the time axis and are skipped, which can leave a
// series shorter than the row list, or empty.
QLineSeries* benchmarkSeries(const QString& name, const QColor& color, const QList<BenchmarkResult>& rows,
                             double BenchmarkResult::*field)
{
    auto* series = new QLineSeries;
    series->setName(name);
    series->setColor(color);
    for (const BenchmarkResult& row : rows) {
        if (row.testedAt.isValid())
            series->append(double(row.testedAt.toMSecsSinceEpoch()), row.*field);
    }
    markLonePoint(series);
    return series;
}

// The order matters: a series can be attached only to an axis that is already in the same chart,
// so series and axes are added first. The ticks are then fitted to ranges and points that exist,
// and the theme comes last because it colours just the axes present at that time.
void layOutBenchmarkChart(QChart* chart, const QList<QLineSeries*>& series, const QString& valueTitle)
{
    // Starting at 1 keeps the value axis from collapsing when there are no points or all speeds
    // are 0; it then runs from 0 to 1.1.
    double largest = 1;
    for (QLineSeries* one : series) {
        // The chart takes ownership here; clearChart later removes and deletes the series.
        chart->addSeries(one);
        for (const QPointF& point : one->points())
            largest = std::max(largest, point.y());
    }
    chart->legend()->setVisible(series.size() > 1);
    // No margin but on the right, where the last time label reaches past the plot.
    chart->setMargins(QMargins(0, 0, 16, 0));

    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("MM-dd hh:mm"));
    timeAxis->setTitleText(QStringLiteral("Time"));
    chart->addAxis(timeAxis, Qt::AlignBottom);
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(valueTitle);
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    // Leaves a tenth of headroom above the highest point: a peak of 500 gives 0..550, which
    // applyWholeNumberTicks then marks in steps of 100.
    valueAxis->setRange(0, 1.1 * largest);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    QList<QXYSeries*> lines;
    for (QLineSeries* one : series) {
        one->attachAxis(timeAxis);
        one->attachAxis(valueAxis);
        lines << one;
    }
    applyWholeNumberTicks(valueAxis);
    fitMinuteTicks(timeAxis, lines);
    applyChartTheme(chart);
}

QChartView* benchmarkView(const QString& title, QWidget* parent)
{
    QChartView* view = makeChartView(title, 160, parent);
    view->chart()->setBackgroundVisible(true);
    return view;
}

} // namespace

BenchmarkChartWidget::BenchmarkChartWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(QStringLiteral("Benchmark speed trends are recorded after each completed test."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint, 0);
    m_sequentialView = benchmarkView(QStringLiteral("Sequential Throughput (MB/s)"), this);
    m_randomView = benchmarkView(QStringLiteral("4K Random Throughput (MB/s)"), this);
    layout->addWidget(m_sequentialView, 1);
    layout->addWidget(m_randomView, 1);
}

HistoryDatabase& BenchmarkChartWidget::history() const
{
    // Resolved at each call, so a database set after construction is used from the next load on;
    // without one, the shared instance serves.
    return m_history ? *m_history : HistoryDatabase::instance();
}

void BenchmarkChartWidget::clear()
{
    clearChartView(m_sequentialView);
    clearChartView(m_randomView);
}

void BenchmarkChartWidget::loadHistory(const QString& diskKey)
{
    QList<BenchmarkResult> rows = history().loadBenchmarks(diskKey, kRowLimit);
    if (rows.isEmpty()) {
        // Without this, a disk that has no benchmarks would still show the curves of the disk
        // loaded before it.
        clear();
        return;
    }
    std::reverse(rows.begin(), rows.end()); // oldest first

    // layOutBenchmarkChart only adds, so each chart is emptied first; otherwise every reload would
    // stack further lines and axes onto the old ones.
    clearChartView(m_sequentialView);
    layOutBenchmarkChart(m_sequentialView->chart(),
                         {benchmarkSeries(QStringLiteral("Seq Read"), QColor(45, 125, 210), rows, &BenchmarkResult::seqReadMBps),
                          benchmarkSeries(QStringLiteral("Seq Write"), QColor(220, 80, 40), rows, &BenchmarkResult::seqWriteMBps)},
                         QStringLiteral("MB/s"));
    clearChartView(m_randomView);
    layOutBenchmarkChart(m_randomView->chart(),
                         {benchmarkSeries(QStringLiteral("4K Read"), QColor(45, 160, 120), rows, &BenchmarkResult::rand4kReadMBps),
                          benchmarkSeries(QStringLiteral("4K Write"), QColor(180, 60, 160), rows, &BenchmarkResult::rand4kWriteMBps)},
                         QStringLiteral("MB/s"));
}
