#pragma once

#include <QDateTime>
#include <QString>

// One row of "sample_logs".
struct DiskSample {
    QDateTime sampledAt;            // local time
    int temperatureC = -1;          // -1 when unknown
    int healthScore = 0;            // -1: the disk's health could not be read (hasHealthData)
    quint64 reallocatedSectors = 0;
    quint64 pendingSectors = 0;
    quint64 uncorrectableSectors = 0;
    quint64 bytesWritten = 0;
};

// Whether the sample was taken from a record with health data: a record without
// any is stored with the score -1, and its score and sector counts mean nothing.
inline bool hasHealthData(const DiskSample& sample) { return sample.healthScore >= 0; }

// One row of "smart_attr_history".
struct SmartAttrSample {
    QDateTime sampledAt;            // local time
    int attrId = 0;
    QString attrName;
    int current = 0;
    int worst = 0;
    quint64 raw = 0;
};
