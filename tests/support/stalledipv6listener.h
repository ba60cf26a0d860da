#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// A listener on [::1] that never accepts, its queue already full, as an address on a
// network with broken IPv6 behaves: a connection to it is neither made nor refused.
class StalledIpv6Listener {
public:
    StalledIpv6Listener() = default;
    StalledIpv6Listener(const StalledIpv6Listener&) = delete;
    StalledIpv6Listener& operator=(const StalledIpv6Listener&) = delete;
    ~StalledIpv6Listener()
    {
        for (int fd : fillers_)
            ::close(fd);
        if (listener_ >= 0)
            ::close(listener_);
    }

    // Listens on [::1]:port (0: any free port) and fills its queue; false when the
    // machine has no IPv6 loopback or the port is taken.
    bool listen(quint16 port = 0)
    {
        listener_ = ::socket(AF_INET6, SOCK_STREAM, 0);
        const int on = 1;
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::setsockopt(listener_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0
            || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener_, 0) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        port_ = ntohs(address.sin6_port);
        // Connections nobody accepts take the queue's places; later ones go unanswered.
        std::vector<pollfd> pending;
        for (int i = 0; i < 8; ++i) {
            const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                return false;
            fillers_.push_back(fd);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            pending.push_back({fd, POLLOUT, 0});
        }
        ::poll(pending.data(), pending.size(), 1000);   // the places taken by now
        return true;
    }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};
