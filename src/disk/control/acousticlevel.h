#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>
#include <functional>

// The acoustic level goes to a drive as ATA SET FEATURES with subcommand 42h (enable
// automatic acoustic management), the level in the sector count register (80h
// quietest .. FEh fastest). The 48-byte pass-through block (no data, DRDY required, 10 s time-out) with the
// level limited to 0..255.
QByteArray acousticLevelPassThroughRequest(int level);

// Sends the level to the drive at devicePath, opened for reading and writing or,
// failing that, for reading. False only when the drive could not be opened; what
// the drive makes of the command is not looked at.
bool sendAcousticLevel(const QString& devicePath, int level);

// What an acoustic pass over a disk list needs besides the disks: the
// "control/spinDownSkipUsbDrives" setting, whether a disk is shown in the main
// window and the sender (sendAcousticLevel by default).
struct AcousticOptions {
    bool skipUsbDrives = false;
    std::function<bool(const DiskInfo&)> isShownInMainWindow;
    std::function<bool(const QString& devicePath, int level)> send;
};

// Sends the level to every hard disk of the list that is shown in the main window
// and eligible for drive power commands, in list order; returns how many disks
// were sent to.
int applyAcousticLevel(const QList<DiskInfo>& disks, int level, const AcousticOptions& options);
