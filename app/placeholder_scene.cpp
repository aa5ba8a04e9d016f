#include "app/placeholder_scene.h"

#include "game/backdrop.h"
#include "game/globals.h"
#include "game/tap_sound.h"
#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace stallora::app {

namespace {
using namespace stallora::platform;

struct PlaceholderLayout {
    static constexpr double kTitleY = -110;
    static constexpr double kScreenY = -78;
    static constexpr double kFirstButtonY = -30;
    static constexpr double kButtonStep = 40;
    static constexpr double kButtonWidth = 220, kButtonHeight = 32;
    static constexpr Color kButton{242, 107, 79, 255};
    static constexpr Color kButtonPressed{178, 52, 36, 255};
    static constexpr Color kText{255, 255, 255, 255};
};

// A road to "playlevel" with level 3 reads "playlevel (level 3)"; without a level only the scene's
// name is shown.
std::string roadLabel(const game::SceneRoad& road) {
    return road.level ? road.to + " (level " + std::to_string(*road.level) + ")" : road.to;
}

void addRoadButton(Group& view, const game::SceneRoad& road, double y) {
    using L = PlaceholderLayout;
    auto button = newGroup(view);
    button->id = road.to;
    button->y = y;
    auto face = newRect(*button, L::kButtonWidth, L::kButtonHeight, L::kButton);
    newText(*button, roadLabel(road), {.font = game::globals().textFontName, .size = 16, .color = L::kText,
                                       .align = TextAlign::Center});
    button->touchListener = [face](const TouchEvent& e) {
        // Began alone gives the pressed colour; every other phase, a move included, restores the
        // normal one. The handle is tested in case the rectangle is gone.
        if (face) face->fillColor = e.phase == TouchPhase::Began ? L::kButtonPressed : L::kButton;
        return true;
    };
    // The road is copied into the listener, so it does not depend on the reference passed in.
    button->tapListener = [road](const TapEvent&) {
        game::playTap();
        // Set before the scene change, so that the next scene finds the new level when it starts.
        if (road.level) game::globals().level = *road.level;
        runtime().scenes.gotoScene(road.to);
        return true;
    };
}
}  // namespace

void PlaceholderScene::setUp() {
    consoleLine("Placeholder scene: " + name_);
    // A name the flow does not know gets an entry with no screen text and no roads, so build still
    // works but adds no buttons.
    flow_ = game::sceneFlowOf(name_).value_or(game::SceneFlow{name_, "", {}});
}

void PlaceholderScene::build(Group& view) {
    using L = PlaceholderLayout;
    game::fillBackdrop(view);
    auto title = newText(view, name_, {.font = game::globals().numberFontName, .size = 30, .color = L::kText,
                                       .align = TextAlign::Center, .embossed = true});
    title->id = "sceneName";
    title->y = L::kTitleY;
    auto screen = newText(view, flow_.screen + " (not built yet)",
                          {.font = game::globals().textFontName, .size = 14, .color = L::kText, .align = TextAlign::Center});
    screen->y = L::kScreenY;
    double y = L::kFirstButtonY;
    for (const auto& road : flow_.roads) {
        addRoadButton(view, road, y);
        // The buttons go down the screen from -30: the second is at 10, the third at 50.
        y += L::kButtonStep;
    }
}

}  // namespace stallora::app
