#include "views/temperaturestats.h"

#include <QCoreApplication>

TemperatureStats computeTemperatureStats(const QList<DiskSample>& samples, int currentC, const QDate& today)
{
    TemperatureStats stats;
    stats.currentC = currentC < 0 ? -1 : currentC;
    double todaySum = 0;
    int todayCount = 0;
    for (const DiskSample& sample : samples) {
        if (sample.temperatureC < 0)
            continue;
        stats.lifetimeMaxC = qMax(stats.lifetimeMaxC, sample.temperatureC);
        // A sample without a valid time counts for the lifetime only.
        if (sample.sampledAt.isValid() && sample.sampledAt.date() == today) {
            todaySum += sample.temperatureC;
            ++todayCount;
            stats.todayMaxC = qMax(stats.todayMaxC, sample.temperatureC);
        }
    }
    if (currentC >= 0) {
        // The current reading is today's too: it raises both maxima.
        stats.lifetimeMaxC = qMax(stats.lifetimeMaxC, currentC);
        stats.todayMaxC = qMax(stats.todayMaxC, currentC);
    }
    if (todayCount > 0)
        stats.todayAverageC = todaySum / todayCount;
    else if (currentC >= 0)
        stats.todayAverageC = currentC;
    return stats;
}

QString temperatureAdvice(int currentC, int todayMaxC, const TempThresholds& thresholds)
{
    if (currentC < 0)
        return QCoreApplication::translate("TemperatureTabWidget", "无法获取此磁盘的温度数据。");
    if (thresholds.criticalC > 0 && currentC >= thresholds.criticalC)
        return QCoreApplication::translate("TemperatureTabWidget", "⚠ 当前温度已达到或超过警戒值（%1 °C）。建议检查散热与负载。")
            .arg(thresholds.criticalC);
    if (thresholds.warningC > 0 && todayMaxC >= thresholds.warningC)
        return QCoreApplication::translate("TemperatureTabWidget", "今日峰值温度已达预警水平，建议持续关注。");
    return QCoreApplication::translate("TemperatureTabWidget", "✔ 温度状态良好。建议在 S.M.A.R.T. 页校正温度偏移量以获得更准确读数。");
}

QColor temperatureValueColor(int valueC, const TempThresholds& thresholds)
{
    if (valueC >= thresholds.criticalC)
        return QColor(220, 38, 38);
    if (valueC >= thresholds.warningC)
        return QColor(202, 138, 4);
    return QColor(15, 23, 42);
}

QPair<double, double> temperatureAxisRange(const QList<int>& temperatures)
{
    if (temperatures.isEmpty())
        return {0, 0};
    int lo = 100;
    int hi = 0;
    for (int value : temperatures) {
        lo = qMin(lo, value);
        hi = qMax(hi, value);
    }
    return {qMax(lo - 3, 0), hi + 3.0};
}
