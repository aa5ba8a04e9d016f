/*
 * Sets up one signing round: setUp loads the store record and the score line texts, then build
 * makes the model and the view and starts the round.
 */
#include "scenes/signing/sign_level.h"

#include "game/game_random.h"
#include "game/globals.h"
#include "game/records.h"
#include "game/timer_stash.h"
#include "platform/runtime.h"
#include "scenes/signing/signing_pictures.h"

namespace stallora::signing {

SignLevel::SignLevel() : LevelScene({level::LevelKind::Signing, kLevelSounds}) {}

void SignLevel::setUp() {
    game::globals().level = kSigningLevelNumber;
    store_ = game::loadStore();
    texts_ = level::scoreLineTexts(game::loadedLanguage());
    if (texts_.helveticaFonts) game::useChineseFonts();
}

std::vector<platform::PictureNeed> SignLevel::pictures() { return signingPictures(platform::runtime().content()); }

void SignLevel::build(platform::Group& view) {
    model_ = std::make_unique<SigningLevel>(
        SigningServices{platform::runtime().timers, game::gameRandom(), game::timerStash()});
    // The view is built on *model_, so the model must exist first; the round starts once both do.
    view_ = std::make_unique<SigningView>(view, *model_, viewSetup());
    startRound(view);
}

}  // namespace stallora::signing
