/*
 * Decides whether a configured service address may be used. The address is split into scheme and
 * host, the form is checked first, and only then is plain http weighed against the configuration
 * and the loopback test. A refusal is returned as a readable reason.
 */
#include "cloud/transport_policy.h"

#include <algorithm>
#include <cctype>

namespace stallora::cloud {

namespace {

std::string lower(std::string s) {
    // tolower is undefined for negative char values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string urlHost(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    const auto start = scheme + 3;
    const auto end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return "";  // no user info in a service address
    // An IPv6 host contains colons itself, so it is cut at its bracket rather than at the first
    // colon: "[::1]:8787" gives "[::1]".
    if (startsWith(authority, "[")) {
        const auto close = authority.find(']');
        return close == std::string::npos ? "" : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool isLoopbackHost(const std::string& rawHost) {
    const std::string host = lower(rawHost);
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 written as four decimal numbers.
    int parts = 0;
    std::size_t pos = 0;
    // Including size() itself makes a trailing dot yield an empty last part, which is refused.
    while (pos <= host.size()) {
        const auto dot = std::min(host.find('.', pos), host.size());
        const std::string part = host.substr(pos, dot - pos);
        // The length and digit checks come before stoi, so it can neither throw nor overflow.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(part) > 255) {
            return false;
        }
        if (parts == 0 && part != "127") return false;
        ++parts;
        pos = dot + 1;
    }
    // Short forms such as "127.1" end with fewer than four parts and do not count as loopback.
    return parts == 4;
}

std::string checkBaseAddress(const std::string& url, bool allowInsecureHttp) {
    if (url.empty()) return "no cloud service address is configured";
    const std::string scheme = lower(url.substr(0, url.find("://")));
    const std::string host = urlHost(url);
    if (url.find("://") == std::string::npos || (scheme != "https" && scheme != "http") ||
        host.empty()) {
        return "the cloud service address \"" + url + "\" is not an http or https address";
    }
    if (scheme == "http" && !allowInsecureHttp && !isLoopbackHost(host)) {
        return "plain http to \"" + host +
               "\" refused: use https, or set cloud.allowInsecureHttp to allow it";
    }
    return "";
}

}  // namespace stallora::cloud
