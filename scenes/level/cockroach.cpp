/*
 * Times the cockroach as a chain of phases: tick counts down and starts a run, then each timer's
 * end leads on through first leg, hidden gap and second leg. Every change is passed to the report
 * callback, which does the showing. A squash breaks the chain during a leg. Call reset before the
 * first tick, as the countdown is 0 until then and a run would start at once.
 */
#include "scenes/level/cockroach.h"

namespace stallora::level {

const CockroachRoad kCockroach{
    {"cock", "images/cock.png", {0, 15}, 30, 20},
    20, 15, 100, -85, 10,
    600, 1400,
    600,
    600, 1200,
    1000,
};

Cockroach::Cockroach(CockroachServices services, Report report)
    : services_(services), report_(std::move(report)) {}

void Cockroach::reset() {
    hit_ = false;
    running_ = false;
    phase_ = Phase::Hidden;
    leg_ = platform::kNoTimer;
    countdown_ = kCockBase + services_.random.uniform(1, kCockSpread);
}

void Cockroach::tick() {
    --countdown_;
    // The countdown goes on during a run, from the value drawn at its start. If it runs out first,
    // running_ holds the next run back until a tick after this one ends.
    if (countdown_ <= 0 && !running_) {
        countdown_ = kCockBase + services_.random.uniform(1, kCockSpread);
        running_ = true;
        run();
    }
}

// The legs run as tweens in the view; the model times them alike, so (as tweens do) they go on
// through a pause while the registered gap between them waits.
void Cockroach::run() {
    hit_ = false;
    phase_ = Phase::FirstLeg;
    platform::Millis leg = services_.random.uniform(kCockroach.firstLegMinMs, kCockroach.firstLegMaxMs);
    report(CockroachPhase::Run, leg);
    leg_ = services_.timers.after(leg, [this] { firstLegEnded(); });
}

void Cockroach::firstLegEnded() {
    leg_ = platform::kNoTimer;
    if (hit_) return;
    phase_ = Phase::Gap;
    report(CockroachPhase::Hide);
    // The gap is a named timer and is not kept in leg_, so cancelling leg_ does not stop it.
    services_.timers.registered(kCockGapTimer, kCockroach.gapMs, [this] {
        if (hit_) return;
        phase_ = Phase::SecondLeg;
        platform::Millis leg = services_.random.uniform(kCockroach.secondLegMinMs, kCockroach.secondLegMaxMs);
        report(CockroachPhase::Reappear, leg);
        leg_ = services_.timers.after(leg, [this] { secondLegEnded(); });
    });
}

void Cockroach::secondLegEnded() {
    leg_ = platform::kNoTimer;
    if (hit_) return;
    running_ = false;
    phase_ = Phase::Hidden;
    report(CockroachPhase::Gone);
}

bool Cockroach::hittable() const { return !hit_ && (phase_ == Phase::FirstLeg || phase_ == Phase::SecondLeg); }

// Nothing is checked here, so the caller must ask hittable() first. Cancelling the leg timer keeps
// the leg's end from being reported after the hit.
void Cockroach::squash() {
    services_.timers.cancel(leg_);
    leg_ = platform::kNoTimer;
    hit_ = true;
    phase_ = Phase::Squashed;
    report(CockroachPhase::Hit, kCockroach.fadeMs);
    // Once faded, the squashed cockroach hides until its next run places it anew.
    services_.timers.registered(kCockSquashedTimer, kCockSquashedMs, [this] {
        // Staying true until now keeps tick from sending a new run over the fade, which takes 600
        // of these 1000 ms.
        running_ = false;
        phase_ = Phase::Hidden;
        report(CockroachPhase::Faded);
    });
}

void Cockroach::report(CockroachPhase phase, platform::Millis duration) const {
    if (report_) report_(phase, duration);
}

}  // namespace stallora::level
