#pragma once

#include "disk/diskinfo.h"

#include <QList>
#include <QString>

// The disk key: the text identity of a disk that keys its history, preferences,
// alerts and tray icon (HistoryDatabase::diskKey).

// A serial that names no disk: empty, "N/A" (exactly), or nothing but zeros
// (separators aside), as cheap USB bridges and some disks report.
bool isPlaceholderSerial(const QString& trimmedSerial);

// The trimmed serial; for a second or later NVMe namespace (which shares the
// controller's serial) "%1_ns%2" with the namespace id, and for a LUN above 0 behind
// a USB bridge while only the bridge's serial is known "%1_lun%2". A disk whose
// serial is a placeholder, or whose serial the scan found on another disk too
// (keyBasis), is keyed by where it sits: "pd_%1_%2" with its stable location, else
// "pd%1_%2" with its drive number, then the model (or "unknown"), plus "_ns%1" for a
// later namespace.
QString diskKeyOf(const DiskInfo& disk);

// The key a disk behind a USB bridge has while only the bridge's serial is known
// (the bay's key); empty for a disk not behind such a bridge.
QString bayKeyOf(const DiskInfo& disk);

// A key under which an earlier scan, or an earlier form of these rules, may have
// stored this disk's history. `ownSerial`: the disk's own serial names the key, so
// it holds this disk's history only; otherwise (a bay's key, a placeholder or shared
// serial) it holds whatever sat there or reported that serial.
struct EarlierDiskKey {
    QString key;
    bool ownSerial = false;
};
// The disk's earlier keys, those naming its own serial first; never its key.
QList<EarlierDiskKey> earlierDiskKeysOf(const DiskInfo& disk);

// No two disks of one scan share a key: the disks that would are keyed by where
// they sit (their location, and where even that is shared, their drive number).
void distinguishDiskKeys(QList<DiskInfo>& disks);
