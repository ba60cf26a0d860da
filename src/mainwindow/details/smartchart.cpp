/*
 * Redraws an existing chart in place from prepared data. The old series are dropped, up to three
 * new lines are added and tied to the axes the chart already has, and those axes then get their
 * new ranges. The chart must bring its own axes, since none are created here.
 */
#include "mainwindow/details/smartchart.h"

#include "app/shell/theme.h"
#include "views/axisticks.h"
#include "views/chartsupport.h"

#include <QChart>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

void showAttributeChart(QChart* chart, const AttributeChartData& data)
{
    // This deletes the old series but leaves the axes in the chart for the new ones.
    chart->removeAllSeries();
    const ThemePalette& palette = currentThemePalette;
    chart->setTitle(data.title);
    chart->setTitleBrush(palette[7]);
    const struct {
        const QList<QPointF>* points;
        QColor colour;
        QString name;
    } lines[] = {{&data.current, palette[16], KestrovaText::tr("Current")},
                 {&data.worst, palette[12], KestrovaText::tr("Worst")},
                 {&data.threshold, palette[18], KestrovaText::tr("Threshold")}};
    for (const auto& [points, colour, name] : lines) {
        // An empty list gets no series, so an attribute without a threshold has no such legend
        // entry either.
        if (points->isEmpty())
            continue;
        auto* series = new QLineSeries;
        series->append(*points);
        series->setColor(colour);
        series->setName(name);
        markLonePoint(series);
        // The chart takes ownership here. A series can be attached to an axis only once it belongs
        // to the chart, so this comes before attachAxis.
        chart->addSeries(series);
        for (QAbstractAxis* axis : chart->axes())
            series->attachAxis(axis);
    }
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
        if (auto* time = qobject_cast<QDateTimeAxis*>(axis))
            time->setRange(data.from, data.to);
    }
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical)) {
        if (auto* value = qobject_cast<QValueAxis*>(axis)) {
            value->setRange(0, data.valueMax);
            // The helper gets only the axis, so the new range has to be set before the call.
            applyWholeNumberTicks(value);
        }
    }
}
