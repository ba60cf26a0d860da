// Settings, theme toggle, update check, database backup and screenshot.
#include "mainwindow/kestrova.h"

void Kestrova::onToggleTheme()
{
}

void Kestrova::onSettingsTriggered()
{
    if (!checkStartupPassword())
        return;
}

void Kestrova::onBackupDatabaseTriggered()
{
}

void Kestrova::onCheckForUpdatesTriggered()
{
    startUpdateCheck(false);
}

void Kestrova::startUpdateCheck(bool silent)
{
    Q_UNUSED(silent);
}

void Kestrova::onUpdateCheckFinished(const UpdateCheckResult& result)
{
    Q_UNUSED(result);
}

void Kestrova::onCaptureScreenshotTriggered()
{
}
