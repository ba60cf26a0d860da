#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Reading and writing an accepted TCP connection through its descriptor, without a
// QTcpSocket: a request that has arrived whole by the time it is accepted is
// answered and closed with a handful of system calls. Nothing here waits.
namespace platform {

// What receiveWaiting found besides bytes.
constexpr qsizetype kPeerClosed = 0;
constexpr qsizetype kNothingWaiting = -1;
constexpr qsizetype kConnectionFailed = -2;

// Reads what has arrived, at most `capacity` bytes: the count, kPeerClosed,
// kNothingWaiting or kConnectionFailed.
qsizetype receiveWaiting(qintptr descriptor, char* data, qsizetype capacity);

// Hands head and body to the system in one write, as far as it takes them now: the
// bytes taken (0 when its buffer is full), or kConnectionFailed.
qsizetype sendWithoutWaiting(qintptr descriptor, QByteArrayView head, QByteArrayView body);

// The peer's address is a loopback one (127.0.0.0/8, ::1, or 127.0.0.0/8 mapped into
// IPv6); false when it cannot be told (the peer left).
bool peerIsLoopback(qintptr descriptor);

void closeDescriptor(qintptr descriptor);

} // namespace platform
