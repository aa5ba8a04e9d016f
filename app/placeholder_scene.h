// The plain screen shown for a scene that is not built yet: the backdrop, the scene's name and
// one button for each scene it leads to, so that a person can follow the road from start-up.
#pragma once

#include <string>

#include "game/scene_flow.h"
#include "platform/scene_manager.h"

namespace stallora::app {

class PlaceholderScene : public platform::Scene {
public:
    explicit PlaceholderScene(std::string name) : name_(std::move(name)) {}
    // Logs "Placeholder scene: NAME".
    void setUp() override;
    void build(platform::Group& view) override;

private:
    std::string name_;
    game::SceneFlow flow_;
};

}  // namespace stallora::app
