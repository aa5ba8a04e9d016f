// Non-blocking connect with poll, so a silent host costs a bounded wait instead of the kernel's
// minutes-long connect time-out.
#include "platform/net/tcp_probe.h"

#include <cerrno>
#include <chrono>
#include <string>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace stallora::platform::net {

namespace {

// Connects one address; the deadline bounds the wait for the handshake.
bool connectWithin(const addrinfo& address, std::chrono::steady_clock::time_point deadline) {
    int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      address.ai_protocol);
    if (fd < 0) return false;
    // A non-blocking connect may succeed at once; EINPROGRESS means the handshake is still under
    // way, and other errors end this address.
    bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Part milliseconds are cut off, so the last fraction counts as time-out. A negative
            // value must not reach poll, which would then wait without limit.
            if (left.count() <= 0) break;
            int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
            // A signal cut the wait short; going round again recomputes the time left, so
            // interruptions don't extend the deadline.
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                // The socket also turns writable when the handshake fails, so only a zero SO_ERROR
                // means connected.
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
            break;
        }
    }
    ::close(fd);
    return connected;
}

}  // namespace

bool tcpProbe(const std::string& host, int port, int timeoutMs) {
    if (host.empty() || port < 1 || port > 65535 || timeoutMs <= 0) return false;
    // One deadline covers name lookup and all addresses: a lookup of 400 ms out of 1500 leaves
    // 1100 for every connect together.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;

    bool reached = false;
    for (addrinfo* a = found; a != nullptr && !reached; a = a->ai_next) {
        if (std::chrono::steady_clock::now() >= deadline) break;
        reached = connectWithin(*a, deadline);
    }
    ::freeaddrinfo(found);
    return reached;
}

}  // namespace stallora::platform::net
