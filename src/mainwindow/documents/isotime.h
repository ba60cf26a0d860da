#pragma once

#include <QDateTime>
#include <QString>

// A local date-time as the status documents write it: "yyyy-MM-ddThh:mm:ss", no
// fraction and no zone suffix.
inline QString isoLocalTime(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}
