#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The time server's port and the longest wait for its answer. Tests point the
// client at a loopback peer and shorten the wait through the override; the
// program always uses the defaults.
struct SntpClientTiming {
    quint16 port = 123;
    int waitMs = 5000;
};

// Test-only: replaces the timing for its lifetime (one at a time).
class SntpClientTimingOverride {
public:
    explicit SntpClientTimingOverride(SntpClientTiming timing);
    ~SntpClientTimingOverride();
    SntpClientTimingOverride(const SntpClientTimingOverride&) = delete;
    SntpClientTimingOverride& operator=(const SntpClientTimingOverride&) = delete;

private:
    SntpClientTiming previous_;
};

// The server used when the setting is blank.
QString defaultNtpServer();

// A 48-byte SNTP client request (version 3, mode 3) carrying the given transmit timestamp.
QByteArray buildSntpRequest(quint64 transmitTimestamp);

// How a datagram from the server reads as the answer to a request.
enum class SntpReplyCheck {
    Valid,       // *time holds the server's transmit time (UTC, whole seconds)
    Invalid,     // too short, not a server reply, unsynchronised, Kiss-o'-Death or no time
    OtherRequest // a server reply whose originate time is not the request's: not ours
};

// Checks a reply to the request that carried sentTransmit: at least 48 bytes, mode 4,
// stratum 1 to 15, leap indicator not 3, originate equal to sentTransmit, transmit
// time not zero. The transmit seconds are read with the era rule of RFC 4330 (the
// top bit clear means the era starting 2036-02-07).
SntpReplyCheck checkSntpReply(const QByteArray& reply, quint64 sentTransmit, QDateTime* time);

// Sets the system clock from the time server (a host name or an address literal)
// with one SNTP exchange on UDP port 123, waiting at most 5000 ms for the answer.
// On failure false and the reason in *errorText; on success *errorText is untouched.
bool syncSystemClockFromNtp(const QString& server, QString* errorText = nullptr);
