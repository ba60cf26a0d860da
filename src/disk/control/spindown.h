#pragma once

#include "disk/diskinfo.h"

#include <functional>

// What a spin-down of a disk list needs besides the disks: the
// "control/spinDownSkipUsbDrives" setting, whether a disk is shown in the main
// window (its per-disk preference) and the command sender (standbyImmediate by default).
struct SpinDownOptions {
    bool skipUsbDrives = false;
    std::function<bool(const DiskInfo&)> isShownInMainWindow;
    std::function<bool(const QString& devicePath, QString* error)> standby;
};

// Sends STANDBY IMMEDIATE to every eligible hard disk of the list in order and
// returns how many accepted it; *summary receives the fixed English summary.
int spinDownDisks(const QList<DiskInfo>& disks, const SpinDownOptions& options, QString* summary);
