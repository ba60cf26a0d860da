#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testsupport {

// Sets the process time zone (TZ) while it lives, then restores the previous one,
// so local-time conversions can be checked against a zone with daylight saving.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_saved);
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_saved;
};

} // namespace testsupport
