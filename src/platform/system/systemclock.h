#pragma once

#include <QDateTime>
#include <QList>

namespace platform {

// Sets the system clock (the time-server sync at start-up).
class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Sets the clock to the given UTC time; on failure false and the OS error number.
    virtual bool setUtc(const QDateTime& utc, int* errorCode) = 0;
};

// clock_settime(CLOCK_REALTIME); needs the right to set the time (CAP_SYS_TIME).
class LinuxSystemClock : public SystemClock {
public:
    bool setUtc(const QDateTime& utc, int* errorCode) override;
};

// Remembers the times it was asked to set instead of setting them: the simulated
// platform and tests.
class RecordingSystemClock : public SystemClock {
public:
    bool setUtc(const QDateTime& utc, int* errorCode) override
    {
        requests << utc;
        if (!accept && errorCode)
            *errorCode = refusalError;
        return accept;
    }

    QList<QDateTime> requests;
    bool accept = true;
    int refusalError = 1; // EPERM
};

} // namespace platform
