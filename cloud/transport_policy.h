// Which service addresses the client may talk to: credentials and tokens never cross the
// network in the clear, so plain http is only for a loopback host unless configured otherwise.
#pragma once

#include <string>

namespace stallora::cloud {

// "" when the address is acceptable, else the reason it is refused.
std::string checkBaseAddress(const std::string& url, bool allowInsecureHttp);

// The host part of an http(s) URL ("" when there is none); IPv6 hosts keep their brackets.
std::string urlHost(const std::string& url);
bool isLoopbackHost(const std::string& host);

}  // namespace stallora::cloud
