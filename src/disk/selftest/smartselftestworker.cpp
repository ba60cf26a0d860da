/*
 * Runs one self-test job from the start command to the final signal and blocks its thread in
 * between. After a successful start it polls SmartSelfTest::queryStatus, sleeping through the
 * backend's job clock between reads. The shared cancel flag is looked at once a round, before the
 * read, so a cancel made during a sleep takes effect when that sleep ends. Every path fills one
 * result and ends by emitting it.
 */
#include "disk/selftest/smartselftestworker.h"

#include "platform/backend.h"
#include "platform/jobs/jobclock.h"

#include <QCoreApplication>

namespace {
constexpr int PollSeconds = 3;
constexpr int ShortLimitSeconds = 600;
constexpr int ExtendedLimitSeconds = 7200;
} // namespace

void SmartSelfTestWorker::startTest(const DiskInfo& disk, SmartSelfTestMode mode)
{
    SmartSelfTestResult result;
    result.mode = mode;
    QString error;
    // A refused start leaves started false and the status at its defaults, so only the message
    // tells what happened.
    if (!SmartSelfTest::startTest(disk, mode, &error)) {
        result.message = error;
        Q_EMIT testFinished(result);
        return;
    }
    result.started = true;
    Q_EMIT testProgress(0, SmartSelfTest::jobName(mode) + QStringLiteral(" started..."));

    // An abort has nothing to follow, so one status read supplies the final message.
    if (mode == SmartSelfTestAbort) {
        result.status = SmartSelfTest::queryStatus(disk);
        result.message = result.status.text;
        Q_EMIT testProgress(100, result.message);
        Q_EMIT testFinished(result);
        return;
    }

    // Only the waits count towards the limit, so a short test is followed for
    // at most 200 polls and an extended one for at most 2400.
    const int limit = mode == SmartSelfTestExtended ? ExtendedLimitSeconds : ShortLimitSeconds;
    platform::JobClock& clock = platform::currentBackend().jobClock();
    for (int elapsed = 0;;) {
        if (isCancelled(m_cancel.get())) {
            result.cancelled = true;
            result.message = QCoreApplication::translate("SmartSelfTestWorker", "Self-test monitoring cancelled.");
            break;
        }
        result.status = SmartSelfTest::queryStatus(disk);
        Q_EMIT testProgress(result.status.percentComplete, result.status.text);
        // A failed read also has completed false, so a passing read error doesn't end the job;
        // polling goes on until the limit.
        if (result.status.completed) {
            result.message = result.status.text;
            Q_EMIT testProgress(100, result.message);
            break;
        }
        clock.sleepMs(PollSeconds * 1000);
        elapsed += PollSeconds;
        if (elapsed >= limit) {
            result.message = QCoreApplication::translate(
                "SmartSelfTestWorker", "Self-test monitoring timed out. The drive may still be running the test.");
            break;
        }
    }
    Q_EMIT testFinished(result);
}
