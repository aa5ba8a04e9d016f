// A plain TCP client of the service for what an HTTP library would hide: a small receive buffer,
// reading slowly or not at all, and the raw bytes of an answer (a HEAD's, a 304's).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace stallora::server::testing {

// A TCP client with a small receive buffer, so a client that reads slowly, or not at all, is
// felt by the service at once rather than after the kernel has taken megabytes for it.
class Downloader {
public:
    explicit Downloader(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        int small = 32 * 1024;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        timeval wait{10, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Downloader() { close(fd_); }
    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    std::string readSome() {
        char buffer[4096];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    // Reads until the service closes; `pause` between reads of at most `each` bytes.
    std::string readToEnd(std::size_t each = 1 << 20, std::chrono::milliseconds pause = {}) {
        std::string all;
        std::string buffer(each, '\0');
        for (;;) {
            ssize_t n = recv(fd_, buffer.data(), buffer.size(), 0);
            if (n <= 0) return all;
            all.append(buffer.data(), static_cast<std::size_t>(n));
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
    }

private:
    int fd_;
    bool connected_ = false;
};

}  // namespace stallora::server::testing
