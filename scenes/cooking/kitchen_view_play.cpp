// Showing what the kitchen reports: each event becomes a change of pictures, a motion or a sound.
#include "platform/runtime.h"
#include "scenes/cooking/food_art.h"
#include "scenes/cooking/kitchen_view.h"
#include "scenes/level/sprites.h"

namespace stallora::cooking {

namespace {

std::string wokFoodName(int wok) { return wok == 0 ? "food1" : "food2"; }

// Makes a sprite that stands on one frame of its strip, for food on the board, in the woks, on the
// plate and at the tables. Frames count from 1. The caller gives it a name and, where needed, a
// drag.
platform::Handle<platform::Sprite> newFoodSprite(platform::Group& parent, const Sprite& art, int frames,
                                                 int frame, Point at) {
    auto sheet = platform::newImageSheet(art.picture, art.frameWidth, art.frameHeight, frames);
    auto sprite = platform::newSprite(parent, std::move(sheet));
    sprite->xScale = art.scaleX;
    sprite->yScale = art.scaleY;
    sprite->x = at.x;
    sprite->y = at.y;
    sprite->setFrame(frame);
    return sprite;
}

// One strip holds the finished dishes, and doneFrame picks the one to show. The scale of 1 is used
// at the tables; showPlate replaces it.
Sprite doneArt() {
    return {std::string(kDoneStrip), kDoneFrameWidth, kDoneFrameHeight, 1, 1};
}
constexpr int kDoneFrames = 12;

}  // namespace

// Passes the view's owner explicitly, so a tween started from another tween's completion gets the
// same owner as the rest.
platform::TweenId KitchenView::tween(platform::Handle<platform::Node> target, platform::TweenParams params) {
    return platform::runtime().tweens.to(target, std::move(params), owner_);
}

// The meaning of an event's value depends on its type: a board state, a time, a frame, a cockroach
// phase, or 1 and 0 for on and off. The casts below rely on the sender having filled in the
// matching one.
void KitchenView::play(const Event& e) {
    platform::OwnerScope scope(owner_);
    auto& rt = platform::runtime();
    switch (e.type) {
        case EventType::Sound: rt.audio().play(std::string(e.name)); break;
        case EventType::ScoreChanged:
            // Reads the score from the kitchen and not from the event, so the line shows the
            // current total.
            scoreLine_.showScore(model_.levelScore());
            break;
        case EventType::TimeChanged:
            scoreLine_.showTime(e.value);
            break;
        case EventType::BoardChanged: showBoard(static_cast<BoardState>(e.value), e.kind); break;
        case EventType::KnifeStroke: knifeStroke(e.value == 1, e.duration); break;
        case EventType::WokFood:
            // No food means the wok was emptied; for a real kind the value is the frame to show.
            if (e.kind == kNoFood) {
                removeWokFood(e.wok);
            } else {
                showWokFood(e.wok, e.kind, e.value);
            }
            break;
        case EventType::WokBurnt: layBurntMark(e.wok); break;
        case EventType::Stir: stirWok(e.wok, e.duration); break;
        case EventType::Flame: {
            auto& flame = woks_[static_cast<std::size_t>(e.wok)].flame;
            if (!flame) break;
            flame->isVisible = e.value == 1;
            // Paused as well as hidden, so that the loop does not run on unseen.
            if (e.value == 1) flame->play(); else flame->pause();
            break;
        }
        case EventType::Spatula: {
            auto& spatula = woks_[static_cast<std::size_t>(e.wok)].spatula;
            if (!spatula) break;
            spatula->isVisible = e.value == 1;
            // Food put into the layer after the spatula would otherwise cover it.
            if (e.value == 1) spatula->toFront();
            break;
        }
        case EventType::Sparkle: {
            auto& sparkle = woks_[static_cast<std::size_t>(e.wok)].sparkle;
            if (!sparkle) break;
            sparkle->isVisible = e.value == 1;
            if (e.value == 1) {
                sparkle->toFront();
                sparkle->play();
            } else {
                sparkle->pause();
            }
            break;
        }
        case EventType::Plate: showPlate(e.kind); break;
        case EventType::Bubble: showBubble(e.table, e.kind); break;
        case EventType::Customers: showCustomers(e.table, e.value == 1, e.name); break;
        case EventType::ServedDish: showServedDish(e.table, e.kind); break;
        case EventType::Beer: showBeer(e.value == 1); break;
        case EventType::Cockroach: cock_.show(static_cast<CockroachPhase>(e.value), e.duration); break;
        case EventType::LevelEnded: break;  // the scene runs the end steps
    }
}

// Brings board, knife and food into line with the reported state. CutLifted counts as not busy, so
// the board looks empty and the knife is hidden while the food object itself lives on in the hand.
void KitchenView::showBoard(BoardState state, FoodKind kind) {
    bool busy = state == BoardState::Raw || state == BoardState::Cut;
    if (board_) board_->setFrame(busy ? 2 : 1);
    if (knife_) {
        knife_->isVisible = busy;
        if (busy) knife_->toFront();
    }
    if (!food_) return;
    switch (state) {
        case BoardState::Raw: {
            platform::remove(boardFood_);
            const CounterFood* counter = counterFood(kind);
            // A kind without a counter food leaves the board without an object.
            if (!counter) break;
            const Placement& p = counter->place;
            // The crab lies at the board zone's centre, the lobster a little below it.
            Point at = kLayout.cutFood;
            if (kind == kLobster) at.y += kLayout.rawLobsterBelowBoard;
            // Uses the counter's own picture, made smaller: a crab frame 100 wide is shown 60
            // wide, a lobster frame 70.
            Sprite art{std::string(p.picture), static_cast<int>(p.width), static_cast<int>(p.height),
                       kind == kLobster ? 0.7 : 0.6, kind == kLobster ? 0.7 : 0.6};
            boardFood_ = newFoodSprite(*food_, art, counter->frames, 1, at);
            boardFood_->name = "rawFoodInBoard";
            // The tap only asks the kitchen to chop; the picture changes when the kitchen reports
            // back.
            boardFood_->tapListener = [this](const platform::TapEvent&) {
                platform::OwnerScope scope(owner_);
                return model_.tapBoard();
            };
            if (knife_) knife_->toFront();
            break;
        }
        case BoardState::Cut:
            // The name tells raw from cut food. When cut food returns from the hand the state is
            // Cut again, but the object is already named foodInBoard, so it and its drag are kept.
            if (boardFood_ && boardFood_->name == "rawFoodInBoard") {
                // The last chop: the raw food becomes the cut food, ready to drag.
                platform::remove(boardFood_);
                boardFood_ = newFoodSprite(*food_, wokStrip(kind), 4, 1, kLayout.cutFood);
                boardFood_->name = "foodInBoard";
                attachCutFood(boardFood_);
                if (knife_) knife_->toFront();
            }
            break;
        case BoardState::CutLifted: break;  // the cut food is in the player's hand
        case BoardState::Free:
            // Ends both raw and cut food, whichever lies here; the drag goes with it.
            platform::remove(boardFood_);
            cutDrag_.reset();
            break;
    }
}

// Each stroke is one half of a chop: down gathers speed towards the board, up starts fast and
// slows down at the resting height.
void KitchenView::knifeStroke(bool down, platform::Millis duration) {
    if (!knife_) return;
    knife_->toFront();
    // A stroke still running would go on moving y against the new one.
    platform::runtime().tweens.cancel(knifeTween_);
    // The chop lands when the down-stroke's time is up, whatever frame the tween reached.
    if (!down) knife_->y = kLayout.knife.at.y + kKnifeStroke;
    platform::TweenParams p;
    p.time = duration;
    p.easing = down ? platform::easing::inExpo : platform::easing::outExpo;
    p.y = kLayout.knife.at.y + (down ? kKnifeStroke : 0);
    knifeTween_ = tween(knife_, p);
}

// The same kind only changes its frame, which keeps the object, its rotation and its drag. Another
// kind needs a different strip, so the object is replaced.
void KitchenView::showWokFood(int wok, FoodKind kind, int frame) {
    if (!food_) return;
    auto& w = woks_[static_cast<std::size_t>(wok)];
    if (w.food && w.foodKind == kind) {
        w.food->setFrame(frame);
        return;
    }
    // New food, or a combined dish in place of what fried: a fresh object under the same name.
    double rotation = 0;
    // Read before the old object is removed, so the new food lies turned as the old one did, for
    // example at 180 after one stir.
    if (w.food) rotation = w.food->rotation;
    platform::remove(w.food);
    w.foodDrag.reset();
    w.food = newFoodSprite(*food_, wokStrip(kind), 4, frame, kLayout.wokFood[static_cast<std::size_t>(wok)]);
    w.food->name = wokFoodName(wok);
    w.food->rotation = rotation;
    w.foodKind = kind;
    // The new food was added above an existing burnt mark and would hide it.
    if (w.burnt) w.burnt->toFront();
    attachWokFood(wok);
}

// The mark goes with the food it lay on, and the kind is reset so that the wok counts as empty.
void KitchenView::removeWokFood(int wok) {
    auto& w = woks_[static_cast<std::size_t>(wok)];
    platform::remove(w.food);
    platform::remove(w.burnt);
    w.foodDrag.reset();
    w.foodKind = kNoFood;
}

void KitchenView::layBurntMark(int wok) {
    auto& w = woks_[static_cast<std::size_t>(wok)];
    if (!food_ || !w.food) return;
    Sprite art = burntMark(w.foodKind);
    // A repeated report replaces the mark, so marks do not pile up.
    platform::remove(w.burnt);
    w.burnt = platform::newImage(*food_, art.picture, art.frameWidth, art.frameHeight);
    w.burnt->name = "burnt" + std::to_string(wok + 1);
    w.burnt->xScale = art.scaleX;
    w.burnt->yScale = art.scaleY;
    w.burnt->x = w.food->x;
    w.burnt->y = w.food->y;
    // Starts with the food's rotation; stirWok then turns both by the same amount and they stay
    // aligned.
    w.burnt->rotation = w.food->rotation;
}

// The food turns half round at once, while the spatula takes the whole duration: a stir of 300 ms
// moves it down for 150 and back up for 150.
void KitchenView::stirWok(int wok, platform::Millis duration) {
    auto& w = woks_[static_cast<std::size_t>(wok)];
    if (w.food) w.food->rotation += 180;
    if (w.burnt) w.burnt->rotation += 180;
    if (!w.spatula) return;
    const Placement& home = kLayout.spatulas[static_cast<std::size_t>(wok)];
    platform::runtime().tweens.cancel(w.spatulaTween);
    // A cancelled stir can leave the spatula part way down and tilted, so each stir starts again
    // from the resting place.
    w.spatula->y = home.at.y;
    w.spatula->rotation = 0;
    platform::TweenParams down;
    down.time = duration / 2;
    down.easing = platform::easing::inExpo;
    down.y = home.at.y + kSpatulaStroke;
    down.rotation = kSpatulaTurnDegrees;
    // Captures a copy of the home placement and the wok's number, and looks the wok up again when
    // the way down is complete.
    down.onComplete = [this, wok, home, duration](platform::Node&) {
        platform::TweenParams up;
        up.time = duration / 2;
        up.easing = platform::easing::outExpo;
        up.y = home.at.y;
        up.rotation = 0;
        auto& spatula = woks_[static_cast<std::size_t>(wok)];
        // Stored in place of the finished first half, so the next stir can cancel the way up too.
        spatula.spatulaTween = tween(spatula.spatula, up);
    };
    w.spatulaTween = tween(w.spatula, down);
}

// The old dish and its drag go first in every case, so a new kind replaces it and no food just
// clears the plate.
void KitchenView::showPlate(FoodKind kind) {
    platform::remove(plated_);
    platedDrag_.reset();
    if (kind == kNoFood || !food_) return;
    plated_ = newFoodSprite(*food_, doneArt(), kDoneFrames, doneFrame(kind), kLayout.platedDish);
    // Overrides the scale of doneArt, so the same dish can have another size here than at a table.
    plated_->xScale = plated_->yScale = kLayout.platedDishScale;
    plated_->name = "done";
    attachPlatedDish();
}

// A table has at most one bubble. The kitchen reports no food when the order is served or given
// up, which only removes it.
void KitchenView::showBubble(int table, FoodKind kind) {
    auto& bubble = bubbles_[static_cast<std::size_t>(table)];
    platform::remove(bubble);
    if (kind == kNoFood || !food_) return;
    Sprite art = orderBubble(kind);
    bubble = platform::newImage(*food_, art.picture, art.frameWidth, art.frameHeight);
    bubble->name = "table" + std::to_string(table);
    bubble->xScale = art.scaleX;
    bubble->yScale = art.scaleY;
    const Point& at = kLayout.bubbles[static_cast<std::size_t>(table)];
    bubble->x = at.x;
    bubble->y = at.y;
}

// The name must be one that customerSequences built. Only orderers have "order", "angry" and
// "wrong", and the kitchen reports these without the everyone flag; eating and drinking are
// reported for the whole table.
void KitchenView::showCustomers(int table, bool everyone, std::string_view sequence) {
    level::playAtTable(kCustomers, customers_, table, everyone, sequence);
}

void KitchenView::showServedDish(int table, FoodKind kind) {
    auto& dish = served_[static_cast<std::size_t>(table)];
    platform::remove(dish);
    if (kind == kNoFood || !food_) return;
    const Rect& zone = zoneRect(tableZone(table));
    // Placed at the position of the table's drop zone. No drag is attached, so a served dish stays
    // put until endBusy reports it gone.
    dish = newFoodSprite(*food_, doneArt(), kDoneFrames, doneFrame(kind), {zone.x, zone.y});
    dish->name = "served" + std::to_string(table);
}

// Opening plays the six frames once and holds on the last, which the sequence repeats.
void KitchenView::showBeer(bool opened) {
    if (!beer_) return;
    if (opened) {
        beer_->setSequence("open");
        beer_->play();
        return;
    }
    // Served: back at its place, closed and still.
    if (beerDrag_) beerDrag_->jumpTo(kLayout.beer.at.x, kLayout.beer.at.y);
    // This sequence is a single frame, so it needs no play call.
    beer_->setSequence("closed");
}

void KitchenView::stopCockroach() { cock_.stop(); }

}  // namespace stallora::cooking
