/*
 * Describes which scene can lead to which, from one fixed table. Callers get copies, either of the
 * whole table or of one scene looked up by name, and both ways pass each row through `resolve`.
 * That step replaces the level selection placeholder with the scene of the running edition, so the
 * table itself never depends on the edition.
 */
#include "game/scene_flow.h"

#include "game/edition.h"

namespace stallora::game {

namespace {
// "@levelselect" stands for the level selection of the running edition.
constexpr const char* kLevelSelection = "@levelselect";

struct RoadRow {
    const char* to;
    int level = 0;  // 0: the road leaves `level` alone
};
struct FlowRow {
    const char* name;
    const char* screen;
    std::vector<RoadRow> roads;
};

// Built once, on the first call. The signing level can name "levelselect" directly, since only
// that scene has a road to "tutorial_sign".
const std::vector<FlowRow>& flowTable() {
    static const std::vector<FlowRow> table = {
        {"splash", "partner and developer logos", {{"login"}, {"startlanguage"}}},
        {"startlanguage", "first-run language choice", {{"login"}}},
        {"login", "start-up login and restore", {{"setup"}, {"loadmainmenu"}}},
        {"setup", "account settings", {{"loadmainmenu"}}},
        {"loadmainmenu", "loading picture, then the main menu", {{"mainmenu"}}},
        {"mainmenu", "main menu",
         {{kLevelSelection}, {"new_shop"}, {"leaderboard"}, {"language"}, {"setup"}}},
        {"new_levelselect", "level selection", {{"tutorial", 1}, {"mainmenu"}}},
        {"levelselect", "level selection, special edition", {{"tutorial", 1}, {"tutorial_sign", 6}, {"mainmenu"}}},
        {"new_shop", "shop", {{"mainmenu"}}},
        {"leaderboard", "leaderboard", {{"mainmenu"}}},
        {"language", "language choice", {{"loadmainmenu"}}},
        {"tutorial", "tutorial page of a cooking level", {{"loadlevel"}}},
        {"tutorial_sign", "tutorial page of the signing level", {{"loadlevelsign"}}},
        {"loadlevel", "loading picture, then the cooking level", {{"playlevel"}}},
        {"loadlevelsign", "loading picture, then the signing level", {{"signlevel"}}},
        {"loadlevelselect", "loading picture, then the level selection", {{"levelselect"}}},
        {"playlevel", "cooking level", {{kLevelSelection}}},
        {"signlevel", "signing level", {{"levelselect"}}},
    };
    return table;
}

SceneFlow resolve(const FlowRow& row) {
    SceneFlow flow{row.name, row.screen, {}};
    for (const auto& road : row.roads) {
        // The std::string makes this compare the characters; two bare `const char*` would compare
        // addresses.
        std::string to = road.to == std::string(kLevelSelection) ? levelSelectScene() : road.to;
        // {"tutorial", 1} gives level 1, while {"mainmenu"} has 0 and gives no level.
        flow.roads.push_back({to, road.level ? std::optional<int>(road.level) : std::nullopt});
    }
    return flow;
}
}  // namespace

std::vector<SceneFlow> sceneFlow() {
    std::vector<SceneFlow> out;
    for (const auto& row : flowTable()) out.push_back(resolve(row));
    return out;
}

// Names must match exactly; an unknown one, the placeholder included, gives nothing.
std::optional<SceneFlow> sceneFlowOf(const std::string& name) {
    for (const auto& row : flowTable())
        if (name == row.name) return resolve(row);
    return std::nullopt;
}

// Both names need a row in the table, or resolved roads would lead to a scene that sceneFlowOf
// cannot find.
std::string levelSelectScene() { return zarvik() ? "levelselect" : "new_levelselect"; }

}  // namespace stallora::game
