#include "disk/diskscanworker.h"

#include "disk/diskkey.h"
#include "disk/diskprobe.h"
#include "disk/healthscorer.h"
#include "disk/smartreader.h"
#include "disk/wmitemperature.h"
#include "platform/backend.h"

QList<DiskInfo> scanDisks(platform::Backend& backend, const std::function<void(const QString&)>& progress)
{
    const auto report = [&progress](const QString& message) {
        if (progress)
            progress(message);
    };
    report(QStringLiteral("Enumerating physical drives..."));
    QList<DiskInfo> disks = enumeratePhysicalDisks(backend.storage());
    if (disks.isEmpty())
        return disks;
    const int total = int(disks.size());
    for (int i = 0; i < total; ++i) {
        DiskInfo& disk = disks[i];
        const QString name = disk.model.isEmpty() ? disk.devicePath : disk.model;
        report(QStringLiteral("Reading SMART data for %1 (%2/%3)...")
                   .arg(name, QString::number(i + 1), QString::number(total)));
        readSmart(backend.storage(), disk);
        // Scored before the temperature fallback: a temperature only the
        // fallback supplies does not change this scan's score.
        HealthScorer::evaluate(disk);
    }
    // After the health read: it may give a disk behind a bridge its own serial.
    distinguishDiskKeys(disks);
    fillWmiTemperatures(backend.wmi(), disks);
    return disks;
}

void DiskScanWorker::startScan()
{
    const QList<DiskInfo> disks
        = scanDisks(platform::currentBackend(), [this](const QString& message) { Q_EMIT scanProgress(message); });
    if (disks.isEmpty()) {
        Q_EMIT scanFailed(QStringLiteral("No physical drives detected. Run as root."));
        return;
    }
    Q_EMIT scanFinished(disks);
}
