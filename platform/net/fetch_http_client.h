// The browser build's HTTP client: the browser's fetch, through Emscripten's fetch API. Answers
// arrive from the browser's event loop and wait in a queue until poll() hands them to the game,
// so the game sees the same asynchronous shape as with the libcurl client.
#pragma once

#include <deque>
#include <map>
#include <memory>

#include "platform/net/http_client.h"

namespace stallora::platform::net {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;  // drops unfinished requests without running their completions
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void send(HttpRequest request, HttpCompletion completion) override;
    void poll() override;
    std::size_t pending() const override { return transfers_.size() + finished_.size() + refusalsPending(); }
    std::optional<long> totalTimeoutMs() const override { return kTotalTimeoutMs; }

    static constexpr long kTotalTimeoutMs = 30'000;  // like the desktop client's bound on a whole request

    struct Transfer;
    // Called from the browser's callbacks; public for them only.
    void finish(Transfer* transfer, HttpResult result);

private:
    std::map<Transfer*, std::unique_ptr<Transfer>> transfers_;
    std::deque<std::pair<HttpCompletion, HttpResult>> finished_;
};

}  // namespace stallora::platform::net
