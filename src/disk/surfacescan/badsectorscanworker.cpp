/*
 * Runs the surface scan on the calling thread, relaying each progress call as a signal and
 * emitting the result after it returns.
 */
#include "disk/surfacescan/badsectorscanworker.h"

#include "disk/surfacescan/surfacescan.h"

void BadSectorScanWorker::startScan(const DiskInfo& disk, BadSectorScanMode mode)
{
    const BadSectorScanResult result =
        runSurfaceScan(disk, mode, m_cancel.get(), [this](quint64 current, quint64 total, const QString& message) {
            Q_EMIT scanProgress(current, total, message);
        });
    Q_EMIT scanFinished(result);
}
