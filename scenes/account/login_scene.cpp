/*
 * Runs the start-up login behind a loading picture. setUp must come first, because build hands the
 * records it loads to a LoginFlow, along with callbacks for Facebook and for leaving. The flow's
 * exit request starts a one-shot timer, and when that fires the settings in the flow's records
 * decide the next scene.
 */
#include "scenes/account/login_scene.h"

#include "game/backdrop.h"
#include "game/config.h"
#include "game/display_removal.h"
#include "game/edition.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services/facebook.h"

namespace stallora::account {

namespace {
using namespace platform;
constexpr double kPictureWidth = 480, kPictureHeight = 320;
}  // namespace

void LoginScene::setUp() {
    settings_ = game::loadSettings();
    store_ = game::loadStore();
    lang_ = game::loadedLanguage();
}

void LoginScene::build(Group& view) {
    Runtime& rt = runtime();
    view_ = Handle<Group>(&view);
    // Read during the build because startExit may run later, outside the scene's scope, and has to
    // name the owner itself.
    owner_ = currentOwner();
    game::fillBackdrop(view);
    const std::string stem = game::loadingPictureStem(lang_);
    auto picture = newImage(view, "images/" + stem + ".png", kPictureWidth, kPictureHeight);
    picture->name = stem;

    const game::Config& c = game::config();
    LoginPorts ports{
        .services = services_,
        .facebookLogin =
            [appId = game::zarvik() ? c.facebookZarvikAppId : c.facebookAppId](services::FacebookListener listener) {
                services::facebook().login(appId, std::move(listener));
            },
        .facebookProfile = [] { services::facebook().request("me"); },
        .facebookLogout = [] { services::facebook().logout(); },
        .startExit = [this] { startExit(); },
    };
    flow_ = std::make_shared<LoginFlow>(std::move(ports), settings_, store_);
    flow_->begin(rt.device().simulator);
}

void LoginScene::startExit() {
    // Cloud answers arrive outside the scene's scope: the timer is tied to the scene by hand, so
    // leaving cancels it.
    exitTimer_ = runtime().timers.start(kExitDelay, [this](const TimerEvent&) { leaveNow(); }, 1, owner_);
}

void LoginScene::leaveNow() {
    // The timer has fired, so its id is dropped before the scene change and clean() has no stale
    // one to cancel.
    exitTimer_ = kNoTimer;
    const std::string next = loginExitScene(flow_->records().settings, game::zarvik());
    consoleLine("goTo " + next);
    runtime().scenes.gotoScene(next);
}

void LoginScene::clean() {
    consoleLine("Destory");
    // Covers leaving during the exit delay: the timer's callback holds a bare `this`.
    runtime().timers.cancel(exitTimer_);
    exitTimer_ = kNoTimer;
    if (flow_) flow_->leave();
    game::cleanGroups(Handle<Node>(view_));
}

}  // namespace stallora::account
