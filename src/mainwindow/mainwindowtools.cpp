// The theme toggle, the update check, the database backup and the window screenshot.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/shell/theme.h"
#include "mainwindow/update/updateoutcome.h"
#include "services/update/updatecheckworker.h"
#include "views/prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPixmap>
#include <QStatusBar>
#include <QUrl>

namespace {

// The pattern must hold one %1, which takes the local time down to the second: at 14:07:09 the
// backup name ends in _140709.db. Two names made within the same second are equal.
QString timeStampedName(const QString& pattern)
{
    return pattern.arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

} // namespace

// The action's check state is the input here, so it must already show the wanted theme when this
// runs. The choice also goes into the settings record, so that a later save of the whole record
// does not bring the old theme back.
void Kestrova::onToggleTheme()
{
    const bool dark = ui.actionToggleTheme->isChecked();
    darkTheme = dark;
    settings.darkTheme = dark;
    applyTheme(qApp, dark);
    saveDarkThemeSetting(dark);
    ui.actionToggleTheme->setChecked(dark);
}

void Kestrova::onCheckForUpdatesTriggered()
{
    startUpdateCheck(false);
}

void Kestrova::startUpdateCheck(bool silent)
{
    // Both tests count: the finish slot clears the flag before it finishes the job, so the job can
    // still be active when the flag is already false.
    if (updateCheckRunning || updateJob.isActive())
        return;
    // Kept in a member because the result comes back through a slot that does not carry it.
    updateCheckSilent = silent;
    updateCheckRunning = true;
    ui.actionCheckForUpdates->setEnabled(false);
    if (!silent)
        statusBar()->showMessage(tr("Checking for updates..."));
    auto* worker = new UpdateCheckWorker;
    // Connected before the job starts, so that a quick result cannot be missed.
    connect(worker, &UpdateCheckWorker::checkFinished, this, &Kestrova::onUpdateCheckFinished);
    const QString version = QCoreApplication::applicationVersion();
    updateJob.start(worker, [version](UpdateCheckWorker* check, const std::atomic_bool*) {
        check->checkForUpdates(version);
    });
}

void Kestrova::onUpdateCheckFinished(const UpdateCheckResult& result)
{
    updateCheckRunning = false;
    ui.actionCheckForUpdates->setEnabled(true);
    // A failed check leaves the time of the last successful one in place.
    if (result.ok) {
        settings.lastUpdateCheckAt = QDateTime::currentDateTime();
        settings.save();
    }
    // Finished before a box opens below, so that a box left open does not hold the job and block
    // the next check.
    if (updateJob.isActive())
        updateJob.finish();
    // A silent check showed no message of its own, so clearing here would wipe one that belongs to
    // something else.
    if (!updateCheckSilent)
        statusBar()->clearMessage();
    const UpdateCheckOutcome outcome = updateCheckOutcome(result, settings.dismissedUpdateVersion, updateCheckSilent);
    if (!attended()) {
        // Nobody could answer a box here: the start-up check of the service's child
        // would wait in an invisible dialog. The log gets the news instead.
        if (const QString line = updateCheckLogLine(outcome, result); !line.isEmpty())
            qInfo("%s", qUtf8Printable(line));
        return;
    }
    switch (outcome) {
    case UpdateCheckOutcome::OfferUpdate:
        showUpdateAvailableDialog(result);
        break;
    case UpdateCheckOutcome::UpToDate:
        prompts::information(this, tr("Update Check"), tr("Kestrova %1 is up to date.").arg(result.currentVersion));
        break;
    case UpdateCheckOutcome::CheckFailed:
        prompts::warning(this, tr("Update Check"), tr("Unable to check for updates.\n%1").arg(result.error));
        break;
    case UpdateCheckOutcome::Nothing:
        break;
    }
}

void Kestrova::showUpdateAvailableDialog(const UpdateCheckResult& result)
{
    const MessageBoxAnswer answer = prompter().showMessageBox(this, updateAvailableBox(result));
    // Closing the box with another answer stores nothing, so the same version is not recorded as
    // dismissed.
    if (answer.customIndex == UpdateDownload) {
        // Only web addresses: a manifest must not open local files or start programs.
        if (mayOpenDownloadUrl(result.downloadUrl))
            QDesktopServices::openUrl(QUrl(result.downloadUrl.trimmed()));
    } else if (answer.customIndex == UpdateSkipVersion) {
        // Later checks pass this version to updateCheckOutcome, and saving at once keeps it across
        // a restart.
        settings.dismissedUpdateVersion = result.latestVersion;
        settings.save();
    }
}

void Kestrova::onBackupDatabaseTriggered()
{
    HistoryDatabase& database = HistoryDatabase::instance();
    if (database.databasePath().isEmpty()) {
        prompts::warning(this, tr("Backup Database"), tr("Database is not available."));
        return;
    }
    const QString path = prompts::getSaveFileName(this, tr("Backup Database"), timeStampedName(QStringLiteral("kestrova_backup_%1.db")),
                                                  tr("SQLite Database (*.db);;All Files (*.*)"));
    // An empty path means the file dialog was cancelled, which ends the command without a message.
    if (path.isEmpty())
        return;
    QString error;
    if (database.backupTo(path, &error))
        prompts::information(this, tr("Backup Complete"), tr("Database backup saved to:\n%1").arg(path));
    else
        prompts::warning(this, tr("Backup Failed"), error);
}

void Kestrova::onCaptureScreenshotTriggered()
{
    // Grabbed before the file dialog opens, so the picture shows the window as it was when the
    // command ran, however long the choice of a name takes.
    const QPixmap pixmap = grab();
    if (pixmap.isNull()) {
        prompts::warning(this, tr("Screenshot"), tr("Unable to capture the window."));
        return;
    }
    const QString path = prompts::getSaveFileName(this, tr("Save Screenshot"), timeStampedName(QStringLiteral("Kestrova_%1.png")),
                                                  tr("PNG Images (*.png)"));
    if (path.isEmpty())
        return;
    // With no format given, Qt picks it from the file suffix; a name without a known image suffix
    // fails and ends in the warning.
    if (pixmap.save(path))
        statusBar()->showMessage(tr("Screenshot saved to %1").arg(path), 5000);
    else
        prompts::warning(this, tr("Screenshot"), tr("Failed to save screenshot to:\n%1").arg(path));
}
