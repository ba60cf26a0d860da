#pragma once

#include "disk/selftest/smartselftest.h"

// Which controls of the job tabs are enabled, from the job's state. One job of
// each kind runs at a time; the controls of a running job lock its start.

struct SectorScanControls {
    bool quick = false;
    bool deep = false;
    bool cancel = false;
};
// Quick and deep start only with a disk selected and no scan running; cancel
// stays enabled while the scan runs, also after it was pressed.
SectorScanControls sectorScanControls(bool diskSelected, bool running);

struct BenchmarkControls {
    bool start = false;
    bool cancel = false;
};
BenchmarkControls benchmarkControls(bool running);

struct StorageScanControls {
    bool scan = false;
    bool topCount = false;
    bool mode = false;
    bool minimumSize = false; // deep mode (index 1) only
    bool cancel = false;
};
StorageScanControls storageScanControls(bool running, int modeIndex);

struct SelfTestControls {
    bool shortTest = false;
    bool extendedTest = false;
    bool abort = false;
    bool refresh = false;
};
// While the program follows a short or extended test, Abort stays enabled so the
// test the drive runs can be stopped; an abort job itself locks all four.
SelfTestControls selfTestControls(bool running, SmartSelfTestMode runningMode);
