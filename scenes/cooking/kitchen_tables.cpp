// The customers: orders arriving, their patience running out, and serving dishes and beer.
#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_rules.h"

namespace stallora::cooking {

namespace {

// The served dish is not shown for noodles at the middle and right tables.
bool servedDishShown(int table, FoodKind kind) { return table == 0 || !isNoodleDish(kind); }

}  // namespace

// A table's order is also its state: -1 is free, 0 or above is the kind being waited for, and -2
// is busy eating, drinking or complaining. With every table free an order comes at once; otherwise
// it depends on a draw.
void Kitchen::orderStep() {
    bool allFree = true;
    for (const Table& table : tables_) allFree = allFree && table.order == -1;
    if (allFree) {
        placeOrder(random_.uniform(0, kTables - 1));
        return;
    }
    if (random_.uniform(1, kOrderChanceDraw) > kOrderChanceAbove) {
        // The table is drawn before its state is known, so a draw that hits an occupied table
        // places nothing in this step. The more tables are occupied, the fewer orders arrive.
        int table = random_.uniform(0, kTables - 1);
        if (tables_[tableAt(table)].order == -1) placeOrder(table);
    }
}

// Drawing again keeps the available kinds equally likely. The loop ends only if some kind has no
// purchase or an owned one, so the food table must keep at least one of these.
FoodKind Kitchen::getRequest() {
    // Draw again until the kind needs nothing that is not owned.
    for (;;) {
        FoodKind kind = random_.uniform(0, kFoodKindCount - 1);
        std::string_view purchase = foodInfo(kind).purchase;
        if (purchase.empty() || owned_.has(purchase)) return kind;
    }
}

void Kitchen::placeOrder(int table) {
    Table& t = tables_[tableAt(table)];
    emit({.type = EventType::Customers, .table = table, .value = 0, .name = kOrder});
    t.order = getRequest();
    emit({.type = EventType::Bubble, .table = table, .kind = t.order});
    // Clears the old timer ids before new ones are stored over them; an overwritten id could no
    // longer be cancelled.
    cancelWaiting(table);
    t.timeout = timers_.after(kPatienceMs, [this, table] {
        Table& waiting = tables_[tableAt(table)];
        timers_.cancel(waiting.angry);
        waiting.angry = waiting.timeout = platform::kNoTimer;
        sound(sound::kWrong);
        emit({.type = EventType::Customers, .table = table, .value = 0, .name = kWrong});
        emit({.type = EventType::Bubble, .table = table, .kind = kNoFood});
        // At -2 the table can neither be served nor get a new order until endBusy frees it after
        // the complaint.
        waiting.order = -2;
        timers_.registered(complainTimerName(table), kComplainMs, [this, table] { endBusy(table, false, false); });
    });
    t.angry = timers_.after(kAngryMs, [this, table] {
        tables_[tableAt(table)].angry = platform::kNoTimer;
        emit({.type = EventType::Customers, .table = table, .value = 0, .name = kAngry});
    });
}

// Also runs for a free table, where both ids are already kNoTimer.
void Kitchen::cancelWaiting(int table) {
    Table& t = tables_[tableAt(table)];
    timers_.cancel(t.angry);
    timers_.cancel(t.timeout);
    t.angry = t.timeout = platform::kNoTimer;
}

// The common end of eating, drinking and complaining. The table takes new orders again only from
// here.
void Kitchen::endBusy(int table, bool everyone, bool servedDish) {
    emit({.type = EventType::Customers, .table = table, .value = everyone ? 1 : 0, .name = kNormal});
    if (servedDish) emit({.type = EventType::ServedDish, .table = table, .kind = kNoFood});
    tables_[tableAt(table)].order = -1;
}

// The kind is not compared, so a wrong dish also finds its table. If the zones cover several
// waiting tables the lowest number wins: with table 1 at -2 and table 2 at 5, the answer is 2.
int Kitchen::servingTable(ZoneSet zones) const {
    for (int t = 0; t < kTables; ++t)
        if (zones.has(tableZone(t)) && tables_[tableAt(t)].order >= 0) return t;
    return -1;
}

// Needs the index of a waiting table, not the -1 of servingTable. Patience stops first, so that it
// cannot run out during the meal. A right dish scores and sets everyone eating, a wrong one brings
// only a complaint, and the plate is emptied either way.
void Kitchen::serveDish(int table) {
    Table& t = tables_[tableAt(table)];
    const FoodKind kind = plateKind_;
    cancelWaiting(table);
    if (kind == t.order) {
        addScore(foodInfo(kind).price);
        emit({.type = EventType::Customers, .table = table, .value = 1, .name = foodInfo(kind).eating});
        sound(sound::kEating);
        bool shown = servedDishShown(table, kind);
        if (shown) emit({.type = EventType::ServedDish, .table = table, .kind = kind});
        // The flag travels with the timer, so endBusy clears a served dish only where one was put
        // down.
        timers_.registered(eatTimerName(table, false), kEatMs, [this, table, shown] { endBusy(table, true, shown); });
    } else {
        sound(sound::kWrong);
        emit({.type = EventType::Customers, .table = table, .value = 0, .name = kWrong});
        timers_.registered(eatTimerName(table, true), kWrongDishMs, [this, table] { endBusy(table, false, false); });
    }
    // Set after the comparison above, which still needs the wanted kind.
    t.order = -2;
    plateKind_ = kNoFood;
    emit({.type = EventType::Plate, .kind = kNoFood});
    emit({.type = EventType::Bubble, .table = table, .kind = kNoFood});
}

// Works like serveDish, but the order is compared with kBeer because the bottle has no kind of its
// own. Right or wrong, the beer is used up and must be opened again.
void Kitchen::serveBeer(int table) {
    Table& t = tables_[tableAt(table)];
    cancelWaiting(table);
    if (t.order == kBeer) {
        addScore(foodInfo(kBeer).price);
        emit({.type = EventType::Customers, .table = table, .value = 1, .name = foodInfo(kBeer).eating});
        sound(sound::kToast);
        timers_.registered(drinkTimerName(table, false), kDrinkMs, [this, table] { endBusy(table, true, false); });
    } else {
        sound(sound::kWrong);
        emit({.type = EventType::Customers, .table = table, .value = 0, .name = kWrong});
        timers_.registered(drinkTimerName(table, true), kWrongBeerMs, [this, table] { endBusy(table, false, false); });
    }
    beerOpened_ = false;
    t.order = -2;
    emit({.type = EventType::Bubble, .table = table, .kind = kNoFood});
    emit({.type = EventType::Beer, .value = 0});
}

}  // namespace stallora::cooking
