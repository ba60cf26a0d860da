#pragma once

#include <QDateTime>

struct AppSettings;

// The shortest gap between two scheduled status e-mails, in seconds: the monitor
// interval (at least 60 s) or, when "email/scheduledMinIntervalHours" is above 0, the
// larger of that and the hours.
qint64 statusEmailIntervalSeconds(int intervalMinutes, int minIntervalHours);

// A status e-mail is due when none was sent yet, or at least the interval less 5 s has
// passed since the last one (the timer's own jitter must not skip a cycle). A last time
// in the future (the clock was set back) is due as well, rather than silencing the
// report until the clock catches up.
bool isStatusEmailDue(const QDateTime& lastSent, const QDateTime& now, int intervalMinutes, int minIntervalHours);

// The system-log watcher runs with "alerts/monitorWindowsDiskEvents" and the monitor
// switch of the matrix row for system-log events.
bool diskEventMonitoringEnabled(const AppSettings& settings);
// Its poll interval: the larger of 5000 ms and the configured seconds.
int diskEventPollIntervalMs(int pollSeconds);
