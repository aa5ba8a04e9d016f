// Waiting for the network in a test: poll the HTTP clients that carry the test's requests and
// step the runtime's loop, a bounded number of rounds, until a condition holds. Game time moves
// only as the loop's frames of 0 ms.
#pragma once

#include <functional>
#include <vector>

#include "platform/net/curl_http_client.h"
#include "platform/net/http_client.h"
#include "platform/runtime.h"

namespace stallora::testing {

inline bool pollClientsUntil(platform::Runtime& rt, const std::vector<platform::net::CurlHttpClient*>& clients,
                             const std::function<bool()>& done) {
    for (int i = 0; i < 1500 && !done(); ++i) {
        for (platform::net::CurlHttpClient* c : clients) {
            if (!c) continue;
            if (c->pending() > 0) c->wait(10);
            c->poll();
        }
        rt.step(0);
    }
    return done();
}

// The game's shared HTTP client, when it is the real one.
inline platform::net::CurlHttpClient* sharedCurlClient() {
    return dynamic_cast<platform::net::CurlHttpClient*>(&platform::net::sharedHttpClient());
}

// Polls the game's shared HTTP client (and `more`) until `done` holds.
inline bool pollGameUntil(platform::Runtime& rt, const std::function<bool()>& done,
                          platform::net::CurlHttpClient* more = nullptr) {
    return pollClientsUntil(rt, {sharedCurlClient(), more}, done);
}

// Whether the shared client has answers still to come.
inline bool gameNetworkIdle() {
    auto* shared = sharedCurlClient();
    return !shared || shared->pending() == 0;
}

}  // namespace stallora::testing
