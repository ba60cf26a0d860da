#include "app/history/diskkeymoves.h"

#include "disk/diskkey.h"

#include <QSet>

namespace {

bool sameDisk(const StoredDiskIdentity& profile, const DiskInfo& disk)
{
    return profile.model == disk.model && profile.capacityBytes == qint64(disk.sizeBytes);
}

// Whether anything but the profile under `key` and the disk itself is of the disk's
// model and capacity: another disk of the scan, or another stored profile.
bool hasTwin(const DiskInfo& disk, const QString& key, const QList<DiskInfo>& disks,
             const QHash<QString, StoredDiskIdentity>& stored)
{
    for (const DiskInfo& other : disks) {
        if (&other != &disk && other.model == disk.model && other.sizeBytes == disk.sizeBytes)
            return true;
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.key() != key && sameDisk(it.value(), disk))
            return true;
    }
    return false;
}

} // namespace

QList<DiskKeyMove> planDiskKeyMoves(const QList<DiskInfo>& disks, const QHash<QString, StoredDiskIdentity>& stored)
{
    QSet<QString> keys;
    QHash<QString, int> claims; // earlier key -> disks of the scan that may have been stored under it
    QList<QList<EarlierDiskKey>> earlier;
    for (const DiskInfo& disk : disks) {
        keys.insert(diskKeyOf(disk));
        earlier.append(earlierDiskKeysOf(disk));
        for (const EarlierDiskKey& candidate : std::as_const(earlier.last()))
            ++claims[candidate.key];
    }
    QList<DiskKeyMove> moves;
    for (qsizetype i = 0; i < disks.size(); ++i) {
        const DiskInfo& disk = disks.at(i);
        const QString key = diskKeyOf(disk);
        if (stored.contains(key))
            continue; // the disk has a history of its own: what earlier keys hold since is not its
        for (const EarlierDiskKey& candidate : std::as_const(earlier.at(i))) {
            const auto profile = stored.constFind(candidate.key);
            if (keys.contains(candidate.key) || claims.value(candidate.key) != 1 || profile == stored.cend()
                || !sameDisk(*profile, disk))
                continue;
            if (!candidate.ownSerial && hasTwin(disk, candidate.key, disks, stored))
                continue;
            moves.append({candidate.key, key});
            break;
        }
    }
    return moves;
}
