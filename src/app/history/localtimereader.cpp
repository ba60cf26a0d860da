#include "app/history/localtimereader.h"

#include <optional>

namespace {

constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr qint64 kMsecsPerDay = 86400000;

// Milliseconds since the epoch of "yyyy-MM-ddTHH:mm:ss.zzzZ", the one form the
// writers store; anything else is left to Qt's general ISO 8601 parser.
std::optional<qint64> canonicalUtcMsecs(QByteArrayView text)
{
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    bool digits = true;
    const auto number = [&](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const char c = text[i];
            digits = digits && c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2), msec = number(20, 3);
    if (!digits || !date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return (date.toJulianDay() - kUnixEpochJulianDay) * kMsecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL
           + msec;
}

} // namespace

LocalTimeReader::LocalTimeReader() : m_zone(QTimeZone::systemTimeZone()) {}

int LocalTimeReader::offsetAt(qint64 utcMsecs) const
{
    if (utcMsecs >= m_from && utcMsecs < m_to)
        return m_offsetSeconds;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMsecs, Qt::UTC);
    m_offsetSeconds = m_zone.offsetFromUtc(at);
    m_from = m_to = utcMsecs;
    if (!m_zone.hasTransitions())
        return m_offsetSeconds;   // the span stays empty: every value asks the zone
    // Transitions strictly before and after this instant bound the span; when the
    // instant is itself a transition, the one before brought another offset.
    const QTimeZone::OffsetData before = m_zone.previousTransition(at);
    if (!before.atUtc.isValid())
        m_from = std::numeric_limits<qint64>::min();
    else if (before.offsetFromUtc == m_offsetSeconds)
        m_from = before.atUtc.toMSecsSinceEpoch();
    const QTimeZone::OffsetData after = m_zone.nextTransition(at);
    m_to = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    return m_offsetSeconds;
}

QDateTime LocalTimeReader::operator()(QByteArrayView stored) const
{
    const std::optional<qint64> canonical = canonicalUtcMsecs(stored);
    const QDateTime parsed =
        canonical ? QDateTime() : QDateTime::fromString(QString::fromUtf8(stored.data(), stored.size()), Qt::ISODateWithMs);
    if (!canonical && !parsed.isValid())
        return {};
    const qint64 msecs = canonical ? *canonical : parsed.toMSecsSinceEpoch();
    if (!m_zone.isValid())
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toLocalTime();
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offsetAt(msecs));
}
