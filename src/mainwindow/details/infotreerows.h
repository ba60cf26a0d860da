#pragma once

#include "disk/diskinfo.h"
#include "disk/volumes/volumeinfo.h"

#include <QList>
#include <QString>

// The Information tab's tree of one disk as data: seven groups of label/value rows,
// each value with the palette slot of its colour. Values the disk record does not
// hold (the drive's SATA features, sanitize and acoustic support, an unknown rotation
// rate, the form factor of a hard disk) are "N/A" in the muted slot, never a guess.
struct InfoTreeRow {
    QString label;
    QString value;
    int colourSlot = 7;
};

struct InfoTreeGroup {
    QString title;
    QList<InfoTreeRow> rows;
};

// volumes: the disk's volumes (enumerateVolumes with its drive number), in order.
QList<InfoTreeGroup> infoTreeGroups(const DiskInfo& disk, const QList<VolumeInfo>& volumes);
