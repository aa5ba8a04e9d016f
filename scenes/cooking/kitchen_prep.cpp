// The stations: counter to board or wok, cutting, combining, stirring, frying, fire off,
// wok food to the plate or the bin, and opening the beer.
#include <algorithm>

#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_rules.h"
#include "scenes/cooking/tools.h"

namespace stallora::cooking {

namespace {

bool isSeafoodForCombining(FoodKind k) { return k == kClam || k == kShrimp || k == kLobster; }
bool isStaple(FoodKind k) { return k == kRice || k == kNoodle; }

DropResult glide(Place place) { return {.outcome = Outcome::GlidesBack, .glideTo = place}; }

Place wokPlace(int wok) { return wok == 0 ? Place::Wok0 : Place::Wok1; }

}  // namespace

// Zones are tried in a fixed order and the first match decides: the board, then combining, then a
// busy or free wok. The score is charged on the accepting paths alone, so a refused drop costs
// nothing.
DropResult Kitchen::dropCounterFood(FoodKind kind, ZoneSet zones) {
    if (!touchable() || !counterFoodShown(kind)) return {};
    // The board wins when the object also overlaps a wok, and a refusal here does not go on to try
    // the wok.
    if (zones.has(Zone::Board)) {
        // The board takes a crab or lobster only while nothing lies on it (the cut food in the
        // player's hand still counts).
        if (board_ != BoardState::Free || !needsCutting(kind)) return glide(Place::Counter);
        int cost = foodInfo(kind).cost;
        chops_ = 0;
        chopping_ = false;
        setBoard(BoardState::Raw, kind);
        addScore(-cost);
        return {.outcome = Outcome::OnBoard, .cost = cost};
    }
    // Rice or noodles onto seafood first, then anything onto rice or noodles, then a busy or a
    // free wok; wok 0 before wok 1 each time.
    for (int w = 0; w < kWoks; ++w)
        if (zones.has(wokZone(w)) && isStaple(kind) && isSeafoodForCombining(woks_[at(w)].kind) &&
            canCombineInto(w))
            return combine(w, kind, false);
    // A raw lobster can get this far, but the rows ask for it cut, so combine finds no match and
    // sends it back to the counter.
    for (int w = 0; w < kWoks; ++w)
        if (zones.has(wokZone(w)) && isStaple(woks_[at(w)].kind) && canCombineInto(w))
            return combine(w, kind, false);
    // Both woks are checked here before the next loop, so an object touching a busy wok and a free
    // one is refused.
    for (int w = 0; w < kWoks; ++w)
        if (zones.has(wokZone(w)) && woks_[at(w)].busy && !needsCutting(kind)) return glide(Place::Counter);
    for (int w = 0; w < kWoks; ++w) {
        if (zones.has(wokZone(w)) && !woks_[at(w)].busy && !needsCutting(kind)) {
            int cost = foodInfo(kind).cost;
            putIntoWok(w, kind);
            addScore(-cost);
            return {.outcome = Outcome::IntoWok, .wok = w, .cost = cost};
        }
    }
    return glide(Place::Counter);
}

void Kitchen::liftCutFood() {
    if (touchable() && board_ == BoardState::Cut) setBoard(BoardState::CutLifted, boardKind_);
}

// Nothing is charged here: the food was paid for when it was laid on the board. A busy wok that
// cannot combine is passed over, so the bin is still tried before the food goes back.
DropResult Kitchen::dropCutFood(ZoneSet zones) {
    if (!touchable() || (board_ != BoardState::Cut && board_ != BoardState::CutLifted)) return {};
    const FoodKind kind = boardKind_;
    for (int w = 0; w < kWoks; ++w)
        if (zones.has(wokZone(w)) && isStaple(woks_[at(w)].kind) && canCombineInto(w))
            return combine(w, kind, true);
    for (int w = 0; w < kWoks; ++w) {
        if (zones.has(wokZone(w)) && !woks_[at(w)].busy) {
            setBoard(BoardState::Free, kNoFood);
            putIntoWok(w, kind);
            return {.outcome = Outcome::IntoWok, .wok = w};
        }
    }
    if (zones.has(Zone::Bin)) {
        setBoard(BoardState::Free, kNoFood);
        return {.outcome = Outcome::Binned};
    }
    return cutFoodBack();
}

DropResult Kitchen::cutFoodBack() {
    // Back onto the board, which is busy again at once.
    setBoard(BoardState::Cut, boardKind_);
    return glide(Place::Board);
}

bool Kitchen::tapBoard() {
    if (!touchable() || board_ != BoardState::Raw || chopping_) return false;
    // Stays set until chopLanded clears it, so quick taps do not stack up: one 200 ms stroke is
    // one chop.
    chopping_ = true;
    emit({.type = EventType::KnifeStroke, .value = 1, .duration = kChopStrokeMs});
    timers_.after(kChopStrokeMs, [this] { chopLanded(); });
    return true;
}

void Kitchen::chopLanded() {
    chopping_ = false;
    // The flag is cleared before this test, so a stroke that finds no raw food still leaves the
    // knife ready for the next.
    if (board_ != BoardState::Raw) return;
    ++chops_;
    sound(sound::kChop);
    emit({.type = EventType::KnifeStroke, .value = 0, .duration = kChopStrokeMs});
    if (chops_ >= chopsNeeded(owned_)) setBoard(BoardState::Cut, boardKind_);
}

void Kitchen::setBoard(BoardState state, FoodKind kind) {
    board_ = state;
    boardKind_ = kind;
    emit({.type = EventType::BoardChanged, .kind = kind, .value = static_cast<int>(state)});
}

bool Kitchen::canCombineInto(int wok) const {
    const Wok& w = woks_[at(wok)];
    // At the limits, cookTicks 6 with burnTicks 4 still combines, while food at 7 is done and
    // refused. The fire is not tested, so a wok that was put out qualifies.
    return w.busy && w.kind != kNoFood && w.cookTicks <= kCombineMaxCook && w.burnTicks <= kBurnAfter;
}

// The wok's food picks the table, then a row must match the dropped food, its cut state and the
// wok's food together. Cut lobster on rice gives kRiceLobster; cut crab on rice matches nothing
// and returns to the board. The dish's purchase must also be owned.
DropResult Kitchen::combine(int wok, FoodKind dropped, bool cut) {
    Wok& w = woks_[at(wok)];
    const auto& rows = isStaple(w.kind) ? kCombineOntoStaple : kCombineOntoSeafood;
    auto row = std::find_if(rows.begin(), rows.end(), [&](const CombineRow& r) {
        return r.dropped == dropped && r.cut == cut && r.inWok == w.kind;
    });
    if (row == rows.end() || !owned_.has(foodInfo(row->dish).purchase))
        return cut ? cutFoodBack() : glide(Place::Counter);

    if (cut) setBoard(BoardState::Free, kNoFood);
    // The dish fries on from where the wok's food was. A wok whose fire was put out is lit
    // again, so the new dish can fry and be stirred rather than sit there stuck.
    w.kind = row->dish;
    // cookTicks is kept, so the picture catches up on the next tick: combined at 5, the dish
    // starts at frame 1, then fry counts 6 and shows frame 3.
    w.frame = 1;
    w.fireOn = true;
    emit({.type = EventType::WokFood, .wok = wok, .kind = w.kind, .value = w.frame});
    emit({.type = EventType::Spatula, .wok = wok, .value = 1});
    emit({.type = EventType::Flame, .wok = wok, .value = 1});
    sound(sound::kFrying);
    int cost = cut ? 0 : foodInfo(dropped).cost;
    addScore(-cost);
    return {.outcome = Outcome::Combined, .wok = wok, .cost = cost};
}

void Kitchen::putIntoWok(int wok, FoodKind kind) {
    resetWok(wok);
    Wok& w = woks_[at(wok)];
    w.kind = kind;
    w.busy = true;
    w.fireOn = true;
    emit({.type = EventType::WokFood, .wok = wok, .kind = kind, .value = 1});
    emit({.type = EventType::Spatula, .wok = wok, .value = 1});
    sound(sound::kFrying);
    emit({.type = EventType::Flame, .wok = wok, .value = 1});
}

void Kitchen::resetWok(int wok) {
    Wok& w = woks_[at(wok)];
    bool sparkle = w.sparkle;  // its own timer hides it
    w = Wok{};
    w.sparkle = sparkle;
}

void Kitchen::emptyWok(int wok) {
    resetWok(wok);
    emit({.type = EventType::WokFood, .wok = wok, .kind = kNoFood});
}

// Stirring holds off burning by setting burnTicks back to 0 while it is at most 4; from 5 on the
// food stays burnt. cookTicks is untouched, so stirring does not slow the cooking.
bool Kitchen::stir(int wok) {
    if (!touchable() || !validWok(wok)) return false;
    Wok& w = woks_[at(wok)];
    if (!w.busy || w.kind == kNoFood || !w.fireOn || w.stirring) return false;
    w.stirring = true;
    emit({.type = EventType::Stir, .wok = wok, .duration = kStirMs});
    sound(sound::kStir);
    // Once burnt, a stir only turns the mark with the food.
    if (w.burnTicks <= kBurnAfter) w.burnTicks = 0;
    timers_.after(kStirMs, [this, wok] { woks_[at(wok)].stirring = false; });
    return true;
}

// The ticks are kept, but fry stops counting while the fire is off, so the food stays as cooked or
// as burnt as it is now.
bool Kitchen::fireOff(int wok) {
    if (!touchable() || !validWok(wok)) return false;
    sound(sound::kFireOff);
    emit({.type = EventType::Flame, .wok = wok, .value = 0});
    woks_[at(wok)].fireOn = false;
    emit({.type = EventType::Spatula, .wok = wok, .value = 0});
    return true;
}

// Burning races cooking: left alone, food reaches burnTicks 5 and burns on its fifth tick, before
// it is done at 7. Stirred after tick 3, it reaches 7 with burnTicks 4, done and not burnt, then
// burns at tick 8.
void Kitchen::fry(int wok) {
    Wok& w = woks_[at(wok)];
    if (w.fireOn) {
        ++w.cookTicks;
        ++w.burnTicks;
        if (w.burnTicks > kBurnAfter && !w.burnt) {
            w.burnt = true;
            emit({.type = EventType::WokBurnt, .wok = wok});
        }
    }
    int frame = cooking::wokFrame(w.cookTicks);
    // The fire test stops a repeat when food is put out at exactly 7 ticks, where the count stands
    // still. Coming after the burn test, this gives no sparkle to food that burns on its seventh
    // tick.
    if (w.cookTicks == kDoneTicks && w.fireOn && !w.burnt && !w.sparkle) {
        w.sparkle = true;
        emit({.type = EventType::Sparkle, .wok = wok, .value = 1});
        timers_.registered(sparkleTimerName(wok), kSparkleMs, [this, wok] {
            woks_[at(wok)].sparkle = false;
            emit({.type = EventType::Sparkle, .wok = wok, .value = 0});
        });
    }
    if (w.busy && w.kind != kNoFood && frame != w.frame) {
        w.frame = frame;
        emit({.type = EventType::WokFood, .wok = wok, .kind = w.kind, .value = frame});
    }
}

// Underdone or burnt food can be binned but not plated, and binning gives back none of the score
// paid.
DropResult Kitchen::dropWokFood(int wok, ZoneSet zones) {
    if (!touchable() || !wokFoodDraggable(wok)) return {};
    Wok& w = woks_[at(wok)];
    if (zones.has(Zone::Bin)) {
        emptyWok(wok);
        return {.outcome = Outcome::Binned, .wok = wok};
    }
    if (zones.has(Zone::Plate) && plateKind_ == kNoFood && w.cookTicks >= kDoneTicks &&
        w.burnTicks <= kBurnAfter) {
        // Saved first, because emptyWok resets the wok that w refers to.
        plateKind_ = w.kind;
        emptyWok(wok);
        emit({.type = EventType::Plate, .kind = plateKind_});
        return {.outcome = Outcome::Plated, .wok = wok};
    }
    return glide(wokPlace(wok));
}

DropResult Kitchen::dropPlatedDish(ZoneSet zones) {
    if (!touchable() || plateKind_ == kNoFood) return {};
    if (zones.has(Zone::Bin)) {
        plateKind_ = kNoFood;
        emit({.type = EventType::Plate, .kind = kNoFood});
        return {.outcome = Outcome::Binned};
    }
    int table = servingTable(zones);
    if (table < 0) return glide(Place::Plate);
    // Judged before serveDish runs, so the outcome does not depend on what serving does to the
    // plate or the order.
    bool correct = plateKind_ == tables_[tableAt(table)].order;
    serveDish(table);
    return {.outcome = correct ? Outcome::Served : Outcome::ServedWrong, .table = table};
}

DropResult Kitchen::dropOpener(ZoneSet zones) {
    if (!touchable()) return {};
    // Opening is charged once: while a beer is open, the opener just glides back.
    if (!zones.has(Zone::BottleCap) || beerOpened_) return glide(Place::Opener);
    int cost = foodInfo(kBeer).cost;
    addScore(-cost);
    beerOpened_ = true;
    emit({.type = EventType::Beer, .value = 1});
    sound(sound::kBottleOpen);
    return {.outcome = Outcome::Opened, .cost = cost};
}

// The beer was paid for at opening, so no cost is reported here. Unlike the plated dish, it has no
// bin case.
DropResult Kitchen::dropBeer(ZoneSet zones) {
    if (!touchable() || !beerOpened_) return {};
    int table = servingTable(zones);
    if (table < 0) return glide(Place::Beer);
    bool correct = tables_[tableAt(table)].order == kBeer;
    serveBeer(table);
    return {.outcome = correct ? Outcome::Served : Outcome::ServedWrong, .table = table};
}

}  // namespace stallora::cooking
