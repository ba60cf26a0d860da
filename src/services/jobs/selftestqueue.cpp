/*
 * Decides which disks can be self-tested, whether a queue may start, which entry comes next and
 * whether the scheduled run is due. The schedule check goes through selfTestQueueRefusal, so both
 * kinds of start obey the same conditions. Nothing here records a run: until the caller moves
 * lastRunAt to today, the schedule stays due for the whole hour.
 */
#include "services/jobs/selftestqueue.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"

bool isSelfTestCapable(const DiskInfo& disk)
{
    return disk.busType == BusNvme || disk.smartSupported;
}

QList<DiskInfo> selfTestEligibleDisks(const QList<DiskInfo>& disks)
{
    QList<DiskInfo> eligible;
    for (const DiskInfo& disk : disks) {
        if (isSelfTestCapable(disk) && loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
            eligible << disk;
    }
    return eligible;
}

QString selfTestQueueRefusal(const SelfTestQueueState& state)
{
    if (!state.elevated)
        return QStringLiteral("adminRequired");
    if (state.scanInProgress)
        return QStringLiteral("scanInProgress");
    if (!state.haveDisks)
        return QStringLiteral("noDisks");
    if (state.selfTestRunning || state.queueActive)
        return QStringLiteral("selfTestAlreadyRunning");
    return QString();
}

int nextSelfTestQueueEntry(const QList<DiskInfo>& queue, int from)
{
    // A negative start counts as 0. In a queue of three with entries 0 and 2 capable, from 1 gives
    // 2 and from 3 gives -1.
    for (int i = qMax(0, from); i < queue.size(); ++i) {
        if (isSelfTestCapable(queue.at(i)))
            return i;
    }
    return -1;
}

bool isScheduledSelfTestDue(const SelfTestSchedule& schedule, const SelfTestQueueState& state, const QDateTime& now)
{
    if (!schedule.enabled || !selfTestQueueRefusal(state).isEmpty())
        return false;
    const QDateTime local = now.toLocalTime();
    // Qt numbers the days Monday 1 .. Sunday 7; the setting Monday 0 .. Sunday 6.
    if (schedule.dayOfWeek >= 0 && local.date().dayOfWeek() != schedule.dayOfWeek + 1)
        return false;
    // Hour 2 matches from 02:00 to 02:59; a run missed then waits for the next matching day.
    if (local.time().hour() != schedule.hour)
        return false;
    // One run per calendar day of this machine (the stamp may have been stored as UTC).
    return !(schedule.lastRunAt.isValid() && schedule.lastRunAt.toLocalTime().date() == local.date());
}
