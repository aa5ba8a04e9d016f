/*
 * Connects the stored records to one round. setUp loads settings, store and language; build then
 * makes the kitchen, its view and starts the round. setUp must run first, since build takes the
 * owned tools from the record left in store_.
 */
#include "scenes/cooking/play_level.h"

#include "game/edition.h"
#include "game/records.h"
#include "game/timer_stash.h"
#include "platform/runtime.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/scene_flow.h"
#include "scenes/cooking/kitchen_pictures.h"
#include "scenes/cooking/tools.h"

namespace stallora::cooking {

PlayLevel::PlayLevel() : LevelScene({level::LevelKind::Cooking, kLevelSounds}) {}

void PlayLevel::setUp() {
    game::loadSettings();
    store_ = game::loadStore();
    game::Record language = game::loadLanguage();
    texts_ = scoreLineTexts(game::recordText(language, "lang"));
    if (texts_.helveticaFonts) {
        game::useChineseFonts();
    }
}

std::vector<platform::PictureNeed> PlayLevel::pictures() {
    // Being static, this cannot use store_ and loads the store itself. It may also run before
    // build has corrected the global level, so it settles the number here.
    return kitchenPictures(levelOrDefault(game::globals().level), Owned::fromRecord(game::loadStore()),
                           platform::runtime().content());
}

void PlayLevel::build(platform::Group& view) {
    auto& rt = platform::runtime();
    model_ = std::make_unique<Kitchen>(KitchenServices{rt.timers, game::gameRandom(), game::timerStash()},
                                       game::globals().level, Owned::fromRecord(store_));
    // A level number the kitchen does not know plays as level 1, and the global follows.
    game::globals().level = model_->level();
    // The view is handed the kitchen itself, so the kitchen has to exist first.
    view_ = std::make_unique<KitchenView>(view, *model_, viewSetup());
    startRound(view);
}

std::string PlayLevel::levelSelection() const { return game::levelSelectScene(); }

}  // namespace stallora::cooking
