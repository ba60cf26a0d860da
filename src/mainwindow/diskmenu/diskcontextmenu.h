#pragma once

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
};

DiskContextMenuActions fillDiskContextMenu(QMenu* menu);
