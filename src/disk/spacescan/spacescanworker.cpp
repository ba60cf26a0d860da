/*
 * Runs one storage scan synchronously inside the slot and turns its progress callbacks and its
 * result into signals.
 */
#include "disk/spacescan/spacescanworker.h"

#include "disk/spacescan/spacescan.h"

void SpaceScanWorker::startScan(const QString& rootPath, int topLimit, SpaceScanMode mode, int minFileSizeMb)
{
    Q_EMIT scanProgress(0, QStringLiteral("Starting space analysis..."));
    const int limit = topLimit <= 10 ? 10 : topLimit;
    const auto progress = [this](int percent, const QString& message) { Q_EMIT scanProgress(percent, message); };
    // The product is formed in 64 bits, so 2048 MiB becomes 2147483648 bytes, which an int could
    // not hold.
    const SpaceScanResult result =
        mode == SpaceScanDeep
            ? deepSpaceScan(rootPath, limit, quint64(qMax(1, minFileSizeMb)) * 1048576, m_cancel.get(), progress)
            : quickSpaceScan(rootPath, limit, m_cancel.get(), progress);
    Q_EMIT scanProgress(100, result.summary);
    Q_EMIT scanFinished(result);
}
