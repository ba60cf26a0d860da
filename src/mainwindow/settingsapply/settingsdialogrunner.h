#pragma once

#include <functional>

class SettingsDialog;

// Runs the settings dialog modally and returns its result (QDialog::Accepted or
// Rejected). The program calls exec(); tests install a runner that edits the
// dialog's controls and answers, since nobody can click an offscreen dialog.
using SettingsDialogRunner = std::function<int(SettingsDialog&)>;
int runSettingsDialog(SettingsDialog& dialog);
// Installs a runner; an empty one restores exec().
void setSettingsDialogRunner(SettingsDialogRunner runner);
