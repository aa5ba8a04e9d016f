/*
 * Sorts a script's answer and probe lines into two lists and hooks them into the network layer:
 * the paced client takes the answers with their times, while probes are served from here one by
 * one. The hooks keep references to this object and the clock, so both must outlive them, and the
 * destructor takes out only what was installed.
 */
#include "platform/automation/replay_pacing.h"

#include "platform/log.h"
#include "platform/net/connectivity.h"
#include "platform/net/http_client.h"
#include "platform/net/paced_http_client.h"

namespace stallora::platform::automation {

ReplayPacing::ReplayPacing(const Clock& clock, const std::vector<ScriptLine>& lines) {
    std::vector<net::AnswerTime> answers;
    for (const ScriptLine& line : lines) {
        if (line.action == "answer") {
            std::uint64_t request = 0;
            parseWholeNumber(line.args[0], request);  // checked when the script was read
            answers.push_back({line.time, request});
            pacesAnswers_ = true;
        } else if (line.action == "probe") {
            probes_.push_back(line.args[0] == "up");
            pacesProbes_ = true;
        }
    }
    if (pacesAnswers_)
        net::pacedHttpClient().replay(std::move(answers), [&clock] { return clock.now(); },
                                      [this](const std::string& why) { lost(why); });
    if (pacesProbes_)
        net::setProbeAnswers([this]() -> std::optional<bool> {
            // Probes are matched by order alone, as their times are not kept: after "up" and
            // "down", a third call reports the loss.
            if (nextProbe_ < probes_.size()) return probes_[nextProbe_++];
            lost("the recording has no more probes of the network, and this run makes one");
            return std::nullopt;
        });
}

ReplayPacing::~ReplayPacing() {
    if (pacesAnswers_) net::pacedHttpClient().stopReplay();
    if (pacesProbes_) net::setProbeAnswers({});
}

void ReplayPacing::lost(const std::string& why) {
    if (lost_) return;
    lost_ = true;
    consoleLine("replay: " + why + "; from here on this run may differ from the recording");
}

}  // namespace stallora::platform::automation
