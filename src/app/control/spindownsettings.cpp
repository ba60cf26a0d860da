/*
 * Copies the program's settings into SpinDownOptions, whose type as second argument selects the
 * other overload; summary passes through unchanged.
 */
#include "app/control/spindownsettings.h"

#include "app/prefs/diskshown.h"
#include "app/settings/appsettings.h"

int spinDownDisks(const QList<DiskInfo>& disks, const AppSettings& settings, QString* summary)
{
    SpinDownOptions options;
    options.skipUsbDrives = settings.spinDownSkipUsbDrives;
    options.isShownInMainWindow = isDiskShownInMainWindow;
    return spinDownDisks(disks, options, summary);
}
