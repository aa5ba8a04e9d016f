// What the kitchen's touches do: every drag ends in one call on the kitchen, whose answer says
// whether the object glides back, jumps back or is gone.
#include "platform/runtime.h"
#include "scenes/cooking/kitchen_view.h"

namespace stallora::cooking {

using level::glideParams;
using level::makeDraggable;
using level::screenRect;

namespace {

ZoneSet zonesUnder(const platform::Node& node) { return zonesHit(screenRect(node)); }

// A refused drop glides home (as does one the kitchen ignored, so nothing is left stranded
// where the finger let go). A used counter food or opener jumps home at once, so the counter
// always looks the same; anything else that was used is gone.
enum class WhenUsed { Stays, JumpsHome };
void backHome(const std::shared_ptr<Drag>& drag, const DropResult& r, Point home, WhenUsed used) {
    if (!drag) return;
    if (r.outcome == Outcome::GlidesBack || r.outcome == Outcome::Ignored) {
        drag->glideTo(home.x, home.y);
    } else if (used == WhenUsed::JumpsHome) {
        drag->jumpTo(home.x, home.y);
    }
}

}  // namespace

std::shared_ptr<Drag> KitchenView::draggable(platform::Handle<platform::Node> node, DragHooks hooks) {
    return makeDraggable(std::move(node), std::move(hooks), dragLayer_);
}

void KitchenView::attachCounterFood(std::size_t index) {
    const CounterFood& food = kCounterFoods[index];
    const FoodKind kind = food.kind;
    const Point home = food.place.at;
    counterDrags_[index] = draggable(counter_[index], {
        .canStart = [this] { return canTouch(); },
        .began = {},
        .moved = {},
        .dropped =
            [this, index, kind, home](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                DropResult r = model_.dropCounterFood(kind, zonesUnder(n));
                backHome(counterDrags_[index], r, home, WhenUsed::JumpsHome);
            },
    });
}

void KitchenView::attachCutFood(platform::Handle<platform::Sprite> cut) {
    cutLifted_ = false;
    cutDrag_ = draggable(cut, {
        .canStart = [this] { return canTouch(); },
        .began = {},
        .moved =
            [this](platform::Node&) {
                // The first move frees the board.
                if (cutLifted_) return;
                cutLifted_ = true;
                platform::OwnerScope scope(owner_);
                model_.liftCutFood();
            },
        .dropped =
            [this](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                cutLifted_ = false;
                std::shared_ptr<Drag> drag = cutDrag_;
                DropResult r = model_.dropCutFood(zonesUnder(n));
                backHome(drag, r, kLayout.cutFood, WhenUsed::Stays);
            },
    });
}

void KitchenView::burntMarksToFront(platform::Node& dragged) {
    for (auto& w : woks_)
        if (w.burnt) w.burnt->toFront();
    dragged.toFront();
}

void KitchenView::attachWokFood(int wok) {
    auto& w = woks_[static_cast<std::size_t>(wok)];
    // A tap stirs while the fire burns; once it is out the food can be dragged.
    w.food->tapListener = [this, wok](const platform::TapEvent&) {
        platform::OwnerScope scope(owner_);
        return model_.stir(wok);
    };
    w.foodDrag = draggable(w.food, {
        .canStart = [this, wok] { return canTouch() && model_.wokFoodDraggable(wok); },
        .began = [this](platform::Node& n) { burntMarksToFront(n); },
        .moved = {},
        .dropped =
            [this, wok](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                std::shared_ptr<Drag> drag = woks_[static_cast<std::size_t>(wok)].foodDrag;
                DropResult r = model_.dropWokFood(wok, zonesUnder(n));
                backHome(drag, r, kLayout.wokFood[static_cast<std::size_t>(wok)], WhenUsed::Stays);
            },
        // The burnt mark stays on its food: in the hand, gliding home and back in the wok.
        .rider = [this, wok]() -> platform::Node* { return woks_[static_cast<std::size_t>(wok)].burnt.get(); },
    });
}

void KitchenView::attachPlatedDish() {
    platedDrag_ = draggable(plated_, {
        .canStart = [this] { return canTouch(); },
        .began = [this](platform::Node& n) { burntMarksToFront(n); },
        .moved = {},
        .dropped =
            [this](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                std::shared_ptr<Drag> drag = platedDrag_;
                DropResult r = model_.dropPlatedDish(zonesUnder(n));
                backHome(drag, r, kLayout.platedDish, WhenUsed::Stays);
            },
    });
}

void KitchenView::attachDrinks() {
    openerDrag_ = draggable(opener_, {
        .canStart = [this] { return canTouch(); },
        .began = {},
        .moved = {},
        .dropped =
            [this](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                DropResult r = model_.dropOpener(zonesUnder(n));
                backHome(openerDrag_, r, kLayout.opener.at, WhenUsed::JumpsHome);
            },
    });
    // The bottle can be dragged only once it is open.
    beerDrag_ = draggable(beer_, {
        .canStart = [this] { return canTouch() && model_.beerOpened(); },
        .began = {},
        .moved = {},
        .dropped =
            [this](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                DropResult r = model_.dropBeer(zonesUnder(n));
                backHome(beerDrag_, r, kLayout.beer.at, WhenUsed::Stays);
            },
    });
}

void KitchenView::detachDragHandlers() {
    // Whatever is in the hand goes home first, so nothing stays lifted over the kitchen or
    // stuck mid-screen under the results.
    for (std::size_t i = 0; i < counter_.size(); ++i) {
        if (counterDrags_[i]) counterDrags_[i]->letGo(kCounterFoods[i].place.at.x, kCounterFoods[i].place.at.y);
        if (counter_[i]) counter_[i]->touchListener = nullptr;
    }
    if (cutDrag_) cutDrag_->letGo(kLayout.cutFood.x, kLayout.cutFood.y);
    for (std::size_t w = 0; w < woks_.size(); ++w)
        if (woks_[w].foodDrag) woks_[w].foodDrag->letGo(kLayout.wokFood[w].x, kLayout.wokFood[w].y);
    if (platedDrag_) platedDrag_->letGo(kLayout.platedDish.x, kLayout.platedDish.y);
    if (beerDrag_) beerDrag_->letGo(kLayout.beer.at.x, kLayout.beer.at.y);
    if (openerDrag_) openerDrag_->letGo(kLayout.opener.at.x, kLayout.opener.at.y);
    if (beer_) beer_->touchListener = nullptr;
    if (opener_) opener_->touchListener = nullptr;
}

}  // namespace stallora::cooking
