#pragma once

#include "app/settings/alertconfig.h"
#include "disk/diskinfo.h"
#include "services/alerts/alerttypes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>

// The alert rules: turns a freshly scanned disk list into alert records. Keeps no
// state; the previous scan's disks (by disk key) come from the caller.
class AlertManager {
    Q_DECLARE_TR_FUNCTIONS(AlertManager)
public:
    // Per shown disk, in list order: predicted failure, temperature, health score, then
    // (only with a previous state) health drop and rising reallocated, pending and
    // uncorrectable sector counts. Every record carries `now` as its time.
    // A disk without health data (see hasHealthData) raises no health-score record
    // and is compared with nothing; nor is a previous state without health data.
    static QList<AlertRecord> evaluate(const AlertConfig& config, const QList<DiskInfo>& disks,
                                       const QHash<QString, DiskInfo>& previous,
                                       const QDateTime& now = QDateTime::currentDateTime());

    // The previous states for the next evaluation, rebuilt from a scan's disks: a
    // disk whose health could not be read keeps its last state with health data,
    // so a failed read never becomes the baseline (without one it is kept as it is,
    // so that it still counts as present); disks gone from the list drop out.
    static QHash<QString, DiskInfo> nextPreviousStates(const QHash<QString, DiskInfo>& previous,
                                                       const QList<DiskInfo>& disks);
};
