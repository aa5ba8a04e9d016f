// What a recording asks of the run that plays it again, beyond its input: each network answer
// handed over on the frame the recording names ("answer N"), and each connectivity probe
// answered as it was then ("probe up|down"), whatever the network does this time. Installed for
// a script that has such lines; undone when the run ends.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/automation/script.h"
#include "platform/clock.h"

namespace stallora::platform::automation {

class ReplayPacing {
public:
    ReplayPacing(const Clock& clock, const std::vector<ScriptLine>& lines);
    ~ReplayPacing();
    ReplayPacing(const ReplayPacing&) = delete;
    ReplayPacing& operator=(const ReplayPacing&) = delete;

    // Whether the script had anything to pace.
    bool active() const { return pacesAnswers_ || pacesProbes_; }

private:
    void lost(const std::string& why);

    bool pacesAnswers_ = false;
    bool pacesProbes_ = false;
    bool lost_ = false;
    std::vector<bool> probes_;
    std::size_t nextProbe_ = 0;
};

}  // namespace stallora::platform::automation
