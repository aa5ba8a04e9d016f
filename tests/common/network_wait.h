// Waiting for the network in a test: poll the HTTP clients that carry the test's requests and
// step the runtime's loop, a bounded number of rounds, until a condition holds. Game time moves
// only as the loop's frames of 0 ms.
#pragma once

#include <functional>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/runtime.h"

namespace stallora::testing {

inline bool pollClientsUntil(platform::Runtime& rt, const std::vector<platform::net::HttpClient*>& clients,
                             const std::function<bool()>& done) {
    for (int i = 0; i < 1500 && !done(); ++i) {
        for (platform::net::HttpClient* c : clients) {
            if (!c) continue;
            if (c->pending() > 0) c->waitForActivity(10);
            c->poll();
        }
        rt.step(0);
    }
    return done();
}

// Polls the game's shared HTTP client (and `more`) until `done` holds.
inline bool pollGameUntil(platform::Runtime& rt, const std::function<bool()>& done,
                          platform::net::HttpClient* more = nullptr) {
    return pollClientsUntil(rt, {&platform::net::sharedHttpClient(), more}, done);
}

// Whether the shared client has answers still to come.
inline bool gameNetworkIdle() { return platform::net::sharedHttpClient().pending() == 0; }

}  // namespace stallora::testing
