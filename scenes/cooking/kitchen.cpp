// What the kitchen adds to the round: its tables, woks and board set up afresh, the woks frying
// each second, the waits ended and the factor applied at the end.
#include "scenes/cooking/kitchen.h"

#include "scenes/cooking/kitchen_rules.h"
#include "scenes/cooking/tools.h"

namespace stallora::cooking {

Kitchen::Kitchen(KitchenServices services, int level, Owned owned)
    : LevelRound(services, cooking::businessTime(levelOrDefault(level), owned)),
      level_(levelOrDefault(level)),
      owned_(std::move(owned)) {}

Kitchen::~Kitchen() = default;

void Kitchen::resetRound() {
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
}

void Kitchen::everySecond() {
    fry(0);
    if (wokOwned(1)) fry(1);
    showTime();
    orderStep();
}

long long Kitchen::closeRound() {
    // Cut food in the hand goes back onto the board it came from, which is busy with it again.
    if (board_ == BoardState::CutLifted) setBoard(BoardState::Cut, boardKind_);
    for (int t = 0; t < kTables; ++t) cancelWaiting(t);
    return cooking::finalScore(levelScore(), scoreFactorPercent(level_, owned_));
}

void Kitchen::forEachWaitTimer(const std::function<void(platform::TimerId&)>& each) {
    for (Table& table : tables_) {
        each(table.angry);
        each(table.timeout);
    }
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
