#pragma once

#include "disk/diskinfo.h"

class QAction;
class QMenu;

// The disk list's context menu: its entries in order, with the actions the window
// tells apart after the menu has run (the screens program shows it too).
struct DiskContextMenuActions {
    QAction* thresholds = nullptr;
    QAction* calibration = nullptr;
    QAction* quickScan = nullptr;
    QAction* deepScan = nullptr;
    QAction* shortTest = nullptr;
    QAction* extendedTest = nullptr;
    QAction* reinitialize = nullptr;
    QAction* secureErase = nullptr;
    QAction* secureEraseNote = nullptr; // the reason under a disabled secure erase; null while it can run
};

// The menu for one disk. Secure erase is offered only for a disk it can erase; for
// any other (an NVMe drive, a USB bridge, the system disk, ...) the entry is disabled
// and the reason is shown under it and as its tool tip.
DiskContextMenuActions fillDiskContextMenu(QMenu* menu, const DiskInfo& disk);
