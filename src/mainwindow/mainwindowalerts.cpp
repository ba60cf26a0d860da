// One monitoring cycle's records, alerts and dispatch, the system-log watcher, and
// the scheduled status e-mail and backup that follow a timer scan.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "mainwindow/windowalertchannels.h"
#include "mainwindow/windowports.h"
#include "services/alerts/statusreportdisks.h"
#include "services/alerts/windowsdiskeventmonitor.h"
#include "services/backup/backupjobs.h"
#include "services/common/backgroundcall.h"
#include "services/email/emailsenders.h"
#include "services/monitoring/criticalactionlatch.h"
#include "services/monitoring/cyclealerts.h"
#include "services/monitoring/monitoringcycle.h"
#include "services/monitoring/monitorschedule.h"
#include "views/prompter.h"

#include <QThreadPool>
#include <QTimer>
#include <utility>

void Kestrova::processScanResults(const QList<DiskInfo>& list)
{
    const QList<DiskKeyMove> keyMoves = recordCycleHistory(HistoryDatabase::instance(), list);
    if (!criticalActionLatch)
        criticalActionLatch = std::make_shared<CriticalActionLatch>(CriticalActionLatch::defaultFilePath());
    followDiskKeyMoves(keyMoves, &previousStates, criticalActionLatch.get());
    // The rules, then the drive changes; the previous states are replaced before
    // anything is dispatched.
    const QList<AlertRecord> alerts = cycleAlerts(list, alertConfig, settings, &previousStates,
                                                  QDateTime::currentDateTime());
    criticalActionLatch->releaseCleared(evaluatedDiskKeys(list), alerts);
    handleAlerts(alerts);
    if (settings.acousticEnabled && adminElevated)
        applyAcousticLevel(settings.acousticLevel);

    refreshTrendCharts();
    refreshTemperatureTab();
    refreshSummaryHealthChart();
    bindPerformanceTab();
    refreshMonitorLog();
    refreshRecentAlertsTable();
    refreshMessageLog();
}

// Every record goes through the channels in their fixed order; nothing waits for a
// person. The power question of the call is only noted here: the caller asks it once
// everything else of its cycle is done (askPendingPowerAction).
void Kestrova::handleAlerts(const QList<AlertRecord>& alerts)
{
    if (alerts.isEmpty())
        return;
    if (!criticalActionLatch)
        criticalActionLatch = std::make_shared<CriticalActionLatch>(CriticalActionLatch::defaultFilePath());
    WindowAlertChannels channels(this, trayIcon, settings, boxesIfAttended());
    const AlertDispatchOutcome outcome
        = dispatchAlerts(alerts, settings, channels, trayIcon != nullptr, &panicBackupDone, criticalActionLatch.get());
    if (outcome.powerActionToConfirm != 0)
        pendingPowerAction = outcome.powerActionToConfirm;
    statusChanged(); // the recent alerts
}

// The power question is the one channel that needs an answer. It is asked last, one
// at a time, and never holds a cycle: the box does not wait, and its answer runs the
// action later. Where nobody can answer, it counts as not answered: no action.
void Kestrova::askPendingPowerAction()
{
    const int action = std::exchange(pendingPowerAction, 0);
    if (action == 0)
        return;
    if (!attended()) {
        qWarning("Critical power action skipped: nobody can confirm it here.");
        return;
    }
    if (powerQuestion && powerQuestion->isVisible())
        return; // the question still open decides
    MessageBoxRequest question = powerActionQuestion();
    question.stayOnTop = !isVisible();
    const QPointer<Kestrova> self(this);
    powerQuestion = prompter().askLater(this, question, [self, action](const MessageBoxAnswer& answer) {
        if (self && answer.button == QMessageBox::Yes)
            runCriticalPowerAction(self, self->boxesIfAttended(), action);
    });
}

bool Kestrova::attended() const
{
    return windowPorts().attended();
}

// The boxes of the cycles, or none where nobody could see them.
AlertBoxes* Kestrova::boxesIfAttended()
{
    return attended() ? &alertBoxes : nullptr;
}

void Kestrova::sendScheduledStatusEmailIfNeeded()
{
    if (!statusMailCheckDue)
        return;
    statusMailCheckDue = false;
    if (!settings.scheduledStatusReport || !settings.monitorEnabled || !settings.email.enabled)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (!isStatusEmailDue(lastStatusEmailAt, now, settings.intervalMinutes, settings.scheduledStatusMinIntervalHours))
        return;
    const QList<DiskInfo> reported = selectStatusReportDisks(disks, settings);
    if (settings.alertsOnlyProblemDisks && reported.isEmpty())
        return;
    lastStatusEmailAt = now;
    settings.lastScheduledStatusAt = now;
    settings.save();
    const EmailSettings email = settings.email;
    const bool detailed = settings.detailedHtmlReport;
    const QDateTime scannedAt = lastScanAt;
    QThreadPool::globalInstance()->start([email, reported, detailed, scannedAt] {
        QString error;
        if (!sendScheduledStatusReportEmail(email, reported, detailed, scannedAt, &error))
            qWarning("Scheduled status email failed: %s", qUtf8Printable(error));
    });
}

void Kestrova::runScheduledBackupIfDue()
{
    if (!backupCheckDue)
        return;
    backupCheckDue = false;
    // A run still going (a slow FTP server) is not started twice.
    if (!settings.scheduledBackupEnabled || !settings.monitorEnabled || scheduledBackupRunning)
        return;
    if (!isScheduledBackupDue(settings, disks, QDateTime::currentDateTime()))
        return;
    // Copying, the upload, the archive and its e-mail run off the window's thread;
    // the stamp is saved on it afterwards.
    scheduledBackupRunning = true;
    runInBackground(
        this, [copy = settings] { return runMailedBackup(BackupKind::Scheduled, copy); },
        [this](const MailedBackup& run) {
            scheduledBackupRunning = false;
            if (run.folder.isEmpty()) {
                if (!run.error.isEmpty())
                    qWarning("Scheduled backup failed: %s", qUtf8Printable(run.error));
                return;
            }
            stampScheduledBackup(settings);
            if (!run.mailError.isEmpty())
                qWarning("Scheduled backup e-mail failed: %s", qUtf8Printable(run.mailError));
            if (trayIcon)
                prompts::trayMessage(trayIcon, tr("Kestrova Scheduled Backup"), tr("Copied to %1").arg(run.folder),
                                     QSystemTrayIcon::Information, 8000);
        });
}

void Kestrova::configureDiskEventMonitor()
{
    if (!diskEventMonitor)
        return;
    const bool enabled = diskEventMonitoringEnabled(settings);
    diskEventMonitor->timer->setInterval(diskEventPollIntervalMs(settings.windowsDiskEventPollSeconds));
    diskEventMonitor->enabled = enabled;
    if (!enabled) {
        diskEventMonitor->timer->stop();
        return;
    }
    if (!diskEventMonitor->hasBaseline)
        diskEventMonitor->captureBaseline();
    if (!diskEventMonitor->timer->isActive())
        diskEventMonitor->timer->start();
}

void Kestrova::onWindowsDiskEvents(const QList<WindowsDiskEventRecord>& events)
{
    if (events.isEmpty() || !diskEventMonitoringEnabled(settings))
        return;
    handleAlerts(windowsDiskEventAlerts(events, QDateTime::currentDateTime()));
    askPendingPowerAction();
}
