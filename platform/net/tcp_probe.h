// A short TCP connect that tells whether a host can be reached: the phone's connectivity probe.
#pragma once

#include <string>

namespace stallora::platform::net {

inline constexpr int kDefaultProbeTimeoutMs = 1500;

// True when a TCP connection to host:port is made within timeoutMs (the connection is closed at
// once). Blocks at most about timeoutMs for the connect itself; resolving a host name that is not
// a numeric address uses the system resolver and its own time limits.
bool tcpProbe(const std::string& host, int port, int timeoutMs = kDefaultProbeTimeoutMs);

}  // namespace stallora::platform::net
