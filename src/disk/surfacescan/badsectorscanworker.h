#pragma once

#include "disk/badsectorscanresult.h"
#include "disk/diskinfo.h"
#include "disk/jobs/jobenvironment.h"

#include <QObject>

// The surface scan as a job on a thread of its own: the slot runs the engine
// with the window's cancel flag and hands progress and the one result back
// through the signals.
class BadSectorScanWorker : public QObject {
    Q_OBJECT
public:
    explicit BadSectorScanWorker(SharedCancelFlag cancel = {}) : m_cancel(std::move(cancel)) {}
    // Set before the thread starts; the worker only reads the flag.
    void setCancelFlag(SharedCancelFlag cancel) { m_cancel = std::move(cancel); }

Q_SIGNALS:
    void scanProgress(quint64 current, quint64 total, QString message);
    void scanFinished(BadSectorScanResult result);

public Q_SLOTS:
    // Emits scanFinished exactly once, as its last act.
    void startScan(const DiskInfo& disk, BadSectorScanMode mode);

private:
    SharedCancelFlag m_cancel;
};
