#pragma once

#include <QString>

class QChart;
class QChartView;
class QWidget;

// Helpers shared by the chart widgets.

// Removes every series and then every axis of the chart, and deletes them: a chart
// only releases its ownership on removal, so refreshed charts would otherwise leak.
void clearChart(QChart* chart);
// The same for the chart shown in a view; a null view or chart is ignored.
void clearChartView(QChartView* view);

// Paints the chart's background, plot area, title, legend, axis labels, axis titles and
// grid lines in the current theme's colours; series keep their own colours.
void applyChartTheme(QChart* chart);

// A new chart with the title in an antialiased view of the given minimum height. The view
// repaints its chart in the theme's colours when the application palette changes.
QChartView* makeChartView(const QString& title, int minimumHeight, QWidget* parent = nullptr);
