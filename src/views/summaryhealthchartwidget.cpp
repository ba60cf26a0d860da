#include "views/summaryhealthchartwidget.h"

#include "app/history/historydatabase.h"
#include "views/axisticks.h"
#include "views/chartsupport.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
constexpr int kSampleLimit = 120;
}

SummaryHealthChartWidget::SummaryHealthChartWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = makeChartView(tr("Health (%)"), 160, this);
    layout->addWidget(m_view, 0);
}

QChart* SummaryHealthChartWidget::chart() const
{
    return m_view->chart();
}

HistoryDatabase& SummaryHealthChartWidget::history() const
{
    return m_history ? *m_history : HistoryDatabase::instance();
}

void SummaryHealthChartWidget::clear()
{
    clearChart(chart());
    chart()->setTitle(tr("Health (%)"));
    applyChartTheme(chart());
}

void SummaryHealthChartWidget::loadHistory(const QString& diskKey)
{
    clearChart(chart());
    auto* series = new QLineSeries;
    series->setPen(QPen(QColor(34, 150, 70), 2)); // two pixels: it stays visible along the top edge
    for (const DiskSample& sample : history().loadSamples(diskKey, kSampleLimit)) {
        if (sample.sampledAt.isValid() && hasHealthData(sample))
            series->append(double(sample.sampledAt.toMSecsSinceEpoch()), sample.healthScore);
    }
    if (series->count() == 0) {
        delete series;
        chart()->setTitle(tr("Health (%) — no samples yet"));
        applyChartTheme(chart());
        return;
    }
    markLonePoint(series);
    chart()->addSeries(series);
    chart()->legend()->hide();
    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("MM-dd hh:mm"));
    chart()->addAxis(timeAxis, Qt::AlignBottom);
    series->attachAxis(timeAxis);
    auto* valueAxis = new QValueAxis;
    valueAxis->setRange(0, 100);
    valueAxis->setTitleText(QStringLiteral("%"));
    chart()->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    fitMinuteTicks(timeAxis, {series});
    chart()->setTitle(tr("Health (%)"));
    applyChartTheme(chart());
}
