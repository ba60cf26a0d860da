#pragma once

#include "disk/diskinfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace platform {
class Backend;
}

// The whole disk scan on the calling thread: enumerate the drives; for each, read
// its health data and score it; tell apart the disks whose serials match
// (distinguishDiskKeys); fill missing temperatures from the fallback. Progress texts
// go to `progress`; an empty list means no drive was found.
QList<DiskInfo> scanDisks(platform::Backend& backend, const std::function<void(const QString&)>& progress = {});

// One disk scan on a thread of its own: enumerate, read health data, score,
// fill missing temperatures. Reports only through its signals and emits exactly
// one of scanFinished or scanFailed. Cannot be cancelled.
class DiskScanWorker : public QObject {
    Q_OBJECT
public:
    DiskScanWorker() = default;

Q_SIGNALS:
    void scanProgress(QString message);
    void scanFinished(QList<DiskInfo> disks);
    void scanFailed(QString error);

public Q_SLOTS:
    void startScan();
};
