#include "scenes/menus/splash.h"

#include "game/display_removal.h"
#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace stallora::menus {

namespace {
using namespace platform;
using T = SplashTiming;

Handle<Image> fullScreenLogo(Group& view, const char* file, const char* name) {
    const ContentArea& screen = runtime().content();
    auto logo = newImage(view, file, screen.width, screen.height);
    logo->name = name;
    logo->alpha = 0;
    return logo;
}

// Waits, then runs `then`; the timer belongs to the scene, so it dies with it.
void after(Millis ms, std::function<void()> then) {
    runtime().timers.start(ms, [then = std::move(then)](const TimerEvent&) { then(); });
}
}  // namespace

std::string splashNextScene(const game::Record& language) {
    auto it = language.find("lang");
    return it != language.end() && !it->is_null() ? "login" : "startlanguage";
}

void Splash::setUp() { next_ = splashNextScene(game::loadLanguage()); }

void Splash::build(Group& view) {
    view_ = &view;
    partner_ = fullScreenLogo(view, kPartnerLogo, "partnerLogo");
    developer_ = fullScreenLogo(view, kDeveloperLogo, "developerLogo");
    runtime().tweens.to(partner_, {.time = T::kFadeMs, .alpha = 1.0, .onComplete = [this](Node&) {
                                       after(T::kHoldMs, [this] { crossFade(); });
                                   }});
}

void Splash::crossFade() {
    Runtime& rt = runtime();
    rt.tweens.to(developer_, {.time = T::kFadeMs, .alpha = 1.0});
    rt.tweens.to(partner_, {.time = T::kFadeMs, .alpha = 0.0, .onComplete = [this](Node&) {
                                after(T::kHoldMs, [this] { fadeOutDeveloper(); });
                            }});
}

void Splash::fadeOutDeveloper() {
    runtime().tweens.to(developer_, {.time = T::kFadeMs, .alpha = 0.0, .onComplete = [this](Node&) {
                                         runtime().scenes.gotoScene(next_);
                                     }});
}

void Splash::clean() {
    consoleLine("Destory");
    game::cleanGroups(Handle<Node>(view_));
}

}  // namespace stallora::menus
