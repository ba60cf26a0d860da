#include "views/sparklinescale.h"

#include <cmath>

namespace {

bool isPercent(const QString& unit)
{
    return unit == QLatin1String("%");
}

} // namespace

double niceScaleMaximum(double x)
{
    if (x <= 10)
        return 10;
    if (x <= 100)
        return std::ceil(x / 10) * 10;
    if (x <= 500)
        return std::ceil(x / 50) * 50;
    return std::ceil(x / 100) * 100;
}

double sparklineStartScale(const QString& unit)
{
    return isPercent(unit) ? 5 : 10;
}

double sparklineScaleTarget(const QString& unit, double largestValue)
{
    if (!isPercent(unit))
        return niceScaleMaximum(1.1 * largestValue);
    if (largestValue <= 0.05)
        return 1;
    static const double kSteps[] = {1, 2, 3, 5, 8, 10, 15, 20, 25, 30, 40, 50, 60, 75, 100};
    const double needed = std::max(0.5, 1.2 * largestValue);
    for (double step : kSteps) {
        if (step >= needed)
            return step;
    }
    return 100;
}

double nextSparklineScale(double currentScale, double target)
{
    if (target > currentScale)
        return target;
    return std::max(0.992 * currentScale, target);
}
