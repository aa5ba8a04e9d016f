// The connectivity probe as the game asks it: a short TCP connect (tcpProbe). A recording of the
// session hears each outcome; its replay answers from the recording instead of probing, so the
// screens take the same roads whatever the network does this time.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace stallora::platform::net {

bool probeConnectivity(const std::string& host, int port);

// A recording hears each outcome (empty: nobody).
void setProbeListener(std::function<void(bool reachable)> heard);
// A replay gives the outcomes (nothing: probe for real); empty: every probe is made.
void setProbeAnswers(std::function<std::optional<bool>()> answer);

}  // namespace stallora::platform::net
