/*
 * Filters a disk list by window visibility and hard-disk eligibility, then hands each remaining
 * path to the standby sender. A failure is collected and does not stop the later disks.
 */
#include "disk/control/spindown.h"

#include "disk/control/hddeligibility.h"
#include "disk/control/standby.h"

int spinDownDisks(const QList<DiskInfo>& disks, const SpinDownOptions& options, QString* summary)
{
    // An unset sender means the real command; a substitute takes its place for the whole list.
    const auto standby = options.standby ? options.standby : standbyImmediate;
    int eligible = 0, succeeded = 0;
    QStringList errors;
    for (const DiskInfo& disk : disks) {
        if (options.isShownInMainWindow && !options.isShownInMainWindow(disk))
            continue;
        if (!isEligibleHardDisk(disk, options.skipUsbDrives))
            continue;
        // Filtered disks count nowhere: with three eligible disks and one failure, the summary
        // says 2 succeeded, 1 failed.
        ++eligible;
        QString error;
        if (standby(disk.devicePath, &error))
            ++succeeded;
        else
            errors.append(error);
    }
    if (summary) {
        if (eligible == 0)
            *summary = QStringLiteral("No eligible HDDs for spin-down.");
        else if (!errors.isEmpty())
            *summary = QStringLiteral("Spin-down: %1 succeeded, %2 failed.\n%3")
                           .arg(succeeded)
                           .arg(errors.size())
                           .arg(errors.join(QLatin1Char('\n')));
        else
            *summary = QStringLiteral("Spin-down sent to %1 drive(s).").arg(succeeded);
    }
    return succeeded;
}
