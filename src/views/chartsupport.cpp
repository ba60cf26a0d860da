#include "views/chartsupport.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLegend>

#include "app/shell/theme.h"

namespace {

// Follows the theme: a theme switch replaces the application palette, which reaches
// every view as a palette change, after the theme table has been replaced.
class ThemedChartView : public QChartView
{
public:
    using QChartView::QChartView;

protected:
    void changeEvent(QEvent* event) override
    {
        QChartView::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            applyChartTheme(chart());
    }
};

} // namespace

void clearChart(QChart* chart)
{
    if (!chart)
        return;
    const QList<QAbstractSeries*> series = chart->series();
    for (QAbstractSeries* one : series) {
        chart->removeSeries(one);
        delete one;
    }
    const QList<QAbstractAxis*> axes = chart->axes();
    for (QAbstractAxis* axis : axes) {
        chart->removeAxis(axis);
        delete axis;
    }
}

void clearChartView(QChartView* view)
{
    if (view)
        clearChart(view->chart());
}

void applyChartTheme(QChart* chart)
{
    if (!chart)
        return;
    const ThemePalette& palette = currentThemePalette;
    chart->setBackgroundBrush(palette[1]);
    chart->setPlotAreaBackgroundBrush(palette[2]);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setTitleBrush(palette[7]);
    chart->legend()->setLabelColor(palette[7]);
    const QList<QAbstractAxis*> axes = chart->axes();
    for (QAbstractAxis* axis : axes) {
        axis->setLabelsColor(palette[8]);
        axis->setTitleBrush(palette[8]);
        axis->setGridLineColor(palette[15]);
    }
}

QChartView* makeChartView(const QString& title, int minimumHeight, QWidget* parent)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    applyChartTheme(chart);
    auto* view = new ThemedChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(minimumHeight);
    return view;
}
