/*
 * Tells whether a host can be reached, from the replay's answer when it gives one and otherwise
 * from a real TCP probe, and reports the outcome to the listener either way.
 */
#include "platform/net/connectivity.h"

#include "platform/net/tcp_probe.h"

namespace stallora::platform::net {

namespace {
struct Hooks {
    std::function<void(bool)> heard;
    std::function<std::optional<bool>()> answer;
};
Hooks& hooks() {
    static Hooks h;
    return h;
}
}  // namespace

bool probeConnectivity(const std::string& host, int port) {
    std::optional<bool> given = hooks().answer ? hooks().answer() : std::nullopt;
    // A given `false` counts as an answer; an empty optional leads to the real probe.
    bool reachable = given ? *given : tcpProbe(host, port);
    if (hooks().heard) hooks().heard(reachable);
    return reachable;
}

void setProbeListener(std::function<void(bool reachable)> heard) { hooks().heard = std::move(heard); }

void setProbeAnswers(std::function<std::optional<bool>()> answer) { hooks().answer = std::move(answer); }

}  // namespace stallora::platform::net
