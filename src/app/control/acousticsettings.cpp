/*
 * Copies the program's settings into AcousticOptions, whose type as third argument selects the
 * other overload, so nothing recurses.
 */
#include "app/control/acousticsettings.h"

#include "app/prefs/diskshown.h"
#include "app/settings/appsettings.h"

int applyAcousticLevel(const QList<DiskInfo>& disks, int level, const AppSettings& settings)
{
    AcousticOptions options;
    options.skipUsbDrives = settings.spinDownSkipUsbDrives;
    options.isShownInMainWindow = isDiskShownInMainWindow;
    return applyAcousticLevel(disks, level, options);
}
