// The service's own lines on standard output and standard error. Nobody may be reading them (a
// pipe left full, a stopped terminal): a write waits a bounded time for room, then gives up, so
// neither a request nor a stop ever hangs on them. Each line goes out in one write, never
// interleaved with another thread's.
#pragma once

#include <cstddef>
#include <string_view>

namespace stallora::server {

// Writes as much of `bytes` to `fd` as it can take, each piece waiting at most patienceMs for
// room; the count written.
std::size_t writeWithin(int fd, std::string_view bytes, int patienceMs);

// "stallora-cloud: " + text, as one line on standard error or standard output.
void errorLine(std::string_view text);
void outputLine(std::string_view text);

}  // namespace stallora::server
