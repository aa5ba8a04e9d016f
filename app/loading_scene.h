// The loading scenes ("loadlevel", "loadlevelsign", "loadmainmenu", "loadlevelselect"): a
// loading picture in the player's language over the backdrop, then their target scene 1000 ms
// later, its pictures made meanwhile on the picture workers. They take no input.
#pragma once

#include <string>

#include "platform/scene_manager.h"
#include "platform/timers.h"

namespace stallora::app {

struct LoadingTarget {
    const char* name;
    const char* target;
    // "loadmainmenu" makes the backdrop the default background colour instead of a rectangle.
    bool backdropAsBackground;
};

// The four loading scenes and where they lead.
inline constexpr LoadingTarget kLoadingScenes[] = {
    {"loadlevel", "playlevel", false},
    {"loadlevelsign", "signlevel", false},
    {"loadmainmenu", "mainmenu", true},
    {"loadlevelselect", "levelselect", false},
};

class LoadingScene : public platform::Scene {
public:
    static constexpr platform::Millis kDelay = 1000;

    explicit LoadingScene(LoadingTarget target) : target_(target) {}
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

private:
    LoadingTarget target_;
    std::string stem_;
    platform::TimerId timer_ = platform::kNoTimer;
    platform::Handle<platform::Group> view_;
};

}  // namespace stallora::app
