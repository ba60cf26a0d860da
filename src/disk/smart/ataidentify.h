#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>

namespace platform {
class DeviceChannel;
}

// ATA IDENTIFY DEVICE through ATA pass-through, then parseAtaIdentify.
void ataIdentify(platform::DeviceChannel& device, DiskInfo& disk);

// Rotation rate (word 217), buffer size (word 21) and SATA link (words 76/77)
// from the 256 little-endian IDENTIFY words; ignored when words 0 and 1 are both FFFFh.
// Behind a USB bridge that passes IDENTIFY through, the disk's own serial
// (words 10-19) replaces the serial the bridge reported.
void parseAtaIdentify(const QByteArray& identify, DiskInfo& disk);

// A nominal rotation rate as ATA IDENTIFY word 217 and the SCSI Block Device
// Characteristics page code it: 1 non-rotating (rpm 0, SSD when the media type
// is unknown), 1024..65519 the rate in rpm (HDD when unknown), anything else
// changes nothing.
void applyNominalRotationRate(quint16 rate, DiskInfo& disk);
