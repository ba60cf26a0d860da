#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>

namespace platform {

// Time as the disk jobs see it: a monotonic millisecond clock and a sleep.
// Engines time their reads and the self-test monitor waits between polls
// through it, so simulated drives and tests can run on time that passes only
// when something sleeps.
class JobClock {
public:
    virtual ~JobClock() = default;
    virtual qint64 nowMs() = 0;
    virtual void sleepUs(qint64 microseconds) = 0;
    void sleepMs(qint64 milliseconds) { sleepUs(milliseconds * 1000); }
};

// The machine's monotonic clock; sleeping blocks the calling thread.
std::shared_ptr<JobClock> systemJobClock();

// Time that moves only when someone sleeps: a sleep returns at once and
// advances the clock by its length. Safe to share between threads.
class ManualJobClock : public JobClock {
public:
    qint64 nowMs() override { return m_microseconds.load() / 1000; }
    void sleepUs(qint64 microseconds) override { m_microseconds += qMax<qint64>(0, microseconds); }
    qint64 sleptUs() const { return m_microseconds.load(); }

private:
    std::atomic<qint64> m_microseconds{0};
};

} // namespace platform
