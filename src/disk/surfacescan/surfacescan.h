#pragma once

#include "disk/badsectorscanresult.h"
#include "disk/diskinfo.h"
#include "disk/jobs/jobenvironment.h"

#include <functional>

namespace platform {
class RawDevice;
}

// The surface scan: reads a disk from start to end in blocks of 512 KiB
// (every block, or at most 2048 spread evenly for a quick scan), times each
// read and re-reads failed blocks sector by sector. It only reads.

using SurfaceScanProgress = std::function<void(quint64 current, quint64 total, const QString& message)>;

namespace surfacescan {
constexpr quint32 BlockBytes = 524288;
constexpr quint64 QuickScanBlocks = 2048;
constexpr qint64 SlowReadMs = 250;
constexpr int MaxIssues = 10000;
constexpr quint64 ProgressEvery = 64;
} // namespace surfacescan

// Blocks until the scan ends. cancel may be null, progress empty.
BadSectorScanResult runSurfaceScan(const DiskInfo& disk, BadSectorScanMode mode, CancelFlag cancel,
                                   const SurfaceScanProgress& progress);
BadSectorScanResult runSurfaceScan(const JobEnvironment& environment, const DiskInfo& disk, BadSectorScanMode mode,
                                   CancelFlag cancel, const SurfaceScanProgress& progress);

// The per-sector pass over one failed block (first sector, sector count),
// reading into buffer (at least one sector, aligned). Stops before the next
// sector once the cancel flag is set. False when the device refused a read
// request as malformed (nothing about the medium; the scan must stop).
bool rereadBlockSectors(platform::RawDevice& device, quint32 sectorSize, quint64 firstSector, quint64 sectorCount,
                        BadSectorScanResult& result, char* buffer, platform::JobClock& clock, CancelFlag cancel);
