// The cooking level's rules, run without a renderer: the kitchen's state, every drop, tap and
// tick, the customers and the cockroach. The view turns touches into these calls and plays what
// the kitchen reports.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "platform/timers.h"
#include "scenes/cooking/kitchen_events.h"
#include "scenes/cooking/kitchen_layout.h"
#include "scenes/cooking/owned.h"
#include "scenes/level/level_round.h"

namespace stallora::cooking {

using KitchenServices = level::LevelServices;

// The clock, the score, the cockroach, pause and clean-up are the round's (level_round.h).
class Kitchen final : public level::LevelRound<Event> {
public:
    // `level` is the global level; read it back from level() (a number the kitchen does not
    // know becomes 1). The business time is fixed here and kept across restarts.
    Kitchen(KitchenServices services, int level, Owned owned);
    ~Kitchen();

    // Counter foods and the cut food. `zones` are the zones the dropped object overlaps.
    DropResult dropCounterFood(FoodKind kind, ZoneSet zones);
    void liftCutFood();  // the cut food's first move frees the board
    DropResult dropCutFood(ZoneSet zones);
    // A tap on the raw food on the board: starts a chop. False while the knife is on its way
    // down, when there is nothing to cut, paused or ended.
    bool tapBoard();

    // A tap on wok food while its fire burns.
    bool stir(int wok);
    // The fire-off button ("offBtn1" for wok 0, "offBtn2" for wok 1).
    bool fireOff(int wok);
    // Wok food whose fire is out, and the plated dish.
    DropResult dropWokFood(int wok, ZoneSet zones);
    DropResult dropPlatedDish(ZoneSet zones);

    DropResult dropOpener(ZoneSet zones);
    DropResult dropBeer(ZoneSet zones);

    // --- State, by the game's names ---
    int level() const { return level_; }
    const Owned& owned() const { return owned_; }

    bool wokOwned(int wok) const { return wok == 0 || (wok == 1 && owned_.has("wok")); }
    bool wokBusy(int wok) const { return woks_[at(wok)].busy; }
    FoodKind wokKind(int wok) const { return woks_[at(wok)].kind; }
    int cookTicks(int wok) const { return woks_[at(wok)].cookTicks; }
    int burnTicks(int wok) const { return woks_[at(wok)].burnTicks; }
    bool burnt(int wok) const { return woks_[at(wok)].burnt; }
    bool fireOn(int wok) const { return woks_[at(wok)].fireOn; }
    int wokFrame(int wok) const { return woks_[at(wok)].frame; }
    // Wok food can be dragged once its fire is out.
    bool wokFoodDraggable(int wok) const;

    bool boardBusy() const { return board_ == BoardState::Raw || board_ == BoardState::Cut; }
    BoardState board() const { return board_; }
    FoodKind boardKind() const { return boardKind_; }
    int chopsDone() const { return chops_; }

    FoodKind plateKind() const { return plateKind_; }
    int tableOrder(int table) const { return tables_[tableAt(table)].order; }
    bool beerOpened() const { return beerOpened_; }
    // Raw rice and noodles lie on the counter only when bought.
    bool counterFoodShown(FoodKind kind) const;

    // A table's waiting timers (kNoTimer when none), for the view's debugging and for tests.
    platform::TimerId angryTimer(int table) const { return tables_[tableAt(table)].angry; }
    platform::TimerId timeoutTimer(int table) const { return tables_[tableAt(table)].timeout; }

private:
    struct Wok {
        bool busy = false;
        FoodKind kind = kNoFood;
        int cookTicks = 0;
        int burnTicks = 0;
        bool burnt = false;
        bool fireOn = false;
        int frame = 1;
        bool stirring = false;
        bool sparkle = false;
    };
    struct Table {
        int order = -1;  // −1 free, −2 busy, else the kind ordered
        platform::TimerId angry = platform::kNoTimer;
        platform::TimerId timeout = platform::kNoTimer;
    };

    static std::size_t at(int wok) { return wok == 1 ? 1 : 0; }
    static std::size_t tableAt(int table) { return table >= 0 && table < kTables ? static_cast<std::size_t>(table) : 0; }
    static bool validWok(int wok) { return wok == 0 || wok == 1; }

    // kitchen.cpp: what the kitchen adds to the round's start, second and end.
    void resetRound() override;
    void everySecond() override;
    long long closeRound() override;
    void forEachWaitTimer(const std::function<void(platform::TimerId&)>& each) override;

    // kitchen_prep.cpp: board, woks, plate, beer.
    void fry(int wok);
    void putIntoWok(int wok, FoodKind kind);
    void resetWok(int wok);
    void emptyWok(int wok);
    bool canCombineInto(int wok) const;
    DropResult combine(int wok, FoodKind dropped, bool cut);
    DropResult cutFoodBack();
    void chopLanded();
    void setBoard(BoardState state, FoodKind kind);

    // kitchen_tables.cpp: orders and serving.
    void orderStep();
    void placeOrder(int table);
    FoodKind getRequest();
    void cancelWaiting(int table);
    void endBusy(int table, bool everyone, bool servedDish);
    int servingTable(ZoneSet zones) const;
    void serveDish(int table);
    void serveBeer(int table);

    int level_;
    Owned owned_;

    std::array<Wok, kWoks> woks_{};
    BoardState board_ = BoardState::Free;
    FoodKind boardKind_ = kNoFood;
    int chops_ = 0;
    bool chopping_ = false;
    FoodKind plateKind_ = kNoFood;
    std::array<Table, kTables> tables_{};
    bool beerOpened_ = false;
};

}  // namespace stallora::cooking
