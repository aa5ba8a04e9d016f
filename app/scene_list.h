// The scenes the game registers with the scene manager. A screen that is built adds its line to
// the table in scene_list.cpp; every other scene of the flow gets the placeholder screen.
#pragma once

#include <string>
#include <vector>

#include "platform/scene_manager.h"

namespace stallora::app {

struct SceneEntry {
    const char* name;
    platform::SceneFactory factory;
    // What the scene will show, for the loading screen before it to make ahead (none: made when drawn).
    platform::ScenePictures pictures = {};
};

// The scenes that are built, by name.
const std::vector<SceneEntry>& builtScenes();

// Registers every built scene, then a placeholder for each scene of the flow without one.
void registerScenes(platform::SceneManager& scenes);

}  // namespace stallora::app
