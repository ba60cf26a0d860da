#pragma once

#include "disk/diskinfo.h"

#include <QHash>
#include <QList>
#include <QString>

// A disk whose history and preferences move from an earlier key to its key.
struct DiskKeyMove {
    QString fromKey;
    QString toKey;
};

// What the history knows of a stored disk profile.
struct StoredDiskIdentity {
    QString model;
    qint64 capacityBytes = 0;
};

// The moves one scan's disks make: a disk whose key has no stored profile yet takes
// the history of one of its earlier keys (earlierDiskKeysOf) when that history can
// only be this disk's:
// - no disk of the scan has that key, and no other disk of the scan has it among
//   its earlier keys;
// - a profile is stored under it, of the disk's model and capacity;
// - unless the disk's own serial names the key: no other disk of the scan, and no
//   other stored profile, is of that model and capacity (an identical disk is or
//   was there, and the key may hold its history).
// In doubt nothing moves: the earlier entry stays as it is. At most one move per disk.
QList<DiskKeyMove> planDiskKeyMoves(const QList<DiskInfo>& disks, const QHash<QString, StoredDiskIdentity>& stored);
