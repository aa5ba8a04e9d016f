#include "scenes/level/scoreboard.h"

#include "game/ad_banner.h"
#include "game/globals.h"
#include "game/network_probe.h"
#include "game/records.h"
#include "cloud/profile_sync.h"
#include "platform/controls/text_field.h"
#include "platform/runtime.h"
#include "scenes/level/results_overlay.h"
#include "scenes/level/results_rules.h"

namespace stallora::level {

void scoreboard(const ScoreboardContext& context) {
    if (context.view == nullptr) return;
    platform::Runtime& rt = platform::runtime();
    // 1. The level has stopped its clock and drags; the keyboard and the touch go too.
    platform::controls::setKeyboardFocus(nullptr);
    rt.input.setFocus({});
    // 2. The final score.
    game::globals().score = context.score;

    std::string lang = game::loadedLanguage();
    game::useFontsFor(lang);

    // 4, 6, 7. Totals, the ten best and the high-score flag, on the settings read afresh.
    ResultsOutcome outcome = applyResult(game::loadSettings(), context.score);
    game::saveTable(outcome.settings, game::kSettingsFile);

    // 8. The quiet sync, on the records this screen goes on working with.
    auto records = std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{outcome.settings, context.store});
    cloud::CloudClient& client = context.cloudClient ? *context.cloudClient : cloud::cloud();
    std::function<bool()> reachable = context.networkReachable ? context.networkReachable : [] {
        return game::testNetworkConnection();
    };
    cloud::syncProfile(context.kind == LevelKind::Signing ? cloud::SyncVariant::SigningResult
                                                          : cloud::SyncVariant::CookingResult,
                       records, {game::globals().NIMBRA_Access_Key, game::globals().NIMBRA_Secret_Key}, reachable, client);

    // 3, 5, 9 to 13. The overlay.
    auto& overlay = context.view->emplace<ResultsOverlay>(context, records, std::move(outcome), lang);
    overlay.build();

    // 14. The banner, and nothing of the results under it.
    if (game::globals().have_ads) game::showAd("banner");
    if (auto banner = game::shownBanner()) overlay.keepClearOf(*banner);
}

}  // namespace stallora::level
