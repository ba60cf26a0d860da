// The compact status window and the message log: created on first use, fed by the
// window, and the message log's clear and acknowledge operations.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "views/alertlogdialog.h"
#include "views/prompter.h"
#include "views/statuswindowdialog.h"

#include <QJsonObject>

// The dialog is created once with the window as its parent and then reused, so its signals are
// connected a single time. Later calls set the pin state again, refresh it and bring it to the
// front.
void Kestrova::onShowStatusWindowTriggered()
{
    if (!statusWindow) {
        statusWindow = new StatusWindowDialog(this);
        // Saved at once, so that the next opening reads the same choice back from the settings.
        connect(statusWindow, &StatusWindowDialog::alwaysOnTopChanged, this, [this](bool enabled) {
            settings.statusWindowAlwaysOnTop = enabled;
            settings.save();
        });
        connect(statusWindow, &StatusWindowDialog::refreshRequested, this, &Kestrova::onRefreshTriggered);
    }
    statusWindow->setAlwaysOnTop(settings.statusWindowAlwaysOnTop);
    refreshStatusWindow();
    statusWindow->show();
    statusWindow->raise();
    statusWindow->activateWindow();
}

// The host lines of the status window: the members of the host status it reads.
void Kestrova::refreshStatusWindow()
{
    if (!statusWindow)
        return;
    statusWindow->setHostStatus(buildHostStatusJson());
    // A hidden window takes the host status only; the disk, self-test, remote and NAS lists are
    // passed on just while it can be seen.
    if (!statusWindow->isVisible())
        return;
    statusWindow->setLocalDisks(disks, lastScanAt);
    statusWindow->setSelfTestStatus(buildSelfTestBatchJson());
    statusWindow->setRemoteHosts(remoteSnapshots, settings.remoteEnabled);
    statusWindow->setNasHosts(nasSnapshots, settings.nasSnmpEnabled);
}

void Kestrova::onShowAlertLogTriggered()
{
    if (!alertLogDialog) {
        alertLogDialog = new AlertLogDialog(this);
        connect(alertLogDialog, &AlertLogDialog::refreshRequested, this, &Kestrova::refreshMessageLog);
        connect(alertLogDialog, &AlertLogDialog::clearLogRequested, this, &Kestrova::clearMessageLog);
        connect(alertLogDialog, &AlertLogDialog::acknowledgeRequested, this, [this](qint64 alertId) {
            // Both views are read again only if the database accepted the change.
            if (HistoryDatabase::instance().setAlertAcknowledged(alertId)) {
                refreshMessageLog();
                refreshRecentAlertsTable();
            }
        });
        connect(alertLogDialog, &AlertLogDialog::acknowledgeAllRequested, this, &Kestrova::acknowledgeAllMessages);
    }
    alertLogDialog->show();
    alertLogDialog->raise();
    alertLogDialog->activateWindow();
    // Must come after show(), because refreshMessageLog() skips a dialog that is not visible.
    refreshMessageLog();
}

// Does nothing while the log is closed or was never opened, so the clear and acknowledge
// operations can call it without checking.
void Kestrova::refreshMessageLog()
{
    if (alertLogDialog && alertLogDialog->isVisible())
        alertLogDialog->setEntries(HistoryDatabase::instance().loadAllAlerts(500), driveLabelsByDiskKey());
}

// On failure the database's error is shown and the method stops before any refresh. On success the
// open log and the alerts table are both reloaded, since they read the same stored alerts.
void Kestrova::clearMessageLog()
{
    QString error;
    if (!HistoryDatabase::instance().clearAlerts(&error)) {
        prompts::warning(this, tr("Message Log"), error);
        return;
    }
    refreshMessageLog();
    refreshRecentAlertsTable();
    statusChanged();
    statusBar()->showMessage(tr("Message log cleared."), 4000);
}

// Follows the same pattern as clearMessageLog(): an error ends it early, otherwise both views are
// reloaded to show the new state.
void Kestrova::acknowledgeAllMessages()
{
    QString error;
    if (!HistoryDatabase::instance().acknowledgeAllAlerts(&error)) {
        prompts::warning(this, tr("Message Log"), error);
        return;
    }
    refreshMessageLog();
    refreshRecentAlertsTable();
    statusBar()->showMessage(tr("All messages marked as acknowledged."), 4000);
}
