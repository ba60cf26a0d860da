#include "platform/jobs/jobclock.h"

#include <QElapsedTimer>
#include <QThread>

namespace platform {

namespace {

class SystemJobClock : public JobClock {
public:
    SystemJobClock() { m_timer.start(); }
    qint64 nowMs() override { return m_timer.elapsed(); }
    void sleepUs(qint64 microseconds) override
    {
        if (microseconds > 0)
            QThread::usleep(quint64(microseconds));
    }

private:
    QElapsedTimer m_timer; // monotonic; elapsed() only reads it, so one timer serves every thread
};

} // namespace

std::shared_ptr<JobClock> systemJobClock()
{
    static const std::shared_ptr<JobClock> clock = std::make_shared<SystemJobClock>();
    return clock;
}

} // namespace platform
