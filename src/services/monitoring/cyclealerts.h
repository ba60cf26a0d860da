#pragma once

#include "app/history/alertrecord.h"
#include "disk/diskinfo.h"
#include "services/alerts/windowsdiskeventrecord.h"

#include <QDateTime>
#include <QHash>
#include <QList>

// The alert records the monitoring cycle makes itself, besides the rules' records.

// Drive connected and disconnected records from the previous scan's disks (by disk
// key) and the new list. Nothing on the first scan (an empty previous hash). Connected
// records in list order, then disconnected ones in key order, all with the time now;
// each key once. Messages name the model, or the device path when it is empty.
QList<AlertRecord> driveChangeAlerts(const QHash<QString, DiskInfo>& previous, const QList<DiskInfo>& current,
                                     bool onConnected, bool onDisconnected, const QDateTime& now);

// "critical" for event IDs 9, 11, 51 and 55 (the disk did not answer, controller error,
// failed paging I/O, corrupt file system), "warning" for the others.
QString windowsDiskEventSeverity(quint16 eventId);

// One "windows_disk_event" record for the disk key "system" per event, in order; the
// alert time is the event's time, or now when that is not valid.
QList<AlertRecord> windowsDiskEventAlerts(const QList<WindowsDiskEventRecord>& events, const QDateTime& now);
