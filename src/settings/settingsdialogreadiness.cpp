// Unattended-monitoring displays. The readiness labels of the pages exist and stay
// hidden; these refreshes fill them once the Integration page, which queries the
// logon task, the Run value and the services, is part of the dialog.
#include "settings/settingsdialog.h"

void SettingsDialog::refreshUnattendedStatus() {}

void SettingsDialog::refreshReadinessHints() {}

void SettingsDialog::refreshPreferencesUnattendedLabel() {}

void SettingsDialog::refreshMonitoringChecklist() {}
