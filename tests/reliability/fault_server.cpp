/*
 * Runs a small HTTP server on the loopback address with one thread per connection. The constructor
 * opens the listener and starts an acceptor thread; each connection thread reads one request,
 * records its target, takes the armed fault if the target matches, then answers or misbehaves and
 * closes. One mutex guards the armed fault, the target list and the stop flag, which the test's
 * thread shares with these threads. The destructor raises the flag, wakes the waiters and joins
 * the acceptor before the connections.
 */
#include "fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace stallora::reliability {

const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::Stopped: return "stopped";
        case Fault::Slow: return "slow beyond the time-out";
        case Fault::Garbage: return "answering garbage";
        case Fault::NotHttp: return "answering bytes that are not HTTP";
        case Fault::CutMidAnswer: return "closing mid-answer";
    }
    return "?";
}

struct FaultServer::Impl {
    Answers answers;
    int listener = -1;
    int port = 0;
    std::thread acceptor;
    // Only the acceptor appends here, so once it is joined the destructor can walk the list
    // without the lock.
    std::vector<std::thread> connections;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;  // the test is over: every held connection lets go
    std::string faultPart;
    std::optional<Fault> fault;
    std::vector<std::string> targets;

    static void sendAll(int fd, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // A client that has given up closes its end; without MSG_NOSIGNAL the write could
            // raise SIGPIPE and kill the test process. A short send goes round the loop again from
            // `sent`.
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    // The request's target, once its head and body have come; nothing when the peer went away.
    static std::optional<std::string> readRequest(int fd) {
        std::string data;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        std::size_t length = 0;
        for (;;) {
            if (headEnd == std::string::npos) {
                headEnd = data.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    auto at = data.find("Content-Length:");
                    if (at == std::string::npos) at = data.find("content-length:");
                    // The name and its colon take 15 characters, and stoul skips the space after
                    // them. A match past the head's end belongs to the body and is ignored,
                    // leaving the length 0.
                    if (at != std::string::npos && at < headEnd) length = std::stoul(data.substr(at + 15));
                }
            }
            // With the blank line found at 100 and a length of 20, the request is complete at 124
            // bytes.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return std::nullopt;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        auto first = data.find(' ');
        auto second = data.find(' ', first + 1);
        return data.substr(first + 1, second - first - 1);
    }

    static std::string response(const std::string& body, std::size_t declaredLength) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(declaredLength) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    void stopListening() {
        // Shutting down wakes the blocked accept, while the descriptor stays open until the
        // acceptor is joined, so its number cannot be reused under that thread.
        if (listener >= 0) ::shutdown(listener, SHUT_RDWR);
    }

    void serve(int fd) {
        auto target = readRequest(fd);
        if (!target) {
            ::close(fd);
            return;
        }
        std::optional<Fault> hit;
        {
            std::lock_guard<std::mutex> lock(mutex);
            targets.push_back(*target);
            if (fault && target->find(faultPart) != std::string::npos) {
                hit = fault;
                // Disarmed under the same lock that matched it, so two simultaneous requests
                // cannot both meet the fault.
                fault.reset();
            }
        }
        // Called outside the lock, so `answers` can run on several threads at once.
        const std::string body = answers(*target);
        if (!hit) {
            sendAll(fd, response(body, body.size()));
        } else {
            switch (*hit) {
                case Fault::Stopped:
                    // Gone with the request in flight: nothing more is accepted either.
                    stopListening();
                    break;
                case Fault::Slow: {
                    std::unique_lock<std::mutex> lock(mutex);
                    // Waiting releases the mutex, so other requests are still served while this
                    // connection stays open and silent.
                    stopping.wait(lock, [this] { return stopped; });
                    break;
                }
                case Fault::Garbage:
                    // The explicit length keeps the bytes after the embedded zero.
                    sendAll(fd, response(std::string("\x89PNG\r\n\x1a\n\0\xff{[\"", 14), 14));
                    break;
                case Fault::NotHttp: sendAll(fd, "SSH-2.0-OpenSSH_9.2\r\n"); break;
                case Fault::CutMidAnswer: {
                    // The padding leaves something to cut even from an empty body: 40 bytes become
                    // 240, of which 120 are sent while 240 are declared.
                    const std::string whole = body + std::string(200, ' ');
                    sendAll(fd, response(whole.substr(0, whole.size() / 2), whole.size()));
                    break;
                }
            }
        }
        ::close(fd);
    }

    void acceptLoop() {
        for (;;) {
            int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) return;  // shut down: stopped by a fault, or the test is over
            std::lock_guard<std::mutex> lock(mutex);
            if (stopped) {
                ::close(fd);
                return;
            }
            connections.emplace_back([this, fd] { serve(fd); });
        }
    }
};

FaultServer::FaultServer(Answers answers) : impl_(std::make_unique<Impl>()) {
    impl_->answers = std::move(answers);
    impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays zero, so the system picks a free one, read back below with getsockname.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(impl_->listener, 16);
    socklen_t size = sizeof address;
    ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &size);
    impl_->port = ntohs(address.sin_port);
    impl_->acceptor = std::thread([this] { impl_->acceptLoop(); });
}

FaultServer::~FaultServer() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->stopListening();
    // Joined without holding the mutex, which the acceptor and the connection threads need to
    // finish.
    impl_->acceptor.join();
    for (auto& t : impl_->connections) t.join();
    ::close(impl_->listener);
}

void FaultServer::inject(std::string targetPart, Fault fault) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Only one fault is armed at a time: a second call replaces one not yet met.
    impl_->faultPart = std::move(targetPart);
    impl_->fault = fault;
}

int FaultServer::port() const { return impl_->port; }

std::vector<std::string> FaultServer::targets() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->targets;
}

}  // namespace stallora::reliability
