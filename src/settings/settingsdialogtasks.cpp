// "Integration": the actions on the system (one-click set-up, the autostart entry
// that the logon-task buttons write and remove) and the command texts copied for the
// user to run. The page never runs the copied texts.
#include "settings/settingsdialog.h"

#include "app/shell/autostart.h"
#include "app/shell/unattended.h"
#include "platform/system/processrunner.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>

// Carries out the Integration page's buttons, which either change or read the autostart entry or
// put a command on the clipboard. The changing actions share one order: do the work under a busy
// cursor, bring the Preferences boxes in line, refresh the status displays, then report. One-click
// set-up asks first and ticks both boxes even on failure, while writing or removing the entry
// leaves the boxes alone when it fails. The copy actions build their text and hand it to
// copyToClipboard, which also shows it to the user.
void SettingsDialog::runOneClickUnattendedSetup()
{
    const QString title = tr("Unattended monitoring");
    const QString question = tr("Turn on \"Start at login\" in background monitor mode (--monitor-only)?\n\nThis "
                                "writes the autostart entry %1.")
                                 .arg(autostartEntryPath());
    if (prompts::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    QString report;
    bool succeeded = false;
    {
        // The inner block ends the busy cursor's life before a message box opens, so the user does
        // not answer it under a busy cursor.
        const BusyCursor busy;
        succeeded = setupUnattendedMonitoring(&report);
    }
    // The draft follows the set-up whatever its result, as the set-up it stands for does.
    preferences_.startWithWindows->setChecked(true);
    // Ticking start at login first also enables this box, through the connection made in
    // createPreferencesControls.
    preferences_.monitorOnly->setChecked(true);
    // Called explicitly because setChecked sends no signal when the box was already ticked, while
    // the entry on the system may still have changed.
    refreshUnattendedStatus();
    if (succeeded)
        prompts::information(this, title, tr("Setup completed.\n\n%1").arg(report));
    else
        prompts::warning(this, title, tr("Setup failed.\n\n%1").arg(report));
}

// Writes the entry at once, without waiting for OK. The mode comes from the monitor box as it
// stands on the page, not from the stored settings.
void SettingsDialog::registerLogonTask()
{
    QString output;
    bool created = false;
    {
        const BusyCursor busy;
        created = createLogonTask(isTicked(preferences_.monitorOnly), &output);
    }
    // Returns before the draft is touched, so a failed write leaves the start-up box as the user
    // had it.
    if (!created) {
        prompts::warning(this, tr("Autostart entry"), output);
        return;
    }
    // The entry is "Start at login": the draft follows, so OK keeps what was written.
    preferences_.startWithWindows->setChecked(true);
    refreshUnattendedStatus();
    prompts::information(this, tr("Autostart entry"), tr("Kestrova now starts at login.\n\n%1").arg(output));
}

void SettingsDialog::removeLogonTask()
{
    QString output;
    bool deleted = false;
    {
        const BusyCursor busy;
        deleted = deleteLogonTask(&output);
    }
    if (!deleted) {
        prompts::warning(this, tr("Autostart entry"), output);
        return;
    }
    // Clearing this box disables the monitor box but keeps its tick, so the mode is still chosen
    // if the entry is written again later.
    preferences_.startWithWindows->setChecked(false);
    refreshUnattendedStatus();
    prompts::information(this, tr("Autostart entry"), tr("Kestrova no longer starts at login.\n\n%1").arg(output));
}

void SettingsDialog::exportRegisteredTaskEntry()
{
    const QString title = tr("Autostart entry");
    QString entry;
    QString error;
    // The entry is read before a file name is asked for, so the user is not sent through a file
    // dialog when there is nothing to export.
    if (!queryLogonTaskXml(&entry, &error)) {
        prompts::warning(this, title, error);
        return;
    }
    const QString path = prompts::getSaveFileName(this, tr("Export Autostart Entry"),
                                                  QFileInfo(autostartEntryPath()).fileName(),
                                                  tr("Desktop entries (*.desktop);;All files (*)"));
    // An empty path means the user cancelled, which needs no message.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        prompts::warning(this, title, file.errorString());
        return;
    }
    // The query trims the entry: its last line gets its line end back.
    const QByteArray bytes = (entry + QLatin1Char('\n')).toUtf8();
    // QFile buffers its writes, so a full byte count alone does not show that the data got
    // through. The flush brings out an error such as a full disk while it can still be reported.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        prompts::warning(this, title, file.errorString());
        return;
    }
    file.close();
    prompts::information(this, title, tr("Autostart entry saved to:\n%1").arg(path));
}

// Sets the ordinary clipboard, not the X11 mouse selection. Each caller puts the copied text into
// the message too, so the user sees what will be pasted.
void SettingsDialog::copyToClipboard(const QString& text, const QString& title, const QString& message)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    prompts::information(this, title, message);
}

void SettingsDialog::copyLaunchCommand()
{
    // The quotes keep a path with spaces together as one word: /opt/my apps/x becomes "/opt/my
    // apps/x" --minimized.
    const QString command = QStringLiteral("\"%1\" --minimized").arg(QCoreApplication::applicationFilePath());
    copyToClipboard(command, tr("Launch command"), tr("Launch command copied to clipboard:\n\n%1").arg(command));
}

void SettingsDialog::copyBackgroundMonitorCommand()
{
    // Passes true whatever the Preferences box says, unlike copyLogonTaskCreateCommand, which
    // follows the box.
    const QString command = logonTaskCommand(true);
    copyToClipboard(command, tr("Background Monitor"),
                    tr("Background monitor command copied (run it at login, for example from your desktop's "
                       "autostart settings):\n\n%1\n\nKestrova stays in the tray and keeps detecting disks; open the "
                       "UI from the tray when needed.")
                        .arg(command));
}

void SettingsDialog::copyLogonTaskCreateCommand()
{
    // Takes the same box as registerLogonTask, so the copied command and the button follow the
    // same choice of mode.
    const QString command = logonTaskCreateCommandText(isTicked(preferences_.monitorOnly));
    copyToClipboard(command, tr("Autostart entry"),
                    tr("Autostart command copied (run it in a terminal if writing the entry fails):\n\n%1")
                        .arg(command));
}

void SettingsDialog::copyLogonTaskQueryCommand()
{
    // Only the path goes through shellWord. The command name and its space stay outside, so the
    // shell still sees cat and one argument.
    const QString command = QStringLiteral("cat ") + platform::shellWord(autostartEntryPath());
    copyToClipboard(command, tr("Autostart entry"), tr("Query command copied:\n\n%1").arg(command));
}

void SettingsDialog::copyServiceInstallScript()
{
    const QString script = serviceInstallScript();
    copyToClipboard(script, tr("systemd service"),
                    tr("Install commands copied. Run them in a terminal (they use sudo):\n\n%1").arg(script));
}

void SettingsDialog::copyServiceRemoveScript()
{
    const QString script = serviceRemoveScript();
    copyToClipboard(script, tr("systemd service"), tr("Remove commands copied:\n\n%1").arg(script));
}
