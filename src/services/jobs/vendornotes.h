#pragma once

#include "disk/diskinfo.h"

#include <QHash>
#include <QStringList>
#include <functional>

// The notes of the "Vendor / FARM" tab for one disk: identity, a vendor block
// (the decoded Seagate FARM log, a Western Digital or Toshiba SMART summary, or
// the NVMe note) and a digest of the reliability-related SMART attributes.
// Texts in the translation context "Kestrova".

struct VendorNoteSources {
    bool elevated = false;
    // The report lines of the drive's FARM log: a blocking read of the drive,
    // asked for only for a Seagate ATA drive in an elevated process.
    std::function<QStringList()> farmLines;
    // Calibration offsets of the disk (attribute id -> offset added to the raw value).
    QHash<int, qint64> rawOffsets;
};

QStringList vendorNoteLines(const DiskInfo& disk, const VendorNoteSources& sources);

// The attribute ids of the digest (5, 9, 10, 12, 98, ... 241).
bool isVendorDigestAttribute(int id);
