// Drives an HTTP client until a condition holds: wait for socket activity, poll, repeat, a
// bounded number of times (no fixed sleeps).
#pragma once

#include <functional>

#include "platform/net/curl_http_client.h"

namespace stallora::test {

inline bool pollUntil(platform::net::CurlHttpClient& http, const std::function<bool()>& done,
                      int maxRounds = 2000) {
    for (int i = 0; i < maxRounds && !done(); ++i) {
        http.wait(20);
        http.poll();
    }
    return done();
}

}  // namespace stallora::test
