/*
 * Computes tick steps and ranges for chart axes and applies them. The calculations take plain
 * values, and the two functions that take an axis feed them its current range or tick count, so
 * both must be set beforehand.
 */
#include "views/axisticks.h"

#include <QDateTimeAxis>
#include <QValueAxis>
#include <QXYSeries>
#include <cmath>

namespace {

int ticksBetween(double lo, double hi, double interval)
{
    // Counts the multiples of the interval in lo..hi: for 3..17 and 5 that is 3 - 1 + 1 = 3,
    // namely 5, 10 and 15.
    return int(std::floor(hi / interval) - std::ceil(lo / interval)) + 1;
}

} // namespace

WholeNumberTicks wholeNumberTicks(double lo, double hi, int maxLabels)
{
    WholeNumberTicks ticks;
    // The negated comparison also catches NaN. Such a range yields interval 1 and no ticks.
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    // A range containing zero has a tick at every step, so a limit of 0 would keep the loop below
    // from ending.
    maxLabels = qMax(maxLabels, 2);
    double interval = 1;
    // For 0..100 and 6 labels the steps 1, 2, 5 and 10 give 101, 51, 21 and 11 ticks; 20 gives 6
    // and is taken.
    for (double power = 1; ticksBetween(lo, hi, interval) > maxLabels; power *= 10) {
        for (const double step : {1.0, 2.0, 5.0}) {
            interval = step * power;
            if (ticksBetween(lo, hi, interval) <= maxLabels)
                break;
        }
    }
    ticks.interval = interval;
    for (double value = std::ceil(lo / interval) * interval; value <= hi; value += interval)
        ticks.values << value;
    return ticks;
}

void applyWholeNumberTicks(QValueAxis* axis, int maxLabels)
{
    const WholeNumberTicks ticks = wholeNumberTicks(axis->min(), axis->max(), maxLabels);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchoring at 0 puts the dynamic ticks on multiples of the interval, as wholeNumberTicks
    // counted them.
    axis->setTickAnchor(0);
    axis->setTickInterval(ticks.interval);
}

QPair<QDateTime, QDateTime> minuteTickRange(const QDateTime& first, const QDateTime& last, int tickCount)
{
    const qint64 wanted = qint64(qMax(tickCount - 1, 1)) * 60000;
    const qint64 span = first.msecsTo(last);
    if (span >= wanted)
        return {first, last};
    // Three ticks need 120000 ms; a span of 20000 starts 50000 earlier and ends 50000 later.
    const QDateTime start = first.addMSecs(-(wanted - span) / 2);
    return {start, start.addMSecs(wanted)};
}

void fitMinuteTicks(QDateTimeAxis* axis, const QList<QXYSeries*>& series)
{
    // Marks the first point, since starting from 0 would pull the range back to 1970.
    bool any = false;
    qreal low = 0;
    qreal high = 0;
    for (const QXYSeries* one : series) {
        for (const QPointF& point : one->points()) {
            low = any ? qMin(low, point.x()) : point.x();
            high = any ? qMax(high, point.x()) : point.x();
            any = true;
        }
    }
    if (!any)
        return;
    const auto [from, to] = minuteTickRange(QDateTime::fromMSecsSinceEpoch(qint64(low)),
                                            QDateTime::fromMSecsSinceEpoch(qint64(high)), axis->tickCount());
    axis->setRange(from, to);
}
