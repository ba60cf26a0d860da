#pragma once

#include <QString>

// The remaining-life estimate of one disk.
struct LifespanEstimate {
    qint32 months = -1; // -1 = no estimate
    QString confidence; // "high", "medium", "low" or "ai"
    QString summary;    // translated one-line estimate
    QString basis;      // translated text naming the data used
    QString riskLabel;  // translated "Critical", "High", "Medium" or "Low"
    bool fromAi = false;
};
