// The kitchen on screen: builds every picture, zone and button from the layout tables, turns
// touches into calls on the kitchen and plays what the kitchen reports.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display.h"
#include "platform/owner.h"
#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_hud.h"
#include "scenes/level/cockroach_view.h"
#include "scenes/level/drag.h"

namespace stallora::cooking {

using level::Drag;
using level::DragHooks;

using KitchenViewSetup = level::LevelViewSetup;

class KitchenView {
public:
    KitchenView(platform::Group& view, Kitchen& kitchen, KitchenViewSetup setup);
    ~KitchenView();
    KitchenView(const KitchenView&) = delete;
    KitchenView& operator=(const KitchenView&) = delete;

    // Builds the kitchen (`drawUI`) with its zones, flames, sparkles and cockroach hidden, the
    // group of moving food objects above it, and above both the layer that holds what is dragged.
    void drawUI();
    // Removes the kitchen's display, the food group and the drag layer, for a rebuild.
    void removeUI();
    // Shows one change the kitchen reported.
    void play(const Event& event);
    // The end of the level: the counter foods, the beer and the opener let go of their touches;
    // whatever is in the hand (those, the cut food, wok food, the plated dish) jumps home.
    void detachDragHandlers();
    // Leaving through the pause screen: the cockroach stops where it is.
    void stopCockroach();
    // The clean-up shows "0" and hides the flames and sparkles before the objects go.
    void cleanUp();

    platform::Node* background() const { return background_.get(); }
    platform::Group* kitchenGroup() const { return kitchen_.get(); }
    platform::Group* foodGroup() const { return food_.get(); }

private:
    struct WokView {
        platform::Handle<platform::Image> picture;
        platform::Handle<platform::Sprite> flame;
        platform::Handle<platform::Sprite> sparkle;
        platform::Handle<platform::Image> spatula;
        platform::Handle<platform::Sprite> food;
        FoodKind foodKind = kNoFood;
        std::shared_ptr<Drag> foodDrag;
        platform::Handle<platform::Image> burnt;
        platform::TweenId spatulaTween = platform::kNoTween;
    };

    // kitchen_view.cpp: building.
    void drawBackground();
    void drawCustomers();
    void drawStations();
    void drawCounter();
    void drawDrinks();
    void drawCockroach();
    void drawScoreLine();

    // kitchen_view_play.cpp: showing the kitchen's reports.
    void showBoard(BoardState state, FoodKind kind);
    void knifeStroke(bool down, platform::Millis duration);
    void showWokFood(int wok, FoodKind kind, int frame);
    void removeWokFood(int wok);
    void layBurntMark(int wok);
    void stirWok(int wok, platform::Millis duration);
    void showPlate(FoodKind kind);
    void showBubble(int table, FoodKind kind);
    void showCustomers(int table, bool everyone, std::string_view sequence);
    void showServedDish(int table, FoodKind kind);
    void showBeer(bool opened);
    platform::TweenId tween(platform::Handle<platform::Node> target, platform::TweenParams params);

    // kitchen_view_touch.cpp: what touches do.
    std::shared_ptr<Drag> draggable(platform::Handle<platform::Node> node, DragHooks hooks);
    void attachCounterFood(std::size_t index);
    void attachCutFood(platform::Handle<platform::Sprite> cut);
    void attachWokFood(int wok);
    void attachPlatedDish();
    void attachDrinks();
    bool canTouch() const { return model_.touchable(); }
    void burntMarksToFront(platform::Node& dragged);

    platform::Group& view_;
    Kitchen& model_;
    KitchenViewSetup setup_;
    platform::OwnerId owner_;

    platform::Handle<platform::Group> kitchen_;
    platform::Handle<platform::Group> food_;
    platform::Handle<platform::Group> dragLayer_;  // the object in the hand, over everything
    platform::Handle<platform::Image> background_;
    std::array<platform::Handle<platform::Sprite>, 7> customers_;
    std::array<platform::Handle<platform::Sprite>, 6> counter_;
    std::array<std::shared_ptr<Drag>, 6> counterDrags_;
    platform::Handle<platform::Sprite> board_;
    platform::Handle<platform::Image> knife_;
    platform::TweenId knifeTween_ = platform::kNoTween;
    platform::Handle<platform::Sprite> boardFood_;  // "rawFoodInBoard", then "foodInBoard"
    std::shared_ptr<Drag> cutDrag_;
    bool cutLifted_ = false;
    std::array<WokView, kWoks> woks_;
    platform::Handle<platform::Sprite> plated_;
    std::shared_ptr<Drag> platedDrag_;
    std::array<platform::Handle<platform::Image>, kTables> bubbles_;
    std::array<platform::Handle<platform::Sprite>, kTables> served_;
    platform::Handle<platform::Sprite> beer_;
    std::shared_ptr<Drag> beerDrag_;
    platform::Handle<platform::Image> opener_;
    std::shared_ptr<Drag> openerDrag_;
    level::CockroachView cock_;
    level::ScoreLine scoreLine_;
};

}  // namespace stallora::cooking
