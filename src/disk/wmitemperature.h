#pragma once

#include "disk/diskinfo.h"

#include <QHash>
#include <QList>
#include <QString>

namespace platform {
class WmiQuery;
}

// Temperatures reported by the storage management provider, keyed by disk
// number and by normalised serial. A later row for a key replaces an earlier one.
struct WmiTemperatureTables {
    QHash<int, int> byDeviceId;
    QHash<QString, int> bySerial;
    bool isEmpty() const { return byDeviceId.isEmpty() && bySerial.isEmpty(); }
};

// Trimmed, blanks removed, upper case.
QString normalizeWmiSerial(const QString& serial);

WmiTemperatureTables queryWmiTemperatures();
WmiTemperatureTables queryWmiTemperatures(platform::WmiQuery& wmi);

// Fills temperatures that are still unknown (outside 1..120) from the tables.
void applyWmiTemperatures(const WmiTemperatureTables& tables, QList<DiskInfo>& disks);

// The fallback over a finished scan list: query, then apply.
void fillWmiTemperatures(QList<DiskInfo>& disks);
void fillWmiTemperatures(platform::WmiQuery& wmi, QList<DiskInfo>& disks);
