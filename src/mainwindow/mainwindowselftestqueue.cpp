// The monitored-disk self-test queue (started by the agent commands and by the
// schedule), its weekly or daily schedule, and the test report after a
// scheduled run. The decisions are in services/jobs/selftestqueue.h.
#include "mainwindow/kestrova.h"

#include "mainwindow/windowports.h"
#include "services/common/backgroundcall.h"
#include "services/email/emailsenders.h"
#include "services/jobs/selftestqueue.h"
#include "services/reports/testreport.h"
#include "views/prompter.h"

QString Kestrova::queueMonitoredSelfTests(int mode, int* queuedCount)
{
    if (queuedCount)
        *queuedCount = 0;
    const QString refusal =
        selfTestQueueRefusal({adminElevated, scanInProgress, !disks.isEmpty(), selfTestRunning, selfTestQueueActive});
    if (!refusal.isEmpty())
        return refusal;
    selfTestQueue = selfTestEligibleDisks(disks);
    if (selfTestQueue.isEmpty())
        return QString::fromLatin1(SelfTestNoEligibleDisks);
    if (queuedCount)
        *queuedCount = int(selfTestQueue.size());
    selfTestQueueCompleted = 0;
    selfTestQueueActive = true;
    selfTestQueueMode = mode;
    statusChanged();
    const DiskInfo first = selfTestQueue.first();
    startSelfTest(SmartSelfTestMode(mode), &first, true);
    return QString::fromLatin1(SelfTestQueued);
}

// Called after a queued test ended (the completed count already counts it) and
// when an entry cannot be tested (counted as completed as well).
void Kestrova::advanceSelfTestQueue()
{
    const int next = nextSelfTestQueueEntry(selfTestQueue, selfTestQueueCompleted);
    if (next >= 0) {
        selfTestQueueCompleted = next;
        const DiskInfo entry = selfTestQueue.at(next);
        startSelfTest(SmartSelfTestMode(selfTestQueueMode), &entry, true);
        return;
    }
    const bool scheduled = selfTestQueueScheduled;
    const QString modeWord = selfTestQueueMode == 1 ? tr("extended") : tr("short");
    selfTestQueueActive = false;
    selfTestQueue.clear();
    selfTestQueueCompleted = 0;
    saveScheduledSelfTestReport();
    selfTestQueueScheduled = false;
    if (scheduled && trayIcon && settings.trayNotifications)
        prompts::trayMessage(trayIcon, tr("Scheduled self-test finished"),
                             tr("Monitored-disk SMART %1 self-test queue completed.").arg(modeWord),
                             QSystemTrayIcon::Information, 10000);
    statusBar()->showMessage(tr("Monitored-disk SMART %1 self-test queue finished.").arg(modeWord), 8000);
}

// Every minute (scheduler timer).
void Kestrova::checkScheduledSelfTest()
{
    const SelfTestSchedule schedule{settings.scheduledSelfTestEnabled, settings.scheduledSelfTestHour,
                                    settings.scheduledSelfTestDayOfWeek, settings.lastScheduledSelfTestAt};
    const QDateTime now = windowPorts().localNow();
    if (!isScheduledSelfTestDue(schedule,
                                {adminElevated, scanInProgress, !disks.isEmpty(), selfTestRunning, selfTestQueueActive},
                                now))
        return;
    // Stored before the first test starts: a restart within the hour, or a queue
    // cut short by quitting, does not run it again that day.
    settings.lastScheduledSelfTestAt = now;
    settings.save();
    statusChanged();

    const int mode = settings.scheduledSelfTestExtended ? 1 : 0;
    selfTestQueueMode = mode; // also names the run in the report when nothing is eligible
    selfTestQueueScheduled = true;
    int queued = 0;
    const QString status = queueMonitoredSelfTests(mode, &queued);
    if (status == QLatin1String(SelfTestNoEligibleDisks)) {
        saveScheduledSelfTestReport();
        selfTestQueueScheduled = false;
    } else if (status == QLatin1String(SelfTestQueued)) {
        statusBar()->showMessage(tr("Scheduled SMART %1 self-test started (%2 disk(s)).")
                                     .arg(mode == 1 ? tr("extended") : tr("short"))
                                     .arg(queued),
                                 10000);
    }
}

// After a scheduled run, when the report settings ask for it: save the test
// report of all listed disks and, with e-mail on, mail it (also when the save
// failed). Runs on the GUI thread; the e-mail goes out off it.
void Kestrova::saveScheduledSelfTestReport()
{
    if (!selfTestQueueScheduled || !settings.autoSaveReportEnabled || !settings.autoSaveReportAfterScheduledSelfTest)
        return;
    const QDateTime now = windowPorts().localNow();
    const QString trigger = tr("Trigger: scheduled SMART %1 self-test (%2)")
                                .arg(selfTestQueueMode == 1 ? QStringLiteral("extended") : QStringLiteral("short"),
                                     now.toString(Qt::ISODate));
    const TestReportStamp stamp{now, QString()};

    QString savedPath;
    QString saveError;
    if (autoSaveTestReport({settings.autoSaveReportEnabled, settings.autoSaveReportFolder}, disks, trigger, stamp,
                           &savedPath, &saveError)) {
        if (!savedPath.isEmpty())
            statusBar()->showMessage(tr("Test report saved: %1").arg(savedPath), 12000);
    } else if (!saveError.isEmpty()) {
        statusBar()->showMessage(tr("Test report save failed: %1").arg(saveError), 12000);
    }

    if (!settings.autoEmailReportAfterSave || !settings.email.enabled)
        return;
    runInBackground(
        this,
        [email = settings.email, report = buildTestReport(disks, trigger, stamp)] {
            QString mailError;
            const bool sent = sendTestReportEmail(email, report, &mailError);
            return std::pair(sent, mailError);
        },
        [this](const std::pair<bool, QString>& mail) {
            if (mail.first)
                statusBar()->showMessage(tr("Test report emailed."), 8000);
            else if (!mail.second.isEmpty())
                statusBar()->showMessage(tr("Test report email failed: %1").arg(mail.second), 12000);
        });
}

// An agent's queued request. An agent queue is never a scheduled one, but a
// request that is refused (a scheduled run deciding or running) must leave the
// flag of that run alone, or its report and e-mail would be lost.
void Kestrova::onQueuedSelfTestRequest(int mode)
{
    const bool scheduled = selfTestQueueScheduled;
    selfTestQueueScheduled = false;
    if (queueMonitoredSelfTests(mode, nullptr) != QLatin1String(SelfTestQueued))
        selfTestQueueScheduled = scheduled;
}
