/*
 * Splits a UTC time into seconds and nanoseconds for the kernel's real-time clock: 1500 ms becomes
 * 1 s and 500,000,000 ns.
 */
#include "platform/system/systemclock.h"

#include <cerrno>
#include <ctime>

namespace platform {

bool LinuxSystemClock::setUtc(const QDateTime& utc, int* errorCode)
{
    const qint64 ms = utc.toMSecsSinceEpoch();
    timespec time{};
    time.tv_sec = time_t(ms / 1000);
    time.tv_nsec = long(ms % 1000) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &time) == 0)
        return true;
    if (errorCode)
        *errorCode = errno;
    return false;
}

} // namespace platform
