#pragma once

#include "disk/diskinfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Decisions of the monitored-disk self-test queue and its weekly or daily
// schedule. The window keeps the queue's state and runs the tests.

// The drive can run a device self-test: NVMe, or ATA with SMART support.
bool isSelfTestCapable(const DiskInfo& disk);

// Copies of the disks shown in the main window (per-disk preference
// "showInMainWindow", read now) that can run a self-test, in list order.
QList<DiskInfo> selfTestEligibleDisks(const QList<DiskInfo>& disks);

// What the window is doing when a queue is asked for.
struct SelfTestQueueState {
    bool elevated = false;
    bool scanInProgress = false;
    bool haveDisks = false;
    bool selfTestRunning = false;
    bool queueActive = false;
};

// The refusal code of a queue start, tested in this order: "adminRequired",
// "scanInProgress", "noDisks", "selfTestAlreadyRunning"; empty when it may start
// ("noEligibleDisks" and "selfTestQueued" depend on the disks).
QString selfTestQueueRefusal(const SelfTestQueueState& state);

// The answer when the queue may start but no shown disk can run a self-test.
inline constexpr char SelfTestNoEligibleDisks[] = "noEligibleDisks";
// The answer when the queue has started.
inline constexpr char SelfTestQueued[] = "selfTestQueued";

// The position of the first capable entry at or after `from`, or -1 when none is left.
int nextSelfTestQueueEntry(const QList<DiskInfo>& queue, int from);

// The schedule: "test/scheduledSelfTestEnabled", "test/scheduledSelfTestHour"
// (0..23), "test/scheduledSelfTestDayOfWeek" (-1 every day, 0 Monday .. 6 Sunday)
// and "test/lastScheduledSelfTestAt".
struct SelfTestSchedule {
    bool enabled = false;
    int hour = 2;
    int dayOfWeek = -1;
    QDateTime lastRunAt;
};

// Whether the scheduled run starts now (local time): the schedule is on, the
// window is free (elevated, no scan, disks known, no self-test and no queue
// running), today is the day, this is the hour, and it has not run today.
bool isScheduledSelfTestDue(const SelfTestSchedule& schedule, const SelfTestQueueState& state, const QDateTime& now);
