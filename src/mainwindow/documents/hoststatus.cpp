/*
 * Builds the JSON objects that describe the installation and its self-test batch, and decides when
 * the readiness check is due again. Everything comes from the arguments: settings are copied as
 * stored, while facts about the running program arrive in the input structures. QJsonObject keeps
 * its keys sorted, so the order of the inserts does not matter.
 */
#include "mainwindow/documents/hoststatus.h"

#include "app/settings/appsettings.h"
#include "mainwindow/documents/isotime.h"

QJsonObject buildHostStatusObject(const AppSettings& settings, const HostStatusInput& input)
{
    QJsonObject host;
    host.insert(QStringLiteral("adminElevated"), input.adminElevated);
    host.insert(QStringLiteral("autoEmailTestReportAfterSave"), settings.autoEmailReportAfterSave);
    host.insert(QStringLiteral("autoSaveTestReportEnabled"), settings.autoSaveReportEnabled);
    host.insert(QStringLiteral("backgroundMonitorEnabled"), settings.monitorEnabled);
    // Without a valid time the key is left out, so a reader has to test for it.
    if (settings.lastScheduledSelfTestAt.isValid())
        host.insert(QStringLiteral("lastScheduledSelfTestAt"), isoLocalTime(settings.lastScheduledSelfTestAt));
    host.insert(QStringLiteral("monitorIntervalMinutes"), settings.intervalMinutes);
    host.insert(QStringLiteral("monitorOnly"), input.monitorOnly);
    host.insert(QStringLiteral("remoteMonitoringEnabled"), settings.remoteEnabled);
    host.insert(QStringLiteral("scheduledBackupEnabled"), settings.scheduledBackupEnabled);
    host.insert(QStringLiteral("scheduledSelfTestEnabled"), settings.scheduledSelfTestEnabled);
    host.insert(QStringLiteral("scheduledSelfTestExtended"), settings.scheduledSelfTestExtended);
    host.insert(QStringLiteral("scheduledStatusEmailEnabled"), settings.scheduledStatusReport);
    host.insert(QStringLiteral("unattendedReady"), input.unattendedReady);
    host.insert(QStringLiteral("webStatusEnabled"), settings.webStatusEnabled);
    return host;
}

bool unattendedReadinessStale(const QDateTime& checkedAt, const QDateTime& now)
{
    // An age of exactly 300 seconds is still fresh; 301 is stale. The validity test covers the
    // first call, when there is no time to compare.
    return !checkedAt.isValid() || checkedAt.secsTo(now) > UnattendedReadinessCacheSeconds;
}

QJsonObject buildSelfTestBatchObject(const SelfTestBatchState& state)
{
    QJsonObject batch;
    // A self-test started by hand makes the batch active even with no queue running; the mode and
    // counts below then still come from the queue's fields.
    const bool active = state.queueActive || state.selfTestRunning;
    batch.insert(QStringLiteral("active"), active);
    // An idle batch holds only "active", so readers must check it before using the other keys.
    if (!active)
        return batch;
    batch.insert(QStringLiteral("mode"), state.mode == 1 ? QStringLiteral("extended") : QStringLiteral("short"));
    batch.insert(QStringLiteral("queueCompleted"), state.completed);
    // With 10 disks queued and 3 completed, 7 remain. The lower bound keeps the figure from going
    // negative should the completed count exceed the length.
    batch.insert(QStringLiteral("queueRemaining"), qMax(0, state.queueLength - state.completed));
    batch.insert(QStringLiteral("queueTotal"), state.queueLength);
    return batch;
}
