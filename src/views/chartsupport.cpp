#include "views/chartsupport.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>

#include "app/shell/theme.h"

namespace {

// Follows the theme: a theme switch replaces the application palette, which reaches
// every view as a palette change, after the theme table has been replaced.
class ThemedChartView : public QChartView
{
public:
    ThemedChartView(QChart* chart, int backgroundSlot, QWidget* parent)
        : QChartView(chart, parent), m_backgroundSlot(backgroundSlot)
    {
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QChartView::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            applyChartTheme(chart(), m_backgroundSlot);
    }

    // The chart clips each line to its plot area, so a line along an edge (a health
    // of 100 %, a count of 0) loses half its width under the frame, and a lone point's
    // marker half its dot. The part beyond the edge is drawn here, above everything,
    // in a band one pen (and a marker's radius) wide around the plot.
    void drawForeground(QPainter* painter, const QRectF& rect) override
    {
        QChartView::drawForeground(painter, rect);
        const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
        for (QAbstractSeries* one : chart()->series()) {
            auto* line = qobject_cast<QLineSeries*>(one);
            if (!line || !line->isVisible() || line->count() == 0)
                continue;
            const qreal reach = qMax<qreal>(line->pen().widthF(), 1) + (line->pointsVisible() ? line->markerSize() : 0);
            const QRegion band = QRegion(plot.adjusted(-reach, -reach, reach, reach).toAlignedRect())
                                     .subtracted(QRegion(plot.toAlignedRect()));
            QPolygonF points;
            for (const QPointF& point : line->points())
                points << chart()->mapToScene(chart()->mapToPosition(point, line));
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setClipRegion(band);
            painter->setPen(line->pen());
            painter->drawPolyline(points);
            if (line->pointsVisible()) {
                painter->setBrush(line->color());
                for (const QPointF& point : std::as_const(points))
                    painter->drawEllipse(point, line->markerSize(), line->markerSize()); // as the chart draws it
            }
            painter->restore();
        }
    }

private:
    int m_backgroundSlot;
};

} // namespace

void markLonePoint(QXYSeries* series)
{
    const bool alone = series->count() == 1;
    series->setPointsVisible(alone);
    if (alone)
        series->setMarkerSize(qMax<qreal>(5, 2.5 * series->pen().widthF())); // the dot's radius
}

QString waitingForSamplesTitle()
{
    return QCoreApplication::translate("TrendChartWidget", "（等待采样…扫描磁盘后开始记录趋势）");
}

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

void applyChartTheme(QChart* chart, int backgroundSlot)
{
    if (!chart)
        return;
    const ThemePalette& palette = currentThemePalette;
    chart->setBackgroundBrush(palette[backgroundSlot]);
    chart->setPlotAreaBackgroundBrush(palette[2]);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setTitleBrush(palette[7]);
    chart->legend()->setLabelColor(palette[7]);
    const QList<QAbstractAxis*> axes = chart->axes();
    for (QAbstractAxis* axis : axes) {
        axis->setLabelsColor(palette[8]);
        axis->setTitleBrush(palette[8]);
        axis->setGridLineColor(palette[15]);
        axis->setMinorGridLineColor(palette[15]);
    }
}

QChartView* makeThemedChartView(QChart* chart, int backgroundSlot, QWidget* parent)
{
    applyChartTheme(chart, backgroundSlot);
    auto* view = new ThemedChartView(chart, backgroundSlot, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QChartView* makeChartView(const QString& title, int minimumHeight, QWidget* parent, int backgroundSlot)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QChartView* view = makeThemedChartView(chart, backgroundSlot, parent);
    view->setMinimumHeight(minimumHeight);
    return view;
}
