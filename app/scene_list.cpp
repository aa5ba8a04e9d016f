/*
 * Ties scene names to the factories that make them. builtScenes() holds the table of finished
 * screens, with loading() supplying the factories of the loading scenes from kLoadingScenes.
 * registerScenes() hands that table to the scene manager and then fills the gaps from the game's
 * scene flow with placeholders.
 */
#include "app/scene_list.h"

#include <memory>

#include "app/loading_scene.h"
#include "app/placeholder_scene.h"
#include "game/scene_flow.h"
#include "scenes/account/leaderboard_scene.h"
#include "scenes/account/login_scene.h"
#include "scenes/account/setup_scene.h"
#include "scenes/cooking/play_level.h"
#include "scenes/menus/language_choice.h"
#include "scenes/menus/level_select.h"
#include "scenes/menus/main_menu.h"
#include "scenes/menus/splash.h"
#include "scenes/menus/zarvik_level_select.h"
#include "scenes/menus/level_select.h"
#include "scenes/shop/shop_scene.h"
#include "scenes/signing/sign_level.h"
#include "scenes/signing/tutorial.h"

namespace stallora::app {

namespace {
// Finds the entry by name and returns a factory with its own copy of it: loading("loadlevel")
// makes a LoadingScene that leads to "playlevel". The names are compared as std::string because
// comparing two const char* would compare addresses.
platform::SceneFactory loading(const char* name) {
    for (const auto& target : kLoadingScenes)
        if (std::string(target.name) == name) return [target] { return std::make_unique<LoadingScene>(target); };
    // A name missing from kLoadingScenes gives an empty factory, so the names in the table below
    // must match it exactly.
    return {};
}
}  // namespace

// The table is made on the first call and lives until the program ends, so the reference stays
// valid. Rows without a third value keep the empty `pictures` default.
const std::vector<SceneEntry>& builtScenes() {
    // One line per built screen.
    static const std::vector<SceneEntry> scenes = {
        {"splash", [] { return std::make_unique<menus::Splash>(); }},
        {"startlanguage", menus::languageChoiceScene("login")},
        {"language", menus::languageChoiceScene("loadmainmenu")},
        {"mainmenu", [] { return std::make_unique<menus::MainMenu>(); }},
        {"loadlevel", loading("loadlevel"), LoadingScene::pictures},
        {"loadlevelsign", loading("loadlevelsign"), LoadingScene::pictures},
        {"loadmainmenu", loading("loadmainmenu"), LoadingScene::pictures},
        {"loadlevelselect", loading("loadlevelselect"), LoadingScene::pictures},
        {"tutorial", signing::tutorialScene(signing::TutorialKind::Cooking)},
        {"tutorial_sign", signing::tutorialScene(signing::TutorialKind::Signing)},
        {"playlevel", [] { return std::make_unique<cooking::PlayLevel>(); }, cooking::PlayLevel::pictures},
        {"signlevel", [] { return std::make_unique<signing::SignLevel>(); }, signing::SignLevel::pictures},
        {"login", [] { return std::make_unique<account::LoginScene>(); }},
        {"setup", [] { return std::make_unique<account::SetupScene>(); }},
        {"leaderboard", [] { return std::make_unique<account::LeaderboardScene>(); }},
        {"new_levelselect", [] { return std::make_unique<menus::LevelSelect>(); }},
        {"levelselect", [] { return std::make_unique<menus::ZarvikLevelSelect>(); }},
        {"new_shop", [] { return std::make_unique<shop::ShopScene>(); }},
    };
    return scenes;
}

void registerScenes(platform::SceneManager& scenes) {
    // Built scenes go in first, because the has() check below relies on them: in the other order a
    // placeholder would be added for a built screen too.
    for (const auto& entry : builtScenes()) scenes.add(entry.name, entry.factory, entry.pictures);
    for (const auto& flow : game::sceneFlow())
        if (!scenes.has(flow.name))
            scenes.add(flow.name, [name = flow.name] { return std::make_unique<PlaceholderScene>(name); });
}

}  // namespace stallora::app
