#pragma once

#include "disk/control/spindown.h"

struct AppSettings;

// Spin-down of a disk list under the program's settings: "control/spinDownSkipUsbDrives"
// and each disk's "show in main window" preference (hidden disks are never spun down).
int spinDownDisks(const QList<DiskInfo>& disks, const AppSettings& settings, QString* summary);
