#pragma once

#include "disk/diskinfo.h"
#include "disk/jobs/jobenvironment.h"
#include "disk/selftest/smartselftest.h"

#include <QObject>

// One self-test job on a thread of its own: starts the test, then follows the
// drive's status every 3 seconds until it reports the test finished, the job
// is cancelled or the limit passes (600 s short, 7200 s extended). Cancelling
// stops only the monitoring; the drive goes on with its test.
class SmartSelfTestWorker : public QObject {
    Q_OBJECT
public:
    explicit SmartSelfTestWorker(SharedCancelFlag cancel = {}) : m_cancel(std::move(cancel)) {}
    void setCancelFlag(SharedCancelFlag cancel) { m_cancel = std::move(cancel); }

Q_SIGNALS:
    void testProgress(int percent, QString message);
    void testFinished(SmartSelfTestResult result);

public Q_SLOTS:
    // Emits testFinished exactly once, as its last act.
    void startTest(const DiskInfo& disk, SmartSelfTestMode mode);

private:
    SharedCancelFlag m_cancel;
};
