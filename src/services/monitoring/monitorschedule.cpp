/*
 * Works out intervals and due times from the values passed in, without a clock or timer of its
 * own.
 */
#include "services/monitoring/monitorschedule.h"

#include "app/settings/appsettings.h"

qint64 statusEmailIntervalSeconds(int intervalMinutes, int minIntervalHours)
{
    // Widened to 64 bits before multiplying, so large minute counts do not overflow. With 30
    // minutes and 2 hours, 1800 is raised to 7200 below.
    qint64 interval = qMax<qint64>(60, qint64(intervalMinutes) * 60);
    if (minIntervalHours > 0)
        interval = qMax<qint64>(interval, qint64(minIntervalHours) * 3600);
    return interval;
}

bool isStatusEmailDue(const QDateTime& lastSent, const QDateTime& now, int intervalMinutes, int minIntervalHours)
{
    if (!lastSent.isValid())
        return true;
    const qint64 age = lastSent.secsTo(now);
    // With an interval of 1800 s, an e-mail is due from 1795 s on.
    return age < 0 || age >= statusEmailIntervalSeconds(intervalMinutes, minIntervalHours) - 5;
}

bool diskEventMonitoringEnabled(const AppSettings& settings)
{
    return settings.monitorWindowsDiskEvents && settings.alertMatrix.windowsDiskEvent.monitor;
}

int diskEventPollIntervalMs(int pollSeconds)
{
    // A setting of 3 gives 3000 and is raised to 5000; 10 gives 10000.
    return qMax(5000, pollSeconds * 1000);
}
