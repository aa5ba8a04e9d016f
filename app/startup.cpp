#include "app/startup.h"

#include "game/ad_banner.h"
#include "app/back_key.h"
#include "game/config.h"
#include "game/edition.h"
#include "game/flag_settings.h"
#include "game/font_rule.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/recorded_records.h"
#include "game/scene_flow.h"
#include "app/scene_list.h"
#include "game/store_products.h"
#include "game/test_banner.h"
#include "game/timer_stash.h"
#include "game/transition_stash.h"
#include "cloud/cloud_client.h"
#include "platform/alert/alert_action.h"
#include "platform/net/http_client.h"
#include "platform/services/ads.h"
#include "platform/services/facebook.h"
#include "platform/services/facebook_action.h"
#include "platform/services/service_forms.h"
#include "platform/services/store.h"
#include "platform/services/store_action.h"

namespace stallora::app {

void startUp(platform::Runtime& rt) {
    const platform::DeviceProfile& device = rt.device();

    // 1. A desktop has no status bar to hide. The platform's timer cancel and display removal
    //    already ignore absent objects; removeObject adds the per-frame listeners' clean-up.
    // 2. The shared cloud client, pointed at the configured service, and its two keys.
    cloud::configureCloud(game::config().cloudUrl, game::config().allowInsecureHttp);
    bool edition = game::zarvik();
    game::globals() = game::Globals{};
    game::globals().zarvik = edition;
    game::globals().NIMBRA_Access_Key = game::config().accessKey;
    game::globals().NIMBRA_Secret_Key = game::config().secretKey;
    platform::services::facebook().setTokenIssuer(game::config().facebookStandInUrl);

    // 3. The flags, the store and the ads from the edition.
    game::setSound(true);
    game::globals().testApp = false;
    game::globals().debug_store = false;
    game::globals().store_open = !edition;
    game::globals().have_ads = !edition;
    game::globals().level = 1;

    // 4. The saved records are read by each scene when it is entered, not here.

    // 5. Advertising.
    game::globals().isAndroid = device.platformName == "Android";
    game::globals().adNetwork = "admob";
    game::globals().appID = game::globals().isAndroid ? game::config().adsAppIdAndroid : game::config().adsAppIdOther;
    platform::services::ads().reset();
    if (game::globals().have_ads) game::initAds();

    // 6. The product list of the store this phone offers.
    std::string platformStore = platform::services::platformStoreFor(device);
    auto& store = platform::services::store();
    store = platform::services::Store();
    store.setPlatformStore(platformStore);
    store.stock(game::desktopCatalogue());
    game::chooseProductList(platformStore);

    // 7. Empty registries of running timers and tweens (a new start forgets any old ones).
    game::timerStash().clear();
    game::transitionStash().clear();

    // 8. The fonts.
    game::FontChoice fonts = game::fontRule(device);
    game::globals().numberFontName = fonts.numberFontName;
    game::globals().textFontName = fonts.textFontName;
    game::globals().fontSize = fonts.fontSize;

    // 9. The scenes, the test banner above them, and the first scene.
    registerScenes(rt.scenes);
    game::setTestApp(game::globals().testApp);
    rt.scenes.gotoScene(game::kFirstScene);

    // 10. The back key, on Android; in a desktop window Escape is the back key on every device.
    if (answersBackKey(rt, game::globals().isAndroid)) installBackKeyHandler();

    // Network answers arrive from the loop, once a frame.
    rt.frames.add([](const platform::FrameEvent&) {
        platform::net::sharedHttpClient().poll();
        return false;
    }, platform::kNoOwner);
}

bool startUp(platform::automation::Launch& launch) {
    game::seedGameRandom(launch.options.seed);
    game::registerFlags(launch.driver.flags);
    platform::alert::addAlertAction(launch.driver.actions);
    platform::services::addFacebookAction(launch.driver.actions);
    platform::services::addStoreAction(launch.driver.actions);
    platform::services::addServiceFormAction(launch.driver.actions);
    for (const char* service : {"store", "facebook"})
        launch.driver.recordingPreamble.push_back([service] { return platform::services::serviceFormLine(service); });
    launch.driver.recordingDocument = game::recordableDocument;
    startUp(launch.runtime);
    return true;
}

}  // namespace stallora::app
