/*
 * Sends prefixed lines to a descriptor without hanging on its reader: a line is built whole, then
 * written under one lock in pieces, each preceded by a poll with a time limit.
 */
#include "server/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <string>

namespace stallora::server {

namespace {
constexpr int kLinePatienceMs = 1'000;

void consoleLine(int fd, std::string_view text) {
    static std::mutex mutex;
    std::string line = "stallora-cloud: ";
    line += text;
    line += '\n';
    // One lock serves both streams. A line longer than PIPE_BUF takes several writes, and holding
    // the lock across them keeps other threads' lines out.
    std::lock_guard lock(mutex);
    writeWithin(fd, line, kLinePatienceMs);
}
}  // namespace

std::size_t writeWithin(int fd, std::string_view bytes, int patienceMs) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        pollfd ready{fd, POLLOUT, 0};
        int polled = ::poll(&ready, 1, patienceMs);
        if (polled < 0 && errno == EINTR) continue;
        // Zero means the patience ran out with no room; the caller sees it only as a count below
        // bytes.size().
        if (polled <= 0 || (ready.revents & (POLLERR | POLLHUP | POLLNVAL))) break;
        // A pipe that polls writable has room for PIPE_BUF bytes: a piece no larger never blocks.
        std::size_t piece = std::min<std::size_t>(bytes.size() - written, PIPE_BUF);
        ssize_t n = ::write(fd, bytes.data() + written, piece);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return written;
}

void errorLine(std::string_view text) { consoleLine(STDERR_FILENO, text); }
void outputLine(std::string_view text) { consoleLine(STDOUT_FILENO, text); }

}  // namespace stallora::server
