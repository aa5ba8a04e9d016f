// Every scene of the game by name, and which scenes each one leads to. Screens not built yet
// show these roads as buttons, so the way from start-up can be followed as far as it goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stallora::game {

// One road out of a scene: the scene it leads to, and the level it sets first (the level
// selections set `level` before they enter a tutorial).
struct SceneRoad {
    std::string to;
    std::optional<int> level;
};

struct SceneFlow {
    std::string name;
    std::string screen;  // what the screen is, in a few words
    std::vector<SceneRoad> roads;
};

// The scenes of this edition, in the order of the flow; edition-dependent roads (the level
// selection) are already resolved.
std::vector<SceneFlow> sceneFlow();
// The flow row of one scene, or nothing for an unknown name.
std::optional<SceneFlow> sceneFlowOf(const std::string& name);

// The level selection of this edition: "new_levelselect", or "levelselect" in the Zarvik edition
// (the main menu, the pause screen's exit and the results screen's exit go there).
std::string levelSelectScene();

// The first scene after start-up.
inline constexpr const char* kFirstScene = "splash";

}  // namespace stallora::game
