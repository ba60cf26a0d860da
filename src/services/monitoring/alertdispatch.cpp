/*
 * Sends alert records to the notification channels and the critical actions. dispatchAlerts stores
 * the batch and passes each record to serveRecord, which refreshes the state, has
 * planAlertChannels decide and then carries out the plan. One AlertDispatchState lasts for the
 * whole call, so what an earlier record did limits the later ones. The latch may be null;
 * panicBackupDone must point to a flag whenever there are records.
 */
#include "services/monitoring/alertdispatch.h"

#include "app/settings/appsettings.h"
#include "services/alerts/alertmatrixlookup.h"
#include "services/alerts/alerttypes.h"
#include "services/email/alertemail.h"
#include "services/monitoring/criticalactionlatch.h"
#include "services/text/placeholders.h"

#include <QFileInfo>
#include <QRegularExpression>

AlertChannelPlan planAlertChannels(const AlertRecord& record, const AppSettings& settings,
                                   const AlertDispatchState& state)
{
    const bool critical = record.severity == AlertSeverities::critical;
    // Null for a type without a row. Balloon and pop-up then stay off, while sound, webhook and
    // the critical actions do not look at the row and can still be planned.
    const AlertMatrixEntry* row = alertMatrixEntry(settings.alertMatrix, record.alertType);
    AlertChannelPlan plan;
    plan.trayBalloon = state.trayAvailable && settings.trayNotifications && row && row->tray
        && (critical || settings.trayNotifyWarnings);
    plan.sound = critical ? settings.playSoundOnCritical : settings.playSoundOnWarning;
    if (plan.sound)
        plan.soundFile = (critical ? settings.soundCriticalWav : settings.soundWarningWav).trimmed();
    plan.popup = row && row->popup && (critical || settings.desktopPopupWarnings);
    plan.email = alertEmailWanted(record, row, settings.email, settings.alertsOnlyProblemDisks);
    plan.webhook = settings.webhookEnabled && !settings.webhookUrl.trimmed().isEmpty();
    plan.externalProgram = critical && state.criticalActionsAllowed && settings.runExternalOnCritical
        && !settings.externalProgramPath.trimmed().isEmpty();
    plan.powerAction
        = critical && state.criticalActionsAllowed && !state.powerActionConsidered && settings.criticalPowerAction != 0;
    // Unlike the program and the power action, the backup does not depend on the latch.
    plan.panicBackup = critical && settings.panicBackupEnabled && !state.panicBackupDone;
    return plan;
}

QStringList externalProgramArguments(const QString& argumentsTemplate, const AlertRecord& record)
{
    static const QRegularExpression placeholder(QStringLiteral("%(MESSAGE|DISKKEY|SEVERITY)%"));
    const QString text = replacePlaceholders(argumentsTemplate, placeholder, [&record](const QRegularExpressionMatch& match) {
        const QString name = match.captured(1);
        return name == QLatin1String("MESSAGE") ? record.message
            : name == QLatin1String("DISKKEY")  ? record.diskKey
                                                : record.severity;
    });
    if (text.trimmed().isEmpty())
        return {};
    // Spaces do not split the text: "-m %MESSAGE%" with the message "Disk hot" is passed as the
    // one argument "-m Disk hot".
    return {text};
}

namespace {

void serveRecord(const AlertRecord& record, const AppSettings& settings, AlertChannels& channels,
                 AlertDispatchState& state, bool* panicBackupDone, CriticalActionLatch* latch,
                 AlertDispatchOutcome& outcome)
{
    const bool critical = record.severity == AlertSeverities::critical;
    // Read again for each record, because an earlier one may have run the backup; two critical
    // records in one call start it once.
    state.panicBackupDone = *panicBackupDone;
    state.criticalActionsAllowed = !latch || latch->allows(record);
    const AlertChannelPlan plan = planAlertChannels(record, settings, state);
    if (plan.trayBalloon)
        channels.showTrayBalloon(record, critical);
    // A configured file that no longer exists is replaced by the empty path, which selects the
    // system sound.
    if (plan.sound)
        channels.playSound(critical,
                           !plan.soundFile.isEmpty() && QFileInfo::exists(plan.soundFile) ? plan.soundFile : QString());
    if (plan.popup)
        channels.showPopup(record, critical);
    if (plan.email)
        channels.sendEmail(record);
    if (plan.webhook)
        channels.postWebhook(record);
    // The plan is already fixed here, so latching for the program does not hold back the power
    // action of the same record. The record is latched even when the power action still waits for
    // confirmation.
    if ((plan.externalProgram || plan.powerAction) && latch)
        latch->latch(record);
    if (plan.externalProgram)
        channels.startExternalProgram(settings.externalProgramPath.trimmed(),
                                      externalProgramArguments(settings.externalProgramArguments, record));
    if (plan.powerAction) {
        // Set in both cases below, so a later critical record of this call can neither replace the
        // action waiting for confirmation nor run a second one.
        state.powerActionConsidered = true;
        if (settings.criticalPowerActionConfirm)
            outcome.powerActionToConfirm = settings.criticalPowerAction;
        else
            channels.runPowerAction(settings.criticalPowerAction);
    }
    // The flag is set before the backup starts, so a dispatch entered while it runs finds it
    // already done.
    if (plan.panicBackup) {
        *panicBackupDone = true;
        channels.runPanicBackup();
    }
}

} // namespace

AlertDispatchOutcome dispatchAlerts(const QList<AlertRecord>& records, const AppSettings& settings,
                                    AlertChannels& channels, bool trayAvailable, bool* panicBackupDone,
                                    CriticalActionLatch* latch)
{
    AlertDispatchOutcome outcome;
    if (records.isEmpty())
        return outcome;
    // History comes before the loop so that the records are handed over before a power action can
    // take the machine down.
    channels.storeAlerts(records);
    AlertDispatchState state;
    state.trayAvailable = trayAvailable;
    for (const AlertRecord& record : records)
        serveRecord(record, settings, channels, state, panicBackupDone, latch, outcome);
    return outcome;
}
