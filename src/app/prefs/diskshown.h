#pragma once

struct DiskInfo;

// The "show in main window" preference of a disk (by its disk key), read afresh
// from the settings store.
bool isDiskShownInMainWindow(const DiskInfo& disk);
