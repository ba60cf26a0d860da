/*
 * Turns job state into enabled flags, filling each result by position, so the values in a return
 * must follow the field order of its struct.
 */
#include "services/jobs/jobcontrols.h"

SectorScanControls sectorScanControls(bool diskSelected, bool running)
{
    const bool canStart = diskSelected && !running;
    return {canStart, canStart, running};
}

BenchmarkControls benchmarkControls(bool running)
{
    return {!running, running};
}

StorageScanControls storageScanControls(bool running, int modeIndex)
{
    return {!running, !running, !running, !running && modeIndex == 1, running};
}

SelfTestControls selfTestControls(bool running, SmartSelfTestMode runningMode)
{
    // While idle, runningMode is not looked at.
    if (!running)
        return {true, true, true, true};
    return {false, false, runningMode != SmartSelfTestAbort, false};
}
