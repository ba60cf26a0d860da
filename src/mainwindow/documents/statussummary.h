#pragma once

#include "app/prefs/diskshown.h"
#include "disk/diskinfo.h"

#include <QList>
#include <functional>

// The counts the status documents start with; remote peers read them back from
// "/status.json".
struct StatusSummary {
    int monitoredDisks = 0;
    // Of the disks whose health was read; like a disk's own score, -1 ("no score")
    // when no monitored disk has one, none being monitored included.
    int lowestHealthPercent = 100;
    int highestTemperatureC = -1;  // -1 when no monitored disk has a temperature of 0 or more
    int warningDisks = 0;
    int criticalDisks = 0;
};

// Whether a disk of the window's list is monitored; by default its "show in main
// window" preference, read from the settings store at each call.
using MonitoredDiskTest = std::function<bool(const DiskInfo&)>;

// The monitored disks of a list, in list order.
QList<DiskInfo> monitoredDisks(const QList<DiskInfo>& disks, const MonitoredDiskTest& isMonitored = isDiskShownInMainWindow);

// The summary over disks that are all monitored.
StatusSummary summarizeMonitoredDisks(const QList<DiskInfo>& monitored);
// The summary over the monitored disks of a list.
StatusSummary computeStatusSummary(const QList<DiskInfo>& disks, const MonitoredDiskTest& isMonitored = isDiskShownInMainWindow);
