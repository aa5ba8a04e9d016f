// The cockroach: sent now and then by the tick, five more seconds when squashed.
#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_rules.h"

namespace stallora::cooking {

void Kitchen::cockTick() {
    --cockCountdown_;
    if (cockCountdown_ <= 0 && !cockRunning_) {
        cockCountdown_ = kCockBase + random_.uniform(1, kCockSpread);
        cockRunning_ = true;
        cockRun();
    }
}

// The legs run as tweens in the view; the kitchen times them alike, so (as tweens do) they go
// on through a pause while the registered gap between them waits.
void Kitchen::cockRun() {
    cockHit_ = false;
    cockPhase_ = CockPhase::FirstLeg;
    platform::Millis leg = random_.uniform(kCockroach.firstLegMinMs, kCockroach.firstLegMaxMs);
    emit({.type = EventType::Cockroach, .value = static_cast<int>(CockroachPhase::Run), .duration = leg});
    cockLeg_ = after(leg, [this] { cockFirstLegEnded(); });
}

void Kitchen::cockFirstLegEnded() {
    cockLeg_ = platform::kNoTimer;
    if (cockHit_) return;
    cockPhase_ = CockPhase::Gap;
    emit({.type = EventType::Cockroach, .value = static_cast<int>(CockroachPhase::Hide)});
    registered(kCockGapTimer, kCockroach.gapMs, [this] {
        if (cockHit_) return;
        cockPhase_ = CockPhase::SecondLeg;
        platform::Millis leg = random_.uniform(kCockroach.secondLegMinMs, kCockroach.secondLegMaxMs);
        emit({.type = EventType::Cockroach, .value = static_cast<int>(CockroachPhase::Reappear),
              .duration = leg});
        cockLeg_ = after(leg, [this] { cockSecondLegEnded(); });
    });
}

void Kitchen::cockSecondLegEnded() {
    cockLeg_ = platform::kNoTimer;
    if (cockHit_) return;
    cockRunning_ = false;
    cockPhase_ = CockPhase::Hidden;
    emit({.type = EventType::Cockroach, .value = static_cast<int>(CockroachPhase::Gone)});
}

bool Kitchen::hitCockroach() {
    if (!accepting() || cockHit_) return false;
    // Only a cockroach on its way can be touched; it is hidden between its legs.
    if (cockPhase_ != CockPhase::FirstLeg && cockPhase_ != CockPhase::SecondLeg) return false;
    timers_.cancel(cockLeg_);
    cockLeg_ = platform::kNoTimer;
    timeLeft_ += kCockBonusSeconds;
    emit({.type = EventType::TimeChanged, .value = timeLeft_});
    sound(sound::kDeadCock);
    cockHit_ = true;
    cockPhase_ = CockPhase::Squashed;
    emit({.type = EventType::Cockroach, .value = static_cast<int>(CockroachPhase::Hit),
          .duration = kCockroach.fadeMs});
    // Once faded, the squashed cockroach hides until its next run places it anew.
    registered(kCockSquashedTimer, kCockSquashedMs, [this] {
        cockRunning_ = false;
        cockPhase_ = CockPhase::Hidden;
        emit({.type = EventType::Cockroach, .value = static_cast<int>(CockroachPhase::Faded)});
    });
    return true;
}

}  // namespace stallora::cooking
