// "Operations": the external program and the power action on critical alerts.
#include "settings/settingsdialog.h"

#include "settings/settingspagekit.h"

#include <QLineEdit>

void SettingsDialog::browseExternalProgram()
{
    pickFileInto(operations_.externalProgramPath, tr("Select External Program"),
                 tr("Programs (*.exe *.bat *.cmd);;All files (*.*)"), this);
}
