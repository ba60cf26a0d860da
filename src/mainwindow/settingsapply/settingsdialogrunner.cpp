/*
 * Keeps one process-wide runner in a function-local static, empty at first; a dialog goes to it
 * when set, otherwise to its own exec().
 */
#include "mainwindow/settingsapply/settingsdialogrunner.h"

#include "settings/settingsdialog.h"

namespace {

SettingsDialogRunner& installedRunner()
{
    static SettingsDialogRunner runner;
    return runner;
}

} // namespace

int runSettingsDialog(SettingsDialog& dialog)
{
    const SettingsDialogRunner& runner = installedRunner();
    return runner ? runner(dialog) : dialog.exec();
}

void setSettingsDialogRunner(SettingsDialogRunner runner)
{
    installedRunner() = std::move(runner);
}
