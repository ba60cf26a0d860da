#include "disk/smartreader.h"

#include "platform/backend.h"

void readSmart(platform::StorageBackend&, DiskInfo&)
{
    // Health reading is added on top of the identity probe; until then the
    // health fields keep their "unknown" defaults.
}

void readSmart(DiskInfo& disk) { readSmart(platform::currentBackend().storage(), disk); }
