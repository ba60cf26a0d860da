#pragma once

#include <QString>

// The automatic scale of the live sparklines, kept apart from painting.

// 10 up to 10; whole tens up to 100; steps of 50 up to 500; then steps of 100.
double niceScaleMaximum(double x);
// The scale maximum at start and after a reset: 5 for "%", 10 for any other unit.
double sparklineStartScale(const QString& unit);
// The scale the held samples need, given their largest value.
double sparklineScaleTarget(const QString& unit, double largestValue);
// The next scale maximum: jumps up to the target at once, decays by 0.8 % per sample.
double nextSparklineScale(double currentScale, double target);
