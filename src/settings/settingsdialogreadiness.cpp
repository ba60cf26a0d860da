// Unattended-monitoring displays: the status of the Integration page, its
// checklist of the draft, the readiness hints of the other pages and the
// Preferences status line. The status describes the system as it is now; the
// checklist and the draft notes describe the pages.
#include "settings/settingsdialog.h"

#include "app/shell/autostart.h"
#include "app/shell/unattended.h"
#include "settings/settingspagekit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>

namespace {

// Turns the state of the pages and of the system into coloured texts. refreshUnattendedStatus is
// the full refresh: it writes the Integration labels and then calls the checklist, the hints and
// the Preferences line, each of which can also run alone when a box is toggled. The methods read
// the widgets and not the stored settings, so they show edits that are not yet accepted. They may
// be called while the dialog is still being built, which is why each refresh first tests the label
// it is about to fill. readyStyle and notReadyStyle are shared by all the status labels.
const QString readyStyle = QStringLiteral("color: #2e7d32; font-weight: 600;");
const QString notReadyStyle = QStringLiteral("color: #c62828; font-weight: 600;");

} // namespace

// True when at least one timed task is ticked on the pages. Automatic saving of reports counts
// only with both of its boxes ticked, because the second one keeps its tick while automatic saving
// is off.
bool SettingsDialog::anyScheduledFeatureOn() const
{
    return isTicked(email_.scheduledStatusReport) || isTicked(advanced_.scheduledSelfTest)
        || isTicked(update_.scheduledEnabled)
        || (isTicked(testReport_.autoSave) && isTicked(testReport_.afterScheduledSelfTest));
}

void SettingsDialog::refreshUnattendedStatus()
{
    const IntegrationPageControls& c = integration_;
    // Without this label the method does nothing at all, so the other pages are not refreshed
    // through it either.
    if (!c.unattendedStatusLabel)
        return;
    const UnattendedStatus status = queryUnattendedStatus();
    c.unattendedStatusLabel->setText(unattendedStatusDisplayText(status));
    c.unattendedStatusLabel->setStyleSheet(status.isReady() ? readyStyle : notReadyStyle);

    // These three read the pages and the system for themselves and take nothing from the status
    // above. A full refresh can therefore query the status up to three times: here, for the hints
    // when a timed task is on, and for the Preferences line.
    refreshMonitoringChecklist();
    refreshReadinessHints();
    refreshPreferencesUnattendedLabel();

    // "Start at login" and the entry the buttons write are one autostart entry.
    const bool present = isStartupEntryPresent();
    // The path is named in both cases, so the user also learns where an entry would be written.
    const QString entrySentence = present ? tr("The autostart entry %1 is in place.").arg(autostartEntryPath())
                                          : tr("There is no autostart entry (%1).").arg(autostartEntryPath());
    c.logonTaskStatusLabel->setText(entrySentence + QLatin1Char(' ')
                                    + tr("\"Write autostart entry\" uses Preferences → \"background monitor mode\" "
                                         "when checked; otherwise --minimized."));
    c.runEntryStatusLabel->setText(
        present ? tr("Kestrova starts at login with: %1").arg(startupEntryCommand())
                : tr("Start at login is off. Turn it on under Preferences, in the View menu or with \"Write autostart "
                     "entry\" above."));
}

// Rebuilds the whole list from the widgets on each call. Once the label exists, the other
// Integration controls must exist too, since they are used below without a test.
void SettingsDialog::refreshMonitoringChecklist()
{
    QLabel* label = integration_.monitoringChecklistLabel;
    if (!label)
        return;
    QStringList lines;
    const bool startAtLogin = isTicked(preferences_.startWithWindows);
    // Monitor mode counts only together with start at login. With start at login off, the last
    // branch is taken even if the disabled monitor box is still ticked.
    if (startAtLogin && isTicked(preferences_.monitorOnly))
        lines << tr("✓ Start at login (monitor-only draft)");
    else if (startAtLogin)
        lines << tr("⚠ Start at login — enable monitor-only for unattended ops");
    else
        lines << tr("○ Start at login off");

    if (isTicked(advanced_.monitorEnabled))
        lines << tr("✓ Background detection (every %1 min)").arg(advanced_.interval->value());
    else
        lines << tr("✗ Background detection off — timed tasks will not run");

    const IntegrationPageControls& c = integration_;
    // A password made of blanks only counts as not set, so such a page gets the warning line and
    // not the tick.
    if (c.webStatusEnabledCheck->isChecked() && !c.webStatusPasswordEdit->text().trimmed().isEmpty())
        lines << tr("✓ WebStatus enabled (password set)");
    else if (c.webStatusEnabledCheck->isChecked())
        lines << tr("⚠ WebStatus enabled — set access password for LAN/remote");
    else
        lines << tr("✗ WebStatus disabled");

    if (isTicked(advanced_.scheduledSelfTest))
        lines << tr("✓ Scheduled SMART self-test (%1) at hour %2")
                     .arg(isTicked(advanced_.extendedSelfTest) ? tr("extended") : tr("short"))
                     .arg(advanced_.selfTestHour->value());
    else
        lines << tr("○ Scheduled self-test off");

    lines << (isTicked(email_.scheduledStatusReport) ? tr("✓ Scheduled status e-mail")
                                                     : tr("○ Scheduled status e-mail off"));
    lines << (isTicked(update_.scheduledEnabled) ? tr("✓ Scheduled backup project enabled")
                                                 : tr("○ Scheduled backup off"));

    // The folder and e-mail lines appear only while automatic saving is on. The e-mail box keeps
    // its tick when disabled, so testing it alone would list a step that is switched off.
    if (isTicked(testReport_.autoSave)) {
        // A folder of blanks counts as empty, in line with readBackTestReport, which trims the
        // text before recording it.
        lines << (testReport_.folder->text().trimmed().isEmpty()
                      ? tr("⚠ Auto-save reports on — choose a folder (Send Test Report page)")
                      : tr("✓ Auto-save test reports after scheduled queue"));
        if (isTicked(testReport_.emailAfterSave))
            lines << tr("✓ E-mail report after auto-save (needs SMTP on E-mail page)");
    } else {
        lines << tr("○ Auto-save test reports off");
    }

    // Comment lines count: the list is described as typed.
    const int hostLines = c.remoteHostsEdit->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    // Empty lines were skipped in the count, but a line holding only blanks is not empty and still
    // counts. Two hosts with an empty line between them give 2.
    if (c.remoteEnabledCheck->isChecked() && hostLines > 0)
        lines << tr("✓ Remote monitoring (%1 host line(s))").arg(hostLines);
    else if (c.remoteEnabledCheck->isChecked())
        lines << tr("⚠ Remote monitoring on — add at least one host line");
    else
        lines << tr("○ Remote monitoring off");

    label->setText(lines.join(QLatin1Char('\n')));
}

void SettingsDialog::refreshReadinessHints()
{
    const bool scheduled = anyScheduledFeatureOn();
    // The status is asked for only when it matters: toggling boxes costs nothing otherwise.
    const bool ready = scheduled && queryUnattendedStatus().isReady();
    // This hint appears for any timed task, not just for the status e-mail. The two hints below
    // depend on their own feature alone.
    setReadinessHint(email_.readinessHint, scheduled, ready);
    // This condition and the next are both parts of anyScheduledFeatureOn. If either holds,
    // scheduled is true and ready holds a queried result, not the false it gets when the query is
    // skipped.
    setReadinessHint(update_.readinessHint, isTicked(update_.scheduledEnabled), ready);
    setReadinessHint(testReport_.readinessHint,
                     isTicked(testReport_.autoSave) && isTicked(testReport_.afterScheduledSelfTest), ready);

    QLabel* detectionOff = advanced_.detectionOffHint;
    if (!detectionOff)
        return;
    // Independent of ready: even a system that is set up for unattended work gets this warning
    // when a timed task is ticked and detection is not.
    if (scheduled && !isTicked(advanced_.monitorEnabled)) {
        detectionOff->setText(tr("Background disk detection is off — scheduled status e-mails, backups, SMART "
                                 "self-tests, and auto-saved test reports will not run until you enable \"Enable "
                                 "periodic disk scan\" above."));
        detectionOff->setStyleSheet(notReadyStyle);
        detectionOff->show();
    } else {
        detectionOff->clear();
        detectionOff->hide();
    }
}

// Gives a hint one of three states: hidden, ready or not ready. The value of ready has no effect
// when the hint is not relevant.
void SettingsDialog::setReadinessHint(QLabel* label, bool relevant, bool ready)
{
    if (!label)
        return;
    if (!relevant) {
        // The text is cleared as well as hidden, so no old statement stays in the label.
        label->clear();
        label->hide();
        return;
    }
    label->setText(ready ? tr("Unattended monitoring is ready — scheduled status e-mails, self-tests, and backups can "
                              "run while the main window is closed (tray / service).")
                         : tr("Unattended monitoring is not ready — timed tasks need Integration → one-click setup or "
                              "the Kestrova systemd service. Opening Kestrova only sometimes is not enough."));
    label->setStyleSheet(ready ? readyStyle : notReadyStyle);
    label->show();
}

// Shows the state of the system and, where that is not ready, adds what the draft would change.
// Runs on each toggle of the start-up boxes and asks for the status every time.
void SettingsDialog::refreshPreferencesUnattendedLabel()
{
    QLabel* label = preferences_.unattendedLabel;
    if (!label)
        return;
    const UnattendedStatus status = queryUnattendedStatus();
    QString text = unattendedStatusDisplayText(status);
    // Ready means a service, or a task or Run value with --monitor-only, is in place.
    if (!status.isReady() && isTicked(preferences_.startWithWindows)) {
        // The draft note is left out when the system is already ready or start at login is not
        // ticked. Otherwise the monitor box picks between announcing the coming entry and asking
        // the user to enable the mode.
        text += QStringLiteral("\n\n")
            + (isTicked(preferences_.monitorOnly)
                   ? tr("Draft (after OK): the login autostart entry will include --monitor-only.")
                   : tr("Enable \"background monitor mode\" above or Integration → one-click setup for scheduled "
                        "tasks."));
    }
    label->setText(text);
    label->setStyleSheet(status.isReady() ? readyStyle : notReadyStyle);
    // The label is created hidden, so the first refresh is what makes it appear.
    label->show();
}
