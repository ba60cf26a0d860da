#pragma once

#include "views/paintsampling.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QXYSeries>

// What a person sees of a chart's lone points: a disk's first sample.
namespace testsupport {

// Empty when the chart has series, each holding one point shown as a marker, and
// the view's window, painted at `size`, shows each series' colour where its point
// lies; otherwise what is wrong.
inline QString lonePointFault(QChartView& view, const QSize& size)
{
    QWidget& window = *view.window();
    (void)paintWidget(window, size); // delivers the layout's sizes to the views
    QCoreApplication::sendPostedEvents(); // lays the charts out
    const QImage image = paintWidget(window, size);
    QChart* chart = view.chart();
    if (chart->series().isEmpty())
        return QStringLiteral("no series");
    for (QAbstractSeries* one : chart->series()) {
        auto* series = qobject_cast<QXYSeries*>(one);
        if (!series || series->count() != 1)
            return QStringLiteral("series %1 does not hold one point").arg(one->name());
        if (!series->pointsVisible())
            return QStringLiteral("series %1 shows no marker").arg(one->name());
        const QPointF inScene = chart->mapToScene(chart->mapToPosition(series->at(0), series));
        const QPoint at = view.mapTo(&window, view.mapFromScene(inScene));
        const QColor painted = image.pixelColor(at);
        if (!near(painted, series->color(), 24))
            return QStringLiteral("series %1 at (%2, %3) painted %4, not %5")
                .arg(one->name())
                .arg(at.x())
                .arg(at.y())
                .arg(painted.name(), series->color().name());
    }
    return QString();
}

} // namespace testsupport
