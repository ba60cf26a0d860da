/*
 * Wraps the system calls for a raw socket descriptor so that reading and sending never wait.
 * Results come back as a byte count or a named constant, and errno is read right after the failing
 * call.
 */
#include "services/webstatus/connectiondescriptor.h"

#include <QHostAddress>

#include <cerrno>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace webstatus {

qsizetype receiveWaiting(qintptr descriptor, char* data, qsizetype capacity)
{
    for (;;) {
        const ssize_t got = ::recv(int(descriptor), data, size_t(capacity), MSG_DONTWAIT);
        // Zero passes through as a result of its own: for a non-zero capacity it means the peer
        // has finished sending.
        if (got >= 0)
            return qsizetype(got);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingWaiting : kConnectionFailed;
    }
}

// May take only part of the data; the caller must keep the rest and send it later. A return of 0
// means the socket buffer is full.
qsizetype sendWithoutWaiting(qintptr descriptor, QByteArrayView head, QByteArrayView body)
{
    iovec parts[2] = {{const_cast<char*>(head.data()), size_t(head.size())},
                      {const_cast<char*>(body.data()), size_t(body.size())}};
    msghdr message = {};
    message.msg_iov = parts;
    message.msg_iovlen = body.isEmpty() ? 1 : 2;
    for (;;) {
        // No SIGPIPE when the peer has gone: the error is enough.
        const ssize_t sent = ::sendmsg(int(descriptor), &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0)
            return qsizetype(sent);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : kConnectionFailed;
    }
}

bool peerIsLoopback(qintptr descriptor)
{
    sockaddr_storage peer = {};
    socklen_t length = sizeof(peer);
    // A peer whose address cannot be read is treated as not local.
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    return QHostAddress(reinterpret_cast<const sockaddr*>(&peer)).isLoopback();
}

void closeDescriptor(qintptr descriptor)
{
    ::close(int(descriptor));
}

} // namespace webstatus
