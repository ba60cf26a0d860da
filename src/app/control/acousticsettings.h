#pragma once

#include "disk/control/acousticlevel.h"

struct AppSettings;

// The acoustic level pass under the program's settings: "control/spinDownSkipUsbDrives"
// and each disk's "show in main window" preference (hidden disks are left alone).
int applyAcousticLevel(const QList<DiskInfo>& disks, int level, const AppSettings& settings);
