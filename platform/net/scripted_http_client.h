// An HttpClient for tests of screens: it sends nothing, keeps every request, and lets the test
// answer them (in any order) or fail them; the completions still arrive from poll().
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace stallora::platform::net {

class ScriptedHttpClient : public HttpClient {
public:
    void send(HttpRequest request, HttpCompletion completion) override;
    void poll() override;
    std::size_t pending() const override { return waiting_.size() + ready_.size() + refusalsPending(); }

    // Every request ever sent, oldest first.
    const std::vector<HttpRequest>& sent() const { return sent_; }
    // Requests not yet answered, oldest first.
    std::vector<HttpRequest> waiting() const;
    // Answers the oldest waiting request whose URL contains `urlPart` ("" for the oldest of
    // all); the completion runs at the next poll(). False when no such request waits.
    bool answer(const std::string& urlPart, std::string body, long status = 200);
    bool fail(const std::string& urlPart, std::string error);

private:
    struct Waiting {
        HttpRequest request;
        HttpCompletion completion;
    };
    bool finish(const std::string& urlPart, HttpResult result);

    std::vector<HttpRequest> sent_;
    std::deque<Waiting> waiting_;
    std::deque<std::pair<HttpResult, HttpCompletion>> ready_;
};

}  // namespace stallora::platform::net
