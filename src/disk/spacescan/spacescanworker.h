#pragma once

#include "disk/jobs/jobenvironment.h"
#include "disk/spacescan/spacescanresult.h"

#include <QObject>

// The storage scan as a job on a thread of its own.
class SpaceScanWorker : public QObject {
    Q_OBJECT
public:
    explicit SpaceScanWorker(CancelFlag cancel = nullptr) : m_cancel(cancel) {}
    void setCancelFlag(CancelFlag cancel) { m_cancel = cancel; }

Q_SIGNALS:
    void scanProgress(int percent, QString message);
    void scanFinished(SpaceScanResult result);

public Q_SLOTS:
    // Lists at least 10 entries; a deep scan keeps files of at least
    // max(1, minFileSizeMb) MiB. Emits scanFinished exactly once, last.
    void startScan(const QString& rootPath, int topLimit, SpaceScanMode mode, int minFileSizeMb);

private:
    CancelFlag m_cancel;
};
