#pragma once

#include "disk/diskinfo.h"

namespace platform {
class StorageBackend;
}

// Reads the health data of one probed drive (SMART attributes or the NVMe
// health log, temperatures, IDENTIFY details) into its record.
void readSmart(DiskInfo& disk);
void readSmart(platform::StorageBackend& storage, DiskInfo& disk);
