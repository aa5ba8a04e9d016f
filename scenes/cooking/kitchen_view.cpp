/*
 * Builds and removes the kitchen's display. drawUI makes the layers for the kitchen, the food and
 * the dragged object, fills them from the layout tables and the player's purchases, and adds the
 * score line last. Flames, knife, spatulas and sparkles are made hidden and kept in members, which
 * later reports from the kitchen switch on. Touch callbacks go the other way: they enter the
 * stored owner and call the model. removeUI clears the display for another drawUI, while cleanUp
 * leaves the kitchen layer and the score line in place.
 */
#include "scenes/cooking/kitchen_view.h"

#include "game/backdrop.h"
#include "platform/runtime.h"
#include "scenes/cooking/food_art.h"
#include "scenes/cooking/kitchen_sequences.h"
#include "scenes/cooking/tools.h"
#include "scenes/level/press_button.h"
#include "scenes/level/sprites.h"

namespace stallora::cooking {

using level::newLayer;
using level::newPressButton;
using level::newStrip;
using level::place;
using level::toSprite;

// Keeps references to the group and the kitchen, so both must outlive the view. The owner current
// at this moment is stored, because drawing and callbacks run later, when another one may be
// current.
KitchenView::KitchenView(platform::Group& view, Kitchen& kitchen, KitchenViewSetup setup)
    : view_(view), model_(kitchen), setup_(std::move(setup)), owner_(platform::currentOwner()) {}

KitchenView::~KitchenView() = default;

void KitchenView::drawUI() {
    platform::OwnerScope scope(owner_);
    platform::runtime().background = game::kBackdropColor;
    kitchen_ = newLayer(view_, "kitchen");
    food_ = newLayer(view_, "food");
    // Made before anything is draggable: every drag lifts its object into it.
    dragLayer_ = newLayer(view_, "dragging");
    // Drawn from back to front: the background comes first, and the customers and stations are
    // added over it in the same group.
    drawBackground();
    drawCustomers();
    drawStations();
    drawCounter();
    drawCockroach();
    drawDrinks();
    // The knife and the spatulas move with the food above the kitchen.
    const Owned& owned = model_.owned();
    // The picture depends on the knife the player owns, while the size comes from the layout for
    // each of them.
    knife_ = platform::newImage(*food_, std::string(knifePicture(owned)), kLayout.knife.width, kLayout.knife.height);
    place(*knife_, kLayout.knife);
    knife_->isVisible = false;
    for (int w = 0; w < kWoks; ++w) {
        const Placement& p = kLayout.spatulas[static_cast<std::size_t>(w)];
        auto& wok = woks_[static_cast<std::size_t>(w)];
        wok.spatula = platform::newImage(*food_, std::string(getSpatula(owned)), p.width, p.height);
        place(*wok.spatula, p);
        wok.spatula->isVisible = false;
        const Placement& s = kLayout.sparkles[static_cast<std::size_t>(w)];
        wok.sparkle = newStrip(*food_, s, kSparkleFrames,
                               {toSprite({"sparkle", {1, 2}, kSparkleLoopMs, true})});
        wok.sparkle->isVisible = false;
    }
    drawScoreLine();
}

// Removing the three layers and the score line takes their children along. The drags are held by
// shared pointers outside the display, so they are let go one by one.
void KitchenView::removeUI() {
    platform::remove(kitchen_);
    platform::remove(food_);
    platform::remove(dragLayer_);
    platform::remove(scoreLine_.group);
    // A fresh WokView also drops the food kind and the tween id, so nothing of the old display's
    // state carries into the next one.
    for (auto& wok : woks_) wok = WokView{};
    boardFood_ = {};
    cutDrag_.reset();
    platedDrag_.reset();
    beerDrag_.reset();
    openerDrag_.reset();
    for (auto& d : counterDrags_) d.reset();
    plated_ = {};
}

void KitchenView::drawBackground() {
    game::fillBackdrop(*kitchen_);
    background_ = platform::newImage(*kitchen_, backgroundPicture(model_.level()), 480, 320);
    background_->name = "background";
    // The drop zones.
    static constexpr std::array<std::string_view, kZoneCount> kZoneNames{
        "zone_board", "zone_wok1", "zone_wok2", "zone_plate", "zone_bin",
        "zone_table0", "zone_table1", "zone_table2", "zone_bottlecap"};
    // Name i goes to zone i, so the names must keep the order of Zone. With too few names the
    // array would still compile and leave the last ones empty.
    for (int i = 0; i < kZoneCount; ++i) {
        level::newDropZone(*kitchen_, std::string(kZoneNames[static_cast<std::size_t>(i)]), zoneRect(static_cast<Zone>(i)));
    }
}

void KitchenView::drawCustomers() {
    for (std::size_t i = 0; i < kCustomers.size(); ++i) {
        const Customer& c = kCustomers[i];
        std::vector<platform::SpriteSequence> sequences;
        for (const auto& s : customerSequences(c)) sequences.push_back(toSprite(s));
        auto sprite = newStrip(*kitchen_, c.place, c.frames, std::move(sequences));
        sprite->id = std::string(c.id);
        sprite->setSequence("normal");
        sprite->play();
        // Stored under the same index as in kCustomers, because showCustomers hands both arrays on
        // together.
        customers_[i] = sprite;
    }
}

void KitchenView::drawStations() {
    const Owned& owned = model_.owned();
    Placement board = kLayout.board;
    board.picture = cuttingBoardPicture(owned);
    // Two frames: showBoard sets the first for an empty board and the second while food lies on
    // it.
    board_ = newStrip(*kitchen_, board, 2);
    for (int w = 0; w < kWoks; ++w) {
        auto i = static_cast<std::size_t>(w);
        auto& wok = woks_[i];
        std::string picture(wokPicture(owned));
        // The size is looked up from the chosen picture, not taken from the layout, since the
        // picture changes with what the player owns.
        PictureSize size = wokPictureSize(picture);
        wok.picture = platform::newImage(*kitchen_, picture, size.width, size.height);
        place(*wok.picture, kLayout.wokPictures[i]);
        // The left wok exists only once bought.
        wok.picture->isVisible = model_.wokOwned(w);
        wok.flame = newStrip(*kitchen_, kLayout.flames[i], kFlameFrames,
                             {toSprite({"burn", {1, 2}, kFlameLoopMs, true})});
        wok.flame->isVisible = false;
        // Both fire-off buttons are always there, the left one too without its wok.
        const Placement& off = kLayout.fireOffButtons[i];
        // The wok number is captured by value, as the loop variable is gone when the button is
        // pressed.
        newPressButton(*kitchen_, off, "images/button_off-over.png", off.at, [this, w] {
            platform::OwnerScope scope(owner_);
            model_.fireOff(w);
        });
    }
}

void KitchenView::drawCounter() {
    for (std::size_t i = 0; i < kCounterFoods.size(); ++i) {
        const CounterFood& food = kCounterFoods[i];
        auto sprite = newStrip(*kitchen_, food.place, food.frames, {toSprite(counterSequence(food))});
        if (food.frames > 1) sprite->play();
        // Hidden foods get a sprite and their touch handling too, so counter_ has an entry for
        // each counter food.
        sprite->isVisible = model_.counterFoodShown(food.kind);
        counter_[i] = sprite;
        // Passes only the index, so the sprite has to be in counter_ before this call.
        attachCounterFood(i);
    }
}

void KitchenView::drawCockroach() {
    cock_.draw(*kitchen_, owner_, [this] {
        platform::OwnerScope scope(owner_);
        return model_.hitCockroach();
    });
}

void KitchenView::drawDrinks() {
    beer_ = newStrip(*kitchen_, kLayout.beer, kBeerFrames,
                     {toSprite({"closed", {1}, 0, false}), toSprite(beerOpening())});
    opener_ = platform::newImage(*kitchen_, std::string(kLayout.opener.picture), kLayout.opener.width,
                                 kLayout.opener.height);
    place(*opener_, kLayout.opener);
    // Takes no arguments, so the beer and the opener are stored in their members first.
    attachDrinks();
}

void KitchenView::drawScoreLine() {
    // Goes straight into the view and not into a layer, which is why removeUI removes its group
    // separately.
    scoreLine_ = level::drawScoreLine(view_, setup_, model_.businessTime());
}

void KitchenView::cleanUp() {
    scoreLine_.showScore(0);
    for (auto& wok : woks_) {
        // The tests skip woks that have no sprites, as after removeUI has reset them.
        if (wok.flame) wok.flame->isVisible = false;
        if (wok.sparkle) wok.sparkle->isVisible = false;
    }
    // The sparkles, spatulas and knife go with this layer. The flames belong to the kitchen layer,
    // which stays, so for them the hiding above is what counts.
    platform::remove(food_);
    platform::remove(dragLayer_);
}

}  // namespace stallora::cooking
