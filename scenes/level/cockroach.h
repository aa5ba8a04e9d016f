// The cockroach both kinds of level send across the screen now and then: its countdown in ticks,
// its two legs with the hidden gap between them, and the squash that gives more time. The model
// half: it times the run and reports each phase; `CockroachView` shows it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/timers.h"
#include "scenes/level/level_timers.h"
#include "scenes/level/placement.h"

namespace stallora::level {

enum class CockroachPhase {
    Run = 0,       // shown at the right start, frame 1; runs the first leg over `duration`
    Hide = 1,      // the first leg is over: hidden
    Reappear = 2,  // shown at the second start; runs the second leg over `duration`
    Gone = 3,      // the run is over: hidden
    Hit = 4,       // stops where it is, frame 2, fades out over `duration`
    Faded = 5,     // the squashed cockroach hides, opacity back to full for its next run
};

// The cockroach's road: starts beyond the right edge, runs to a point, hides, reappears and runs
// out beyond the left edge. Edges depend on the content area; the offsets beyond them are here.
struct CockroachRoad {
    Placement picture;        // strip: frame 1 running, frame 2 squashed
    double beyondEdge;        // units beyond the content edge at both ends
    double firstLegY;
    double firstLegEndX;
    double secondLegStartX;
    double secondLegY;
    int firstLegMinMs, firstLegMaxMs;
    int gapMs;                // hidden between the legs
    int secondLegMinMs, secondLegMaxMs;
    int fadeMs;               // after a hit
};
extern const CockroachRoad kCockroach;

inline constexpr int kCockBase = 20;         // next run in 20 + 1..20 ticks
inline constexpr int kCockSpread = 20;
inline constexpr int kCockBonusSeconds = 5;
inline constexpr platform::Millis kCockSquashedMs = 1000;
// Names in the timer registry.
inline constexpr std::string_view kCockGapTimer = "newTimerCockRun3";
inline constexpr std::string_view kCockSquashedTimer = "newTimerTapRun2";

struct CockroachServices {
    LevelTimers& timers;  // the level's: its timers end with the level's
    platform::Random& random;
};

class Cockroach {
public:
    using Report = std::function<void(CockroachPhase phase, platform::Millis duration)>;

    Cockroach(CockroachServices services, Report report);

    // The level start: hidden, not running, not hit, the countdown drawn afresh.
    void reset();
    // One tick: counts down and, when it is time and none is running, sends a run.
    void tick();
    // Only a cockroach on its way can be squashed, and only once; it is hidden between its legs.
    bool hittable() const;
    // Squashes it where it is; the level has already added the time and played the sound.
    void squash();
    // The level's timers were all cancelled (it holds no leg any more).
    void forgetTimers() { leg_ = platform::kNoTimer; }

    int countdown() const { return countdown_; }
    bool running() const { return running_; }
    bool hit() const { return hit_; }

private:
    enum class Phase { Hidden, FirstLeg, Gap, SecondLeg, Squashed };

    void run();
    void firstLegEnded();
    void secondLegEnded();
    void report(CockroachPhase phase, platform::Millis duration = 0) const;

    CockroachServices services_;
    Report report_;
    int countdown_ = 0;
    bool running_ = false;
    bool hit_ = false;
    Phase phase_ = Phase::Hidden;
    platform::TimerId leg_ = platform::kNoTimer;
};

}  // namespace stallora::level
