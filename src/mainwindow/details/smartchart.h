#pragma once

#include "mainwindow/details/smartviewdata.h"

class QChart;

// Shows an attribute history in the window's SMART chart, whose date-time and value
// axes stay: the title, the lines of the current, worst and threshold values in the
// theme's colours (a lone sample as a point), the time range and the value axis's
// top. The chart's former lines go.
void showAttributeChart(QChart* chart, const AttributeChartData& data);
