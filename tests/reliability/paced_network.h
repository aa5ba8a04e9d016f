// The network a screen meets when the service fails: the real HTTP client, bounded as a phone
// bounds it but within half a second, seen through a list of the requests it has sent (so a test
// can leave a screen while a given request is in flight), and the loop paced as the headless
// driver paces it while answers are on their way: wait on the network for at most a frame, then
// one frame. The virtual clock therefore moves only as fast as the waits, and a bound on it is a
// bound on how long the player looks at a screen that does not answer.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/net/curl_http_client.h"
#include "platform/net/http_client.h"
#include "platform/runtime.h"

namespace stallora::reliability {

// The client gives up on a request after this long (connecting within 300 ms).
inline constexpr long kClientTimeoutMs = 500;
inline constexpr platform::Millis kFrameMs = 16;
// How long a chain of `requests` may keep a screen waiting on the virtual clock: each request
// ends within the client's time-out, plus a second for the frames that pass as answers come.
constexpr platform::Millis chainBound(int requests) { return requests * kClientTimeoutMs + 1000; }

class WatchedHttp : public platform::net::HttpClient {
public:
    WatchedHttp() : real_(platform::net::HttpLimits{300, kClientTimeoutMs, 64 * 1024, 0}) {}

    void send(platform::net::HttpRequest request, platform::net::HttpCompletion completion) override {
        sent_.push_back(request.url);
        real_.send(std::move(request), std::move(completion));
    }
    void poll() override {
        deliverRefusals();
        real_.poll();
    }
    void waitForActivity(int maxMs) override { real_.waitForActivity(maxMs); }
    std::size_t pending() const override { return real_.pending() + refusalsPending(); }
    std::optional<long> totalTimeoutMs() const override { return real_.totalTimeoutMs(); }

    // Whether a request whose address holds `part` has been sent since the last forget().
    bool sent(const std::string& part) const {
        return std::any_of(sent_.begin(), sent_.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; });
    }
    void forget() { sent_.clear(); }

private:
    platform::net::CurlHttpClient real_;
    std::vector<std::string> sent_;
};

// Runs frames until `done` holds (checked before every frame, right after the answers were
// delivered) or `boundMs` of virtual time have passed; whether it holds.
inline bool settle(platform::Runtime& rt, std::initializer_list<platform::net::HttpClient*> clients,
                   const std::function<bool()>& done, platform::Millis boundMs) {
    const platform::Millis until = rt.clock.now() + boundMs;
    while (!done()) {
        if (rt.clock.now() >= until) return false;
        for (platform::net::HttpClient* c : clients)
            if (c->pending() > 0) c->waitForActivity(int(kFrameMs));
        for (platform::net::HttpClient* c : clients) c->poll();
        if (done()) break;
        rt.step(kFrameMs);
    }
    return true;
}

}  // namespace stallora::reliability
