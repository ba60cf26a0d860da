// "Update": the actions that write the settings store before OK: the configuration
// file backup and restore, the .ebk project and "Run scheduled backup now". After
// any of them the caller's record is stale (storeWasChanged).
#include "settings/settingsdialog.h"

#include "app/shell/configbackup.h"
#include "services/backup/backupjobs.h"
#include "settings/networkaction.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QDateTime>

namespace {

// Suggests a file name by putting the local time into the pattern, which must contain %1. A time
// of 09:05:07 gives 090507; the fixed width makes names sort by age, and there are no colons,
// which some file systems refuse.
QString timestampedName(const char* pattern)
{
    return QString::fromLatin1(pattern).arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

} // namespace

// Returns the callback that the restore and import services receive. It captures the dialog
// pointer, so it must not outlive the dialog; the title is copied. Answers other than Yes count as
// a refusal.
std::function<bool(const QStringList&)> SettingsDialog::confirmImportedKeys(const QString& title)
{
    return [this, title](const QStringList& keys) {
        const QString text =
            tr("The file also changes settings that can start programs on this computer or open the status "
               "server to the network:\n\n%1\n\nApply these settings too?")
                .arg(keys.join(QLatin1Char('\n')));
        // No is the default button, so pressing Enter by habit does not accept these settings.
        return prompts::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
}

// Shared ending of a successful restore or import. The text is taken by value because the refused
// keys, if there are some, are appended to it.
void SettingsDialog::showImported(const QString& title, QString text, const QStringList& heldBack)
{
    // The pages show what is stored now, so OK keeps it rather than writing the old values back.
    reloadPagesFromStore();
    markStoreChanged();
    if (!heldBack.isEmpty())
        text += QStringLiteral("\n\n")
            + tr("Not applied without your confirmation: %1").arg(heldBack.join(QStringLiteral(", ")));
    prompts::information(this, title, text);
}

// The service gets just the path, not settings(), so edits still open on the pages are not handed
// to it. onExportEbkProject() differs in that.
void SettingsDialog::onBackupConfiguration()
{
    const QString title = tr("Backup Configuration");
    const QString path = prompts::getSaveFileName(this, title, timestampedName("kestrova_config_%1.ini"),
                                                  tr("Configuration (*.ini);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (backupConfigurationToFile(path, &error))
        prompts::information(this, title, tr("Configuration saved to:\n%1").arg(path));
    else
        prompts::warning(this, title, error);
}

// Asks up to twice: first whether to replace the configuration at all, then, through the callback,
// about the sensitive keys. Cancelling the file choice or declining the first question returns
// before the restore starts.
void SettingsDialog::onRestoreConfiguration()
{
    const QString title = tr("Restore Configuration");
    const QString path =
        prompts::getOpenFileName(this, title, QString(), tr("Configuration (*.ini);;All files (*)"));
    if (path.isEmpty())
        return;
    const QString question = tr("Imported settings will replace your current configuration. Restart Tolvane after "
                                "confirming the dialog with OK.\n\nContinue?");
    if (prompts::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    QString error;
    QStringList heldBack;
    // On failure the pages are not reloaded and the store is not marked as changed. On success
    // heldBack carries the keys to list in the closing message.
    if (!restoreConfigurationFromFile(path, &error, confirmImportedKeys(title), &heldBack)) {
        prompts::warning(this, title, error);
        return;
    }
    showImported(title,
                 tr("Configuration imported. Click OK to close this dialog, then restart Tolvane to apply all "
                    "settings."),
                 heldBack);
}

void SettingsDialog::onExportEbkProject()
{
    const QString path = prompts::getSaveFileName(this, tr("Export .ebk Project"),
                                                  timestampedName("kestrova_project_%1.ebk"),
                                                  tr("Kestrova project (*.ebk)"));
    if (path.isEmpty())
        return;
    QString error;
    // The service saves the pages' record to the store before writing the project.
    const bool exported = exportEbkProject(path, settings(), &error);
    // Marked before the result is looked at: the store is saved ahead of the project file, so it
    // may have changed even when writing the project fails.
    markStoreChanged();
    if (exported)
        prompts::information(this, tr("Export .ebk"), tr("Project saved to:\n%1").arg(path));
    else
        prompts::warning(this, tr("Export .ebk"), error);
}

// Works like onRestoreConfiguration() but without the general question up front; the key
// confirmation is the one prompt between choosing the file and the result.
void SettingsDialog::onImportEbkProject()
{
    const QString title = tr("Import .ebk");
    const QString path =
        prompts::getOpenFileName(this, tr("Import .ebk Project"), QString(), tr("Kestrova project (*.ebk)"));
    if (path.isEmpty())
        return;
    QString error;
    QStringList heldBack;
    if (!importEbkProject(path, &error, confirmImportedKeys(title), &heldBack)) {
        prompts::warning(this, title, error);
        return;
    }
    showImported(title,
                 tr("Project imported. The pages now show the imported settings; restart Kestrova to apply all of "
                    "them."),
                 heldBack);
}

void SettingsDialog::onRunScheduledBackupNow()
{
    const QString title = tr("Scheduled Backup");
    // A snapshot of the pages, including edits not yet confirmed with OK. Both callbacks below
    // hold their own copy, so the worker needs no widgets and later typing does not alter the run.
    AppSettings record = settings();
    if (record.scheduledBackupPaths.isEmpty()) {
        prompts::warning(this, title, tr("Add at least one backup path."));
        return;
    }
    // Copying, the upload and the archive run off the window's thread; the stamp is
    // saved on it afterwards.
    runNetworkAction(
        this, findChild<QAbstractButton*>(QStringLiteral("runScheduledBackupButton")),
        [record] {
            ActionOutcome outcome;
            outcome.text = runScheduledBackupCopy(record, &outcome.error); // the backup folder
            // Success is judged by the returned folder, not by the error text. A folder together
            // with an error means a partial success: ok is true and the error is added to the
            // final message.
            outcome.ok = !outcome.text.isEmpty();
            return outcome;
        },
        [this, title, record](const ActionOutcome& outcome) mutable {
            // A failed run leaves before the stamp, so the time of the last backup stays as it was
            // and the store is not marked.
            if (!outcome.ok) {
                prompts::warning(this, title, outcome.error.isEmpty() ? tr("Backup failed.") : outcome.error);
                return;
            }
            // Writes the time into the captured record, hence the mutable lambda. Because the
            // whole record is saved, the page edits in the snapshot reach the store even if the
            // dialog is cancelled later.
            stampScheduledBackup(record); // saves the record, stamped
            // settings() takes fields without a control from stored_, so the old time would
            // otherwise be written back. Must follow the stamping, which sets the value copied
            // here.
            stored_.lastScheduledBackupAt = record.lastScheduledBackupAt; // so that OK keeps the stamp
            markStoreChanged();
            QString text = tr("Backup copied to:\n%1").arg(outcome.text);
            if (!outcome.error.isEmpty()) // single copies, the upload or the archive may still have failed
                text += QStringLiteral("\n\n") + outcome.error;
            prompts::information(this, title, text);
        });
}
