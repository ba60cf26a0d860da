#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One alert: a row of the "alerts" table. Types are "temperature",
// "predict_failure", "health_score", "health_drop", "reallocated_sectors",
// "pending_sectors", "uncorrectable_sectors", "drive_connected",
// "drive_disconnected", "windows_disk_event"; severities "critical", "warning".
struct AlertRecord {
    qint64 id = 0;          // row id; 0 for a new record (ignored when stored)
    QString diskKey;        // the disk key, or "system" for System-log alerts
    QDateTime alertAt;      // stored as UTC text, loaded as local time
    QString alertType;
    QString severity;
    QString message;
    bool acknowledged = false;
};

Q_DECLARE_METATYPE(AlertRecord)
