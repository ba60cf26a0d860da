#pragma once

#include <QString>

class QChart;
class QChartView;
class QWidget;
class QXYSeries;

// Helpers shared by the chart widgets.

// Removes every series and then every axis of the chart, and deletes them: a chart
// only releases its ownership on removal, so refreshed charts would otherwise leak.
void clearChart(QChart* chart);
// The same for the chart shown in a view; a null view or chart is ignored.
void clearChartView(QChartView* view);

// A line through a single point draws nothing: a series of one point shows that
// point as a dot five line widths across; two or more draw the line alone.
// Call it once the series holds its points.
void markLonePoint(QXYSeries* series);

// The title of a history chart while its disk has no samples yet.
QString waitingForSamplesTitle();

// Paints the chart's background (palette slot `backgroundSlot`), plot area, title, legend,
// axis labels, axis titles and grid lines (minor ones too) in the current theme's
// colours; series keep their own colours.
void applyChartTheme(QChart* chart, int backgroundSlot = 1);

// An antialiased view of the chart that repaints it in the theme's colours (through
// applyChartTheme with `backgroundSlot`) whenever the application palette changes.
QChartView* makeThemedChartView(QChart* chart, int backgroundSlot, QWidget* parent = nullptr);

// A new chart with the title in a themed view of the given minimum height.
QChartView* makeChartView(const QString& title, int minimumHeight, QWidget* parent = nullptr, int backgroundSlot = 1);
