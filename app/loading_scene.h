// The loading scenes ("loadlevel", "loadlevelsign", "loadmainmenu", "loadlevelselect"): a
// loading picture in the player's language over the backdrop, then their target scene 1000 ms
// later, its pictures made meanwhile on the picture workers. They take no input. The screen that
// leads to one makes its picture ahead (pictures()), so the tap that leaves it does not wait.
#pragma once

#include <string>
#include <vector>

#include "platform/display/picture_need.h"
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
    // The loading picture, in the language saved now.
    static std::vector<platform::PictureNeed> pictures();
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
