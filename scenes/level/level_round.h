// One round of a level, run the same way by both kinds: the business time counted down by a
// one-second tick, the level score, the cockroach, pause and resume, the end and the clean-up.
// A level kind derives from it with its own events (each kind's `Event` has `type`, `value`,
// `name` and `duration`, and its event types name Sound, ScoreChanged, TimeChanged, Cockroach and
// LevelEnded) and adds what its tables and objects do through the hooks below.
#pragma once

#include <functional>
#include <string_view>

#include "game/timer_stash.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/timers.h"
#include "scenes/level/cockroach.h"
#include "scenes/level/level_timers.h"
#include "scenes/level/sounds.h"

namespace stallora::level {

inline constexpr platform::Millis kTickMs = 1000;

struct LevelServices {
    platform::TimerService& timers;
    platform::Random& random;
    game::TimerStash& stash;  // the run's `timerStash` in the game
};

template <class Event>
class LevelRound {
public:
    using Listener = std::function<void(const Event&)>;

    LevelRound(const LevelRound&) = delete;
    LevelRound& operator=(const LevelRound&) = delete;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // The level start and the first tick: on entry, and again for a restart from the results.
    void begin() {
        levelStart();
        startTick();
    }
    // Cancels every timer of the level and of the registry; nothing of the level fires after it.
    void clean() {
        timers_.cancelOwn();
        timers_.cancelRegistry();
        tickTimer_ = platform::kNoTimer;
        forEachWaitTimer([](platform::TimerId& id) { id = platform::kNoTimer; });
        cock_.forgetTimers();
        forgetMotion();
        paused_ = false;
    }

    // Whether touches count now: not while the pause screen is up, nor once the level has ended.
    // Every call on the level that a touch makes does nothing then.
    bool touchable() const { return !paused_ && !ended_; }

    // A touch on the running cockroach: more time, its sound, and it is squashed.
    bool hitCockroach() {
        if (!touchable() || !cock_.hittable()) return false;
        timeLeft_ += kCockBonusSeconds;
        showTime();
        sound(sound::kDeadCock);
        cock_.squash();
        return true;
    }

    // The pause screen's pause and its close button; false when nothing changed.
    bool pause() {
        if (paused_ || ended_) return false;
        paused_ = true;
        timers_.pause(tickTimer_);
        forEachWaitTimer([this](platform::TimerId& id) { timers_.pause(id); });
        timers_.pauseRegistry();
        return true;
    }
    bool resume() {
        if (!paused_) return false;
        timers_.resume(tickTimer_);
        forEachWaitTimer([this](platform::TimerId& id) { timers_.resume(id); });
        timers_.resumeRegistry();
        paused_ = false;
        return true;
    }

    // --- State, by the game's names ---
    // The seconds a round lasts before the cockroach adds any.
    int businessTime() const { return businessTime_; }
    int timeLeft() const { return timeLeft_; }
    long long levelScore() const { return levelScore_; }
    bool paused() const { return paused_; }
    bool ended() const { return ended_; }
    // The final score handed to the results (the global `score`); 0 until the level has ended.
    long long finalScore() const { return finalScore_; }

    int cockCountdown() const { return cock_.countdown(); }
    bool cockRunning() const { return cock_.running(); }
    bool cockHit() const { return cock_.hit(); }

    // The pending tick (kNoTimer when none), for the view's debugging and for tests.
    platform::TimerId tickTimer() const { return tickTimer_; }

protected:
    using EventType = decltype(Event::type);

    LevelRound(LevelServices services, int businessTime)
        : timers_(services.timers, services.stash),
          random_(services.random),
          businessTime_(businessTime),
          cock_({timers_, random_}, [this](CockroachPhase phase, platform::Millis duration) {
              emit(Event{.type = EventType::Cockroach, .value = static_cast<int>(phase), .duration = duration});
          }) {}
    ~LevelRound() = default;

    // --- What a level kind adds ---
    // Its tables and objects, fresh for a new round; the score and the clock are already shown.
    virtual void resetRound() = 0;
    // One second has gone (timeLeft is one less already): the kind's step, which shows the time
    // with showTime() where it belongs among its own changes. The cockroach's tick follows.
    virtual void everySecond() = 0;
    // The clock has run out and the tick is stopped: the kind ends what waits and gives the final
    // score.
    virtual long long closeRound() = 0;
    // Each of the tables' own timers, paused and resumed with the level and forgotten on clean-up.
    virtual void forEachWaitTimer(const std::function<void(platform::TimerId&)>& each) = 0;
    // The clean-up cancelled every timer: what was in motion on one stops (nothing by default).
    virtual void forgetMotion() {}

    void emit(Event event) const {
        if (listener_) listener_(event);
    }
    void sound(std::string_view name) const { emit(Event{.type = EventType::Sound, .name = name}); }
    void showTime() const { emit(Event{.type = EventType::TimeChanged, .value = timeLeft_}); }
    void addScore(int amount) {
        if (amount == 0) return;
        levelScore_ += amount;
        emit(Event{.type = EventType::ScoreChanged, .value = static_cast<int>(levelScore_)});
    }

    LevelTimers timers_;
    platform::Random& random_;

private:
    void levelStart() {
        // A restart must not be reached by the last round's timers (a table freed by an old busy
        // timer while it waits for a new order, a stamp landing on the new board).
        timers_.cancelOwn();
        tickTimer_ = platform::kNoTimer;
        paused_ = false;
        ended_ = false;
        finalScore_ = 0;

        levelScore_ = 0;
        emit(Event{.type = EventType::ScoreChanged, .value = 0});
        timeLeft_ = businessTime_;
        showTime();
        resetRound();
        cock_.reset();
    }

    void startTick() {
        tickTimer_ = timers_.after(kTickMs, [this] { tick(); });
    }

    void tick() {
        tickTimer_ = platform::kNoTimer;
        --timeLeft_;
        everySecond();
        cock_.tick();
        if (timeLeft_ > 0) {
            startTick();
        } else {
            endLevel();
        }
    }

    void endLevel() {
        ended_ = true;
        timers_.cancel(tickTimer_);
        tickTimer_ = platform::kNoTimer;
        finalScore_ = closeRound();
        emit(Event{.type = EventType::LevelEnded, .value = static_cast<int>(finalScore_)});
    }

    Listener listener_;
    int businessTime_;
    int timeLeft_ = 0;
    long long levelScore_ = 0;
    long long finalScore_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    platform::TimerId tickTimer_ = platform::kNoTimer;
    Cockroach cock_;
};

}  // namespace stallora::level
