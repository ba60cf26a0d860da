#include "views/chartsupport.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>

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

QChartView* makeChartView(const QString& title, int minimumHeight, QWidget* parent)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(minimumHeight);
    return view;
}
