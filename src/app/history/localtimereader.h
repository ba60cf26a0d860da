#pragma once

#include <QDateTime>
#include <QByteArrayView>
#include <QTimeZone>

#include <limits>

// Turns the stored UTC time text of the history tables into local time, for one
// read: Qt's own local-time conversion goes through the C library, which checks
// /etc/localtime again for every value (a system call per row). Here the system
// time zone is looked up once, and its offset once per daylight-saving period the
// rows fall into. Each time comes back as the local wall-clock time with the UTC
// offset in force at that instant (Qt::OffsetFromUTC): the same instant and the
// same text as a Qt::LocalTime value, except that Qt::ISODate text shows the offset.
class LocalTimeReader {
public:
    LocalTimeReader();
    // The stored text (UTF-8); an invalid date-time for text that is no ISO 8601 time.
    QDateTime operator()(QByteArrayView stored) const;

private:
    int offsetAt(qint64 utcMsecs) const;

    QTimeZone m_zone;
    // The offset and the span of UTC milliseconds [from, to) in which it holds.
    mutable int m_offsetSeconds = 0;
    mutable qint64 m_from = 1;
    mutable qint64 m_to = 0;
};
