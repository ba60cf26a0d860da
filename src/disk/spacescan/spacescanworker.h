#pragma once

#include "disk/jobs/jobenvironment.h"
#include "disk/spacescan/spacescanresult.h"

#include <QObject>

// The storage scan as a job on a thread of its own.
class SpaceScanWorker : public QObject {
    Q_OBJECT
public:
    explicit SpaceScanWorker(SharedCancelFlag cancel = {}) : m_cancel(std::move(cancel)) {}
    void setCancelFlag(SharedCancelFlag cancel) { m_cancel = std::move(cancel); }

Q_SIGNALS:
    void scanProgress(int percent, QString message);
    void scanFinished(SpaceScanResult result);

public Q_SLOTS:
    // Lists at least 10 entries; a deep scan keeps files of at least
    // max(1, minFileSizeMb) MiB. Emits scanFinished exactly once, last.
    void startScan(const QString& rootPath, int topLimit, SpaceScanMode mode, int minFileSizeMb);

private:
    SharedCancelFlag m_cancel;
};
