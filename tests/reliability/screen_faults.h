// What the fault tests of the screens share. The network a screen meets when the service fails:
// the real HTTP client, bounded as a phone bounds it but within half a second, seen through a
// list of the requests it has sent (so a test can leave a screen while a given request is in
// flight), and the loop paced as the headless driver paces it while answers are on their way:
// wait on the network for at most a frame, then one frame. The virtual clock therefore moves only
// as fast as the waits, and a bound on it is a bound on how long the player looks at a screen
// that does not answer. Then the table of cases (each fault at each step of a chain, the player
// staying or leaving) and what a later screen saves, which must survive every answer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "fault_server.h"
#include "game/records.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/http_client.h"
#include "platform/runtime.h"

namespace stallora::level::testing {
// The stand-in's answers to the account and profile calls (cloud_faults_test.cpp): a profile
// ahead of the phone (9000 total, 700 credits, noodles owned), "u9" for a registration.
std::string serviceAnswer(const std::string& target);
}  // namespace stallora::level::testing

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

// One request of a screen's chain: its name, and a part of its address.
struct Step {
    std::string name;
    std::string part;
};
inline const Step kNoFault{"none", "no request has this"};

// The fault at one step; and the player staying, or leaving the screen as soon as the request of
// `leaveAt` has been sent (before its answer can arrive).
struct Case {
    Step fault;
    Fault kind = Fault::Stopped;
    std::optional<Step> leaveAt;

    bool at(const char* step) const { return fault.name == step; }
    bool stopped() const { return kind == Fault::Stopped; }
    std::string what() const {
        std::string w = fault.name == kNoFault.name ? "no fault" : fault.name + ", " + faultName(kind);
        return w + (leaveAt ? "; leaving during the " + leaveAt->name : "; staying");
    }
};

// Every fault at every step, the player staying or leaving during any request up to the failing
// one; and the chain once without a fault, both ways.
inline std::vector<Case> casesOf(const std::vector<Step>& chain) {
    std::vector<Case> cases = {{kNoFault, Fault::Stopped, std::nullopt}, {kNoFault, Fault::Stopped, chain.front()}};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        for (Fault kind : kAllFaults) {
            cases.push_back({chain[i], kind, std::nullopt});
            for (std::size_t j = 0; j <= i; ++j) cases.push_back({chain[i], kind, chain[j]});
        }
    }
    return cases;
}

// The player leaves the screen (`leave`) as soon as the request of `step` has been sent; the
// screen they went to saves a new entry of the ten best and a purchase; then every answer still
// on its way arrives, and two seconds pass.
inline void leaveDuring(platform::Runtime& rt, WatchedHttp& http, const Step& step, int requests,
                        const std::function<void()>& leave) {
    ASSERT_TRUE(settle(rt, {&http}, [&] { return http.sent(step.part); }, chainBound(requests))) << step.name << " never sent";
    leave();
    ASSERT_TRUE(game::updateRecord(game::kSettingsFile, [](game::Record& s) { s["scores"][0] = 4321; }));
    ASSERT_TRUE(game::updateRecord(game::kStoreFile, [](game::Record& s) { s["wok2"] = true; }));
    ASSERT_TRUE(settle(rt, {&http}, [&] { return http.pending() == 0; }, chainBound(requests)));
    rt.advance(2000);
}

// Both files are whole, and hold the later screen's saves when there was one (else the ten best
// the phone started with, 700 first).
inline void expectWholeKeeping(bool laterScreen) {
    auto settings = game::loadTable(game::kSettingsFile);
    auto store = game::loadTable(game::kStoreFile);
    ASSERT_TRUE(settings && store) << "both files are whole JSON objects";
    EXPECT_EQ((*settings)["scores"][0], laterScreen ? 4321 : 700) << "a later screen's save is never undone";
    EXPECT_EQ((*store)["wok2"], laterScreen) << "nor its purchase";
}

}  // namespace stallora::reliability
