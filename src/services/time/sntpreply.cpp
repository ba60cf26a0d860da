// The reply's reading, apart from the exchange (sntpclient.cpp).
#include "services/time/sntpclient.h"

#include <QtEndian>

namespace {

// Seconds from 1900-01-01 (the NTP epoch) to 1970-01-01.
constexpr qint64 ntpToUnixSeconds = 2208988800LL;
// RFC 4330: a timestamp with the top bit clear lies in the era from 2036-02-07 06:28:16 UTC.
constexpr qint64 nextEraSeconds = 4294967296LL;

} // namespace

SntpReplyCheck checkSntpReply(const QByteArray& reply, quint64 sentTransmit, QDateTime* time)
{
    if (reply.size() < 48)
        return SntpReplyCheck::Invalid;
    const auto* bytes = reinterpret_cast<const uchar*>(reply.constData());
    if (qFromBigEndian<quint64>(bytes + 24) != sentTransmit)
        return SntpReplyCheck::OtherRequest;
    const int leap = bytes[0] >> 6;
    const int mode = bytes[0] & 0x07;
    const int stratum = bytes[1];
    const quint32 seconds = qFromBigEndian<quint32>(bytes + 40);
    const quint64 transmit = qFromBigEndian<quint64>(bytes + 40);
    if (mode != 4 || stratum < 1 || stratum > 15 || leap == 3 || transmit == 0)
        return SntpReplyCheck::Invalid;
    const qint64 sinceNtpEpoch = (seconds & 0x80000000u) ? qint64(seconds) : qint64(seconds) + nextEraSeconds;
    if (time)
        *time = QDateTime::fromSecsSinceEpoch(sinceNtpEpoch - ntpToUnixSeconds, Qt::UTC);
    return SntpReplyCheck::Valid;
}
