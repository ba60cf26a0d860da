#pragma once

#include "app/history/alertrecord.h"
#include "app/history/historysamples.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One row of the Log tab: an alert or a monitor sample of the selected disk.
struct MonitorLogEntry {
    QDateTime time;
    QString category; // "Monitor" for a sample, the alert type's display name for an alert
    QString details;
};

// Alerts and samples (those with a valid time) merged, newest first, at most 300.
QList<MonitorLogEntry> monitorLogEntries(const QList<AlertRecord>& alerts, const QList<DiskSample>& samples);
