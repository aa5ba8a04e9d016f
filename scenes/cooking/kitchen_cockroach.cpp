// The cockroach: sent now and then by the tick, five more seconds when squashed.
#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_rules.h"

namespace stallora::cooking {

void Kitchen::cockroachReport(CockroachPhase phase, platform::Millis duration) {
    emit({.type = EventType::Cockroach, .value = static_cast<int>(phase), .duration = duration});
}

bool Kitchen::hitCockroach() {
    if (!accepting() || !cock_.hittable()) return false;
    timeLeft_ += kCockBonusSeconds;
    emit({.type = EventType::TimeChanged, .value = timeLeft_});
    sound(sound::kDeadCock);
    cock_.squash();
    return true;
}

}  // namespace stallora::cooking
