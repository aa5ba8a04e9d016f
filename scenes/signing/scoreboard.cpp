#include "scenes/signing/scoreboard.h"

#include "app/ad_banner.h"
#include "app/globals.h"
#include "app/network_probe.h"
#include "app/records.h"
#include "cloud/profile_sync.h"
#include "platform/controls/text_field.h"
#include "platform/runtime.h"
#include "scenes/signing/results_overlay.h"
#include "scenes/signing/results_rules.h"

namespace stallora::signing {

void scoreboard(const ScoreboardContext& context) {
    if (context.view == nullptr) return;
    platform::Runtime& rt = platform::runtime();
    // 1. The level has stopped its clock and drags; the keyboard and the touch go too.
    platform::controls::setKeyboardFocus(nullptr);
    rt.input.setFocus({});
    // 2. The final score.
    app::globals().score = context.score;

    std::string lang = app::recordText(app::loadLanguage(), "lang");
    if (lang == "zhtw" || lang == "zhcn") app::useChineseFonts();

    // 4, 6, 7. Totals, the ten best and the high-score flag, on the settings read afresh.
    ResultsOutcome outcome = applyResult(app::loadSettings(), context.score);
    app::saveTable(outcome.settings, app::kSettingsFile);

    // 8. The quiet sync, on the records this screen goes on working with.
    auto records = std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{outcome.settings, context.store});
    cloud::CloudClient& client = context.cloudClient ? *context.cloudClient : cloud::cloud();
    std::function<bool()> reachable = context.networkReachable ? context.networkReachable : [] {
        return app::testNetworkConnection();
    };
    cloud::syncProfile(context.kind == LevelKind::Signing ? cloud::SyncVariant::SigningResult
                                                          : cloud::SyncVariant::CookingResult,
                       records, {app::globals().NIMBRA_Access_Key, app::globals().NIMBRA_Secret_Key}, reachable, client);

    // 3, 5, 9 to 13. The overlay.
    auto& overlay = context.view->emplace<ResultsOverlay>(context, records, std::move(outcome), lang);
    overlay.build();

    // 14. The banner.
    if (app::globals().have_ads) app::showAd("banner");
}

}  // namespace stallora::signing
