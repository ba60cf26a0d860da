#pragma once

#include "app/history/historysamples.h"
#include "app/prefs/diskprefs.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPair>

// The four statistics of the temperature tab; -1 where there is no value.
struct TemperatureStats {
    int currentC = -1;
    double todayAverageC = -1;
    int todayMaxC = -1;
    int lifetimeMaxC = -1;
};

// From the stored samples (oldest first) and the current reading (negative: none);
// "today" is the local date given.
TemperatureStats computeTemperatureStats(const QList<DiskSample>& samples, int currentC, const QDate& today);

// The advice sentence for the current reading and today's maximum.
QString temperatureAdvice(int currentC, int todayMaxC, const TempThresholds& thresholds);

// Red from critical, amber from warning, else near-black.
QColor temperatureValueColor(int valueC, const TempThresholds& thresholds);

// The value-axis range of the history chart for the plotted temperatures.
QPair<double, double> temperatureAxisRange(const QList<int>& temperatures);
