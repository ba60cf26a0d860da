#include "disk/diskscanworker.h"

#include "disk/diskprobe.h"
#include "disk/healthscorer.h"
#include "disk/smartreader.h"
#include "disk/wmitemperature.h"
#include "platform/backend.h"

void DiskScanWorker::startScan()
{
    platform::Backend& backend = platform::currentBackend();
    Q_EMIT scanProgress(QStringLiteral("Enumerating physical drives..."));
    QList<DiskInfo> disks = enumeratePhysicalDisks(backend.storage());
    if (disks.isEmpty()) {
        Q_EMIT scanFailed(QStringLiteral("No physical drives detected. Run as root."));
        return;
    }
    const int total = int(disks.size());
    for (int i = 0; i < total; ++i) {
        DiskInfo& disk = disks[i];
        const QString name = disk.model.isEmpty() ? disk.devicePath : disk.model;
        Q_EMIT scanProgress(QStringLiteral("Reading SMART data for %1 (%2/%3)...")
                                .arg(name, QString::number(i + 1), QString::number(total)));
        readSmart(backend.storage(), disk);
        // Scored before the temperature fallback: a temperature only the
        // fallback supplies does not change this scan's score.
        HealthScorer::evaluate(disk);
    }
    fillWmiTemperatures(backend.wmi(), disks);
    Q_EMIT scanFinished(disks);
}
