// The settings dialog round trip: the window adopts the accepted record and applies
// everything that depends on it again.
#include "mainwindow/kestrova.h"

#include "app/prefs/diskprefs.h"
#include "app/shell/autostart.h"
#include "app/shell/explorericons.h"
#include "app/shell/restart.h"
#include "app/shell/theme.h"
#include "app/shell/unattended.h"
#include "mainwindow/settingsapply/settingsapply.h"
#include "mainwindow/settingsapply/settingsdialogrunner.h"
#include "settings/settingsdialog.h"
#include "views/prompter.h"
#include "views/temperaturetabwidget.h"

#include <QApplication>
#include <QStatusBar>
#include <QTableWidget>

namespace {

bool unattendedWorkConfigured(const AppSettings& s)
{
    return s.scheduledSelfTestEnabled || s.scheduledStatusReport || s.scheduledBackupEnabled
        || (s.autoSaveReportEnabled && s.autoSaveReportAfterScheduledSelfTest);
}

// "showInMainWindow" (column 0) and "showTrayTemperatureIcon" (column 4) of each
// disk row of the dialog's drive table.
void saveDiskTablePreferences(const QTableWidget* table)
{
    if (!table)
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* shown = table->item(row, 0);
        const QString diskKey = shown ? shown->data(Qt::UserRole).toString() : QString();
        if (diskKey.isEmpty())
            continue;
        DiskPrefs prefs = loadDiskPrefs(diskKey);
        prefs.showInMainWindow = shown->checkState() == Qt::Checked;
        if (const QTableWidgetItem* tray = table->item(row, 4))
            prefs.showTrayTemperatureIcon = prefs.showInMainWindow && tray->checkState() == Qt::Checked;
        saveDiskPrefs(diskKey, prefs);
    }
}

} // namespace

void Kestrova::onSettingsTriggered()
{
    if (!checkStartupPassword())
        return;
    SettingsDialog dialog(settings, disks, this);
    // A restore, an import, an exported project or a backup run writes the store
    // while the dialog is open: the window's record follows at once, so that what
    // the window saves meanwhile (a stamp) cannot write the old record back.
    connect(&dialog, &SettingsDialog::storeChanged, this, &Kestrova::reloadSettingsFromStore);
    const int result = runSettingsDialog(dialog);
    if (dialog.storeWasChanged())
        reloadSettingsFromStore();
    if (result != QDialog::Accepted)
        return;

    const AppSettings old = settings;
    // Fields the dialog has no control for keep what the window wrote meanwhile.
    settings = mergeAcceptedSettings(dialog.settings(), settings);

    if (extendedSelfTestsSwitchedOn(old, settings))
        prompts::information(
            this, tr("Scheduled extended self-test"),
            tr("Extended SMART self-tests can run for several hours per disk and may increase drive activity.\n\n"
               "Kestrova will queue one extended test per monitored ATA/SATA disk at the configured hour. Ensure the PC "
               "stays on and Kestrova runs as root (or with CAP_SYS_RAWIO)."));
    if (unattendedWorkConfigured(settings) && !queryUnattendedStatus().isReady())
        prompts::warning(
            this, tr("Unattended monitoring"),
            tr("You enabled scheduled self-tests, status e-mails, backups, and/or auto-saved test reports.\n\nThese run "
               "on a timer after background disk detection. They need Kestrova running in monitor-only mode (start "
               "at login) or the Kestrova systemd service — not only when you open the main window.\n\nOpen "
               "Configuration → "
               "Integration and use \"One-click setup\" or check the ")
                + tr("monitoring checklist until status shows Ready."));
    // Against the entry as it is now: the dialog's own buttons may have written or
    // removed it, and the boxes then already say so.
    AppSettings current = old;
    current.startWithWindows = isStartupEntryPresent();
    current.startWithWindowsMonitorOnly = current.startWithWindows ? startupEntryUsesMonitorOnly() : old.startWithWindowsMonitorOnly;
    if (startupEntryChanged(current, settings)) {
        QString error;
        if (!setStartupEntry(settings.startWithWindows, settings.startWithWindowsMonitorOnly, &error)) {
            settings.startWithWindows = old.startWithWindows;
            settings.startWithWindowsMonitorOnly = old.startWithWindowsMonitorOnly;
            prompts::warning(this, tr("Startup Setting"), error);
        }
    }
    saveDiskTablePreferences(dialog.diskTable());
    settings.save();

    darkTheme = settings.darkTheme;
    applyTheme(qApp, darkTheme);
    saveDarkThemeSetting(darkTheme);
    ui.actionToggleTheme->setChecked(darkTheme);

    settings.startWithWindows = isStartupEntryPresent();
    if (settings.startWithWindows)
        settings.startWithWindowsMonitorOnly = startupEntryUsesMonitorOnly();
    ui.actionStartWithWindows->setChecked(settings.startWithWindows);

    alertConfig = settings.alerts;
    if (temperatureTabWidget)
        temperatureTabWidget->alertConfig = alertConfig;

    applyMonitorInterval();
    registerHotKeys();
    updateExplorerDriveIcons(disks, settings.driveHealthIcons);
    restartWebStatus();
    configureRemotePolling();
    configureDiskEventMonitor();

    unattendedCheckedAt = QDateTime();
    refreshStatusWindow();

    const int selected = selectedDiskIndex();
    populateDiskList(disks, false);
    const int row = selected >= 0 ? diskListRowOf(selected) : -1;
    if (row >= 0) {
        ui.diskListWidget->setCurrentRow(row);
        renderDiskDetails(selected);
    }
    refreshTemperatureTab();
    updateTitleAndTray();

    if (!lastScanAt.isValid()) {
        showStatusWindowAfterScan = settings.statusWindowShowOnStartup;
        balloonAfterScan = settings.balloonAfterFirstScan;
    } else {
        showStatusWindowAfterScan = false;
    }
    passwordUnlocked = passwordUnlockedAfter(old, settings, passwordUnlocked);
    if (scanFilterChanged(old, settings))
        onRefreshTriggered();
    statusBar()->showMessage(tr("Settings saved. Monitor interval: %1 min.").arg(settings.intervalMinutes), 4000);

    if (settings.language != old.language
        && prompts::question(this, tr("Restart Required"),
                             tr("Language changed. Restart Kestrova now to apply the new language?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes) {
        // The successor waits until this instance has let go of the single-instance name.
        startSuccessorInstance();
        QCoreApplication::quit();
    }
}

void Kestrova::reloadSettingsFromStore()
{
    settings = AppSettings::load();
    syncStartupEntry();
    statusChanged();
}
