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

// A new chart with the title in an antialiased view of the given minimum height.
QChartView* makeChartView(const QString& title, int minimumHeight, QWidget* parent = nullptr);
