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
void parseAtaIdentify(const QByteArray& identify, DiskInfo& disk);
