// The kitchen's life: set-up, the one-second tick, pause, the end of the level and clean-up.
#include "scenes/cooking/kitchen.h"

#include "scenes/cooking/kitchen_rules.h"
#include "scenes/cooking/tools.h"

namespace stallora::cooking {

Kitchen::Kitchen(KitchenServices services, int level, Owned owned)
    : timers_(services.timers, services.stash),
      random_(services.random),
      level_(levelOrDefault(level)),
      owned_(std::move(owned)),
      businessTime_(cooking::businessTime(level_, owned_)),
      cock_({timers_, random_},
            [this](CockroachPhase phase, platform::Millis duration) { cockroachReport(phase, duration); }) {}

Kitchen::~Kitchen() = default;

void Kitchen::begin() {
    levelStart();
    startTick();
}

void Kitchen::levelStart() {
    // A restart must not be reached by the last round's timers (a table freed by an old
    // complaint while it waits for a new order).
    timers_.cancelOwn();
    tickTimer_ = platform::kNoTimer;
    paused_ = false;
    ended_ = false;
    finalScore_ = 0;

    levelScore_ = 0;
    emit({.type = EventType::ScoreChanged, .value = 0});
    timeLeft_ = businessTime_;
    emit({.type = EventType::TimeChanged, .value = timeLeft_});

    for (int t = 0; t < kTables; ++t) {
        tables_[static_cast<std::size_t>(t)] = Table{};
        emit({.type = EventType::Customers, .table = t, .value = 1, .name = kNormal});
    }
    for (int w = 0; w < kWoks; ++w) {
        Wok& wok = woks_[at(w)];
        wok = Wok{};
        // The left wok exists only once bought; until then it is busy for good.
        wok.busy = !wokOwned(w);
    }
    plateKind_ = kNoFood;
    board_ = BoardState::Free;
    boardKind_ = kNoFood;
    chops_ = 0;
    chopping_ = false;
    beerOpened_ = false;

    cock_.reset();
}

void Kitchen::startTick() {
    tickTimer_ = timers_.after(kTickMs, [this] { tick(); });
}

void Kitchen::tick() {
    tickTimer_ = platform::kNoTimer;
    --timeLeft_;
    fry(0);
    if (wokOwned(1)) fry(1);
    emit({.type = EventType::TimeChanged, .value = timeLeft_});
    orderStep();
    cock_.tick();
    if (timeLeft_ > 0) {
        startTick();
    } else {
        endLevel();
    }
}

void Kitchen::endLevel() {
    ended_ = true;
    // Cut food in the hand goes back onto the board it came from, which is busy with it again.
    if (board_ == BoardState::CutLifted) setBoard(BoardState::Cut, boardKind_);
    timers_.cancel(tickTimer_);
    tickTimer_ = platform::kNoTimer;
    for (int t = 0; t < kTables; ++t) cancelWaiting(t);
    finalScore_ = cooking::finalScore(levelScore_, scoreFactorPercent(level_, owned_));
    emit({.type = EventType::LevelEnded, .value = static_cast<int>(finalScore_)});
}

bool Kitchen::pause() {
    if (paused_ || ended_) return false;
    paused_ = true;
    timers_.pause(tickTimer_);
    for (const Table& table : tables_) {
        timers_.pause(table.angry);
        timers_.pause(table.timeout);
    }
    timers_.pauseRegistry();
    return true;
}

bool Kitchen::resume() {
    if (!paused_) return false;
    timers_.resume(tickTimer_);
    for (const Table& table : tables_) {
        timers_.resume(table.angry);
        timers_.resume(table.timeout);
    }
    timers_.resumeRegistry();
    paused_ = false;
    return true;
}

void Kitchen::clean() {
    timers_.cancelOwn();
    timers_.cancelRegistry();
    tickTimer_ = platform::kNoTimer;
    for (Table& table : tables_) table.angry = table.timeout = platform::kNoTimer;
    cock_.forgetTimers();
    paused_ = false;
}

void Kitchen::emit(Event event) const {
    if (listener_) listener_(event);
}

void Kitchen::sound(std::string_view name) const { emit({.type = EventType::Sound, .name = name}); }

void Kitchen::addScore(int amount) {
    if (amount == 0) return;
    levelScore_ += amount;
    emit({.type = EventType::ScoreChanged, .value = static_cast<int>(levelScore_)});
}

bool Kitchen::counterFoodShown(FoodKind kind) const {
    if (kind == kRice) return owned_.has("rice");
    if (kind == kNoodle) return owned_.has("noodle");
    return counterFood(kind) != nullptr;
}

bool Kitchen::wokFoodDraggable(int wok) const {
    if (!validWok(wok)) return false;
    const Wok& w = woks_[at(wok)];
    return w.busy && w.kind != kNoFood && !w.fireOn;
}

}  // namespace stallora::cooking
