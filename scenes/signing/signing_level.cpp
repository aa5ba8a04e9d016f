// The signing level's life: set-up, the one-second tick, the cockroach, pause, the end and
// clean-up.
#include "scenes/signing/signing_level.h"

namespace stallora::signing {

SigningLevel::SigningLevel(SigningServices services)
    : timers_(services.timers, services.stash),
      random_(services.random),
      cock_({timers_, random_}, [this](CockroachPhase phase, platform::Millis duration) {
          emit({.type = EventType::Cockroach, .value = static_cast<int>(phase), .duration = duration});
      }) {}

SigningLevel::~SigningLevel() = default;

void SigningLevel::begin() {
    levelStart();
    startTick();
}

void SigningLevel::levelStart() {
    // A restart must not be reached by the last round's timers (a table freed by an old busy
    // timer while it holds a new request, a stamp landing on the new board).
    timers_.cancelOwn();
    tickTimer_ = platform::kNoTimer;
    paused_ = false;
    ended_ = false;
    finalScore_ = 0;

    levelScore_ = 0;
    emit({.type = EventType::ScoreChanged, .value = 0});
    timeLeft_ = kBusinessTime;
    emit({.type = EventType::TimeChanged, .value = timeLeft_});

    for (int t = 0; t < kTables; ++t) {
        tables_[at(t)] = Table{};
        emit({.type = EventType::Bubble, .table = t, .value = kFree});
        emit({.type = EventType::Fans, .table = t, .value = 0, .name = sequence::kNormal});
    }
    boardBusy_ = false;
    plateBusy_ = false;
    stampCount_ = kUnstampedFrame;
    stamping_ = false;
    emit({.type = EventType::BoardBook, .value = 0});
    emit({.type = EventType::SignedBook, .value = 0});
    strokesLeft_ = kCombStrokes;
    combArmed_ = false;
    cock_.reset();
}

void SigningLevel::startTick() {
    tickTimer_ = timers_.after(kTickMs, [this] { tick(); });
}

void SigningLevel::tick() {
    tickTimer_ = platform::kNoTimer;
    --timeLeft_;
    emit({.type = EventType::TimeChanged, .value = timeLeft_});
    requestStep();
    cock_.tick();
    if (timeLeft_ > 0) {
        startTick();
    } else {
        endLevel();
    }
}

void SigningLevel::endLevel() {
    ended_ = true;
    timers_.cancel(tickTimer_);
    tickTimer_ = platform::kNoTimer;
    for (int t = 0; t < kTables; ++t) cancelWaiting(t);
    // The signing level hands its score over as it stands: no factor.
    finalScore_ = levelScore_;
    emit({.type = EventType::LevelEnded, .value = static_cast<int>(finalScore_)});
}

bool SigningLevel::hitCockroach() {
    if (!touchable() || !cock_.hittable()) return false;
    timeLeft_ += level::kCockBonusSeconds;
    emit({.type = EventType::TimeChanged, .value = timeLeft_});
    sound(sound::kDeadCock);
    cock_.squash();
    return true;
}

bool SigningLevel::pause() {
    if (paused_ || ended_) return false;
    paused_ = true;
    timers_.pause(tickTimer_);
    for (const Table& table : tables_) timers_.pause(table.waiting);
    timers_.pauseRegistry();
    return true;
}

bool SigningLevel::resume() {
    if (!paused_) return false;
    timers_.resume(tickTimer_);
    for (const Table& table : tables_) timers_.resume(table.waiting);
    timers_.resumeRegistry();
    paused_ = false;
    return true;
}

void SigningLevel::clean() {
    timers_.cancelOwn();
    timers_.cancelRegistry();
    tickTimer_ = platform::kNoTimer;
    for (Table& table : tables_) table.waiting = platform::kNoTimer;
    cock_.forgetTimers();
    stamping_ = false;
    paused_ = false;
}

void SigningLevel::emit(Event event) const {
    if (listener_) listener_(event);
}

void SigningLevel::sound(std::string_view name) const { emit({.type = EventType::Sound, .name = name}); }

void SigningLevel::addScore(int amount) {
    levelScore_ += amount;
    emit({.type = EventType::ScoreChanged, .value = static_cast<int>(levelScore_)});
}

}  // namespace stallora::signing
