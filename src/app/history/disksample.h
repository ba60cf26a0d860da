#pragma once

#include <QDateTime>
#include <QMetaType>

// One history sample of a disk (a row of "sample_logs").
struct DiskSample {
    QDateTime sampledAt; // local time
    int temperatureC = -1;
    int healthScore = 0;
    quint64 reallocatedSectors = 0;
    quint64 pendingSectors = 0;
    quint64 uncorrectableSectors = 0;
    quint64 bytesWritten = 0;
};

Q_DECLARE_METATYPE(DiskSample)
