#pragma once

#include "disk/diskinfo.h"

#include <QHash>
#include <QList>
#include <QString>

// Explorer drive icons: each drive letter on a monitored disk shows that disk's
// health level. The entries live in the per-user registry store (on Linux a
// key/value file; the desktop has no per-letter icons, so nothing shows them).

// A volume as the icon update needs it: its root ("D:\" or a mount point) and disk.
struct DriveIconVolume {
    QString root;
    int diskNumber = -1;
    bool valid = true;
};

QString explorerIconFolder();
// The icon image of a health level, written into explorerIconFolder() when missing;
// empty when a symbolic link stands at its name.
QString explorerIconFile(int healthLevel);
// Drive number -> health level of the disks shown in the main window.
QHash<int, int> explorerIconLevels(const QList<DiskInfo>& disks);
// Removes this run's entries, then (when enabled) writes one per lettered volume
// of the machine.
void updateExplorerDriveIcons(const QList<DiskInfo>& disks, bool enabled);
// The same over a given volume list.
void updateExplorerDriveIcons(const QList<DiskInfo>& disks, bool enabled, const QList<DriveIconVolume>& volumes);
void removeExplorerDriveIcons();
// The letters written by this run, in writing order.
QStringList writtenDriveIconLetters();
