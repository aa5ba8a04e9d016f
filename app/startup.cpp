#include "app/startup.h"

#include "app/ad_banner.h"
#include "app/back_key.h"
#include "app/config.h"
#include "app/edition.h"
#include "app/flag_settings.h"
#include "app/font_rule.h"
#include "app/game_random.h"
#include "app/globals.h"
#include "app/scene_flow.h"
#include "app/scene_list.h"
#include "app/store_products.h"
#include "app/test_banner.h"
#include "app/timer_stash.h"
#include "app/transition_stash.h"
#include "cloud/cloud_client.h"
#include "platform/alert/alert_action.h"
#include "platform/net/http_client.h"
#include "platform/services/ads.h"
#include "platform/services/facebook_action.h"
#include "platform/services/store.h"

namespace stallora::app {

void startUp(platform::Runtime& rt) {
    const platform::DeviceProfile& device = rt.device();

    // 1. A desktop has no status bar to hide. The platform's timer cancel and display removal
    //    already ignore absent objects; removeObject adds the per-frame listeners' clean-up.
    // 2. The shared cloud client, pointed at the configured service, and its two keys.
    cloud::configureCloud(config().cloudUrl, config().allowInsecureHttp);
    bool edition = zarvik();
    globals() = Globals{};
    globals().zarvik = edition;
    globals().NIMBRA_Access_Key = config().accessKey;
    globals().NIMBRA_Secret_Key = config().secretKey;

    // 3. The flags, the store and the ads from the edition.
    setSound(true);
    globals().testApp = false;
    globals().debug_store = false;
    globals().store_open = !edition;
    globals().have_ads = !edition;
    globals().level = 1;

    // 4. The saved records are read by each scene when it is entered, not here.

    // 5. Advertising.
    globals().isAndroid = device.platformName == "Android";
    globals().adNetwork = "admob";
    globals().appID = globals().isAndroid ? config().adsAppIdAndroid : config().adsAppIdOther;
    platform::services::ads().reset();
    if (globals().have_ads) initAds();

    // 6. The product list of the store this phone offers.
    std::string platformStore = platform::services::platformStoreFor(device);
    auto& store = platform::services::store();
    store = platform::services::Store();
    store.setPlatformStore(platformStore);
    store.stock(desktopCatalogue());
    chooseProductList(platformStore);

    // 7. Empty registries of running timers and tweens (a new start forgets any old ones).
    timerStash().clear();
    transitionStash().clear();

    // 8. The fonts.
    FontChoice fonts = fontRule(device);
    globals().numberFontName = fonts.numberFontName;
    globals().textFontName = fonts.textFontName;
    globals().fontSize = fonts.fontSize;

    // 9. The scenes, the test banner above them, and the first scene.
    registerScenes(rt.scenes);
    setTestApp(globals().testApp);
    rt.scenes.gotoScene(kFirstScene);

    // 10. The back key, on Android.
    if (globals().isAndroid) installBackKeyHandler();

    // Network answers arrive from the loop, once a frame.
    rt.frames.add([](const platform::FrameEvent&) {
        platform::net::sharedHttpClient().poll();
        return false;
    }, platform::kNoOwner);
}

bool startUp(platform::automation::Launch& launch) {
    seedGameRandom(launch.options.seed);
    registerFlags(launch.driver.flags);
    platform::alert::addAlertAction(launch.driver.actions);
    platform::services::addFacebookAction(launch.driver.actions);
    startUp(launch.runtime);
    return true;
}

}  // namespace stallora::app
