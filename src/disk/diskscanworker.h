#pragma once

#include "disk/diskinfo.h"

#include <QList>
#include <QObject>
#include <QString>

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
