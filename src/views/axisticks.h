#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>

class QDateTimeAxis;
class QValueAxis;
class QXYSeries;

// Tick choices that keep chart labels honest: a value axis printed without decimals
// ("%.0f") gets ticks on whole numbers only, and a date-time axis printed to the
// minute gets ticks at least one minute apart, so no two labels read the same.

// Ticks on the multiples of `interval` (1, 2 or 5 times a power of ten, at least 1)
// that lie in lo..hi: the finest such step that gives at most `maxLabels` labels.
struct WholeNumberTicks {
    double interval = 1;
    QList<double> values; // the ticks in lo..hi, ascending
};
WholeNumberTicks wholeNumberTicks(double lo, double hi, int maxLabels = 6);

// Puts the axis's ticks on wholeNumberTicks of its current range.
void applyWholeNumberTicks(QValueAxis* axis, int maxLabels = 6);

// The range from `first` to `last`, widened evenly around its middle to at least
// (tickCount - 1) minutes, so that `tickCount` evenly spaced ticks fall into
// different minutes.
QPair<QDateTime, QDateTime> minuteTickRange(const QDateTime& first, const QDateTime& last, int tickCount);

// Sets the axis's range to minuteTickRange (at its tick count) of the earliest and
// latest point of the series; without points the range stays as it is.
void fitMinuteTicks(QDateTimeAxis* axis, const QList<QXYSeries*>& series);
