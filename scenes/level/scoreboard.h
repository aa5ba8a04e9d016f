// The results step both kinds of level end with: an overlay drawn into the level's own scene,
// offering Restart (the level again, in place) and Exit (the level selection).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.h"

namespace stallora::cloud {
class CloudClient;
}

namespace stallora::level {

enum class LevelKind { Cooking, Signing };

struct ScoreboardContext {
    platform::Group* view = nullptr;   // the level scene's view group; the overlay goes on top
    LevelKind kind = LevelKind::Cooking;
    long long score = 0;               // the final score (also in the global `score`)
    nlohmann::json store;              // the purchases record as the level loaded it
    // The level's background picture: while the name entry is shown, a tap on it removes the
    // keyboard focus. May be empty; turns empty when a Restart rebuilds the level's display.
    platform::Handle<platform::Node> background;
    // Rebuilds the level in the same scene with the same business time and starts its clock
    // again. The overlay is removed before it is called.
    std::function<void()> restart;
    // The scene Exit changes to ("new_levelselect", or "levelselect").
    std::string exitScene;
    // What the results talk to; tests put their own in. Empty: the game's shared cloud client
    // and the connectivity probe.
    cloud::CloudClient* cloudClient = nullptr;
    std::function<bool()> networkReachable;
};

// Shows the results over the ended level. The level has already stopped its clock, its tables'
// timers and its drag handlers, and stored the final score.
void scoreboard(const ScoreboardContext& context);

}  // namespace stallora::level
