/*
 * Makes single socket calls on a raw descriptor and folds their results into one number or a
 * yes/no. Interrupted reads and writes are retried, and a call that would block is reported as a
 * result of its own.
 */
#include "platform/network/connectiondescriptor.h"

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace platform {

// The capacity must be above zero: a zero-length recv returns 0, which reads as kPeerClosed.
qsizetype receiveWaiting(qintptr descriptor, char* data, qsizetype capacity)
{
    for (;;) {
        const ssize_t got = ::recv(int(descriptor), data, size_t(capacity), MSG_DONTWAIT);
        if (got >= 0)
            return qsizetype(got);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingWaiting : kConnectionFailed;
    }
}

qsizetype sendWithoutWaiting(qintptr descriptor, QByteArrayView head, QByteArrayView body)
{
    // sendmsg only reads the buffers; the cast is there because iovec has no const pointer. The
    // returned count runs across both parts: with a head of 100 bytes and a result of 130, 30
    // bytes of the body have gone.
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
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    if (peer.ss_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(&peer);
        return (ntohl(ipv4->sin_addr.s_addr) >> 24) == 127;
    }
    if (peer.ss_family == AF_INET6) {
        const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&address))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&address) && address.s6_addr[12] == 127;
    }
    return false;
}

void closeDescriptor(qintptr descriptor)
{
    ::close(int(descriptor));
}

} // namespace platform
