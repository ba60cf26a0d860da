#pragma once

#include <QString>

#include <algorithm>
#include <cmath>

// One remaining-life estimate as the detail view and the reports show it.
struct LifespanEstimate {
    qint32 months = -1;   // estimated remaining months; -1 = no estimate
    QString confidence;   // "high", "medium", "low" or "ai"
    QString summary;      // translated one-line estimate
    QString basis;        // translated text naming the data used
    QString riskLabel;    // translated "Critical", "High", "Medium" or "Low"
    bool fromAi = false;  // the model produced the estimate
};

// Rounds to whole months, halves away from zero, and limits the result to
// lowest..highest. The limits are applied before the conversion so that huge
// quotients cannot overflow. The value must be finite.
inline int roundedMonths(double value, int lowest, int highest)
{
    return int(std::clamp(std::round(value), double(lowest), double(highest)));
}
