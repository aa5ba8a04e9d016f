// The real HTTP client: libcurl's multi interface, driven by poll() from the main loop, so no
// thread of its own. Like a phone's, it bounds every request in time and in size.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace stallora::platform::net {

struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;            // the whole request, connect included
    std::size_t maxBodyBytes = 8u << 20;     // a longer answer is a network failure
    int maxRedirects = 5;                    // followed only within the same scheme, host and port
};

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;  // drops unfinished requests without running their completions
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(HttpRequest request, HttpCompletion completion) override;
    void poll() override;
    void waitForActivity(int maxMs) override;
    std::size_t pending() const override;
    std::optional<long> totalTimeoutMs() const override { return limits_.totalTimeoutMs; }

    // Waits at most `timeoutMs` for socket activity (for a headless loop or a test that has
    // nothing else to do); returns at once when nothing is pending.
    void wait(int timeoutMs);

    const HttpLimits& limits() const { return limits_; }

private:
    struct Transfer;
    void start(std::unique_ptr<Transfer> transfer);

    HttpLimits limits_;
    void* multi_;  // CURLM*
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* easy handle
};

}  // namespace stallora::platform::net
