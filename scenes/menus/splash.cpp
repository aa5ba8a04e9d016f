/*
 * Shows two full-screen logos in turn and then changes scene; build lays out the whole sequence at
 * once as tweens and timers counted from the same moment. setUp must run first, since build copies
 * the next scene's name into the last timer.
 */
#include "scenes/menus/splash.h"

#include "game/display_removal.h"
#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace stallora::menus {

namespace {
using namespace platform;
using T = SplashTiming;

// The logo starts at alpha 0, so it stays unseen until its own fade.
Handle<Image> fullScreenLogo(Group& view, const char* file, const char* name) {
    const ContentArea& screen = runtime().content();
    auto logo = newImage(view, file, screen.width, screen.height);
    logo->name = name;
    logo->alpha = 0;
    return logo;
}

void fade(Handle<Image> logo, double to) { runtime().tweens.to(logo, {.time = T::kFadeMs, .alpha = to}); }

// Runs `then` at `at` ms after now; the timer belongs to the scene, so it dies with it.
void at(Millis at, std::function<void()> then) {
    runtime().timers.start(at, [then = std::move(then)](const TimerEvent&) { then(); });
}
}  // namespace

std::string splashNextScene(const game::Record& language) {
    auto it = language.find("lang");
    // A `lang` that is present but null counts as no language; any other value, even an unknown
    // code, leads to the login.
    return it != language.end() && !it->is_null() ? "login" : "startlanguage";
}

void Splash::setUp() { next_ = splashNextScene(game::loadLanguage()); }

void Splash::build(Group& view) {
    view_ = &view;
    auto partner = fullScreenLogo(view, kPartnerLogo, "partnerLogo");
    auto developer = fullScreenLogo(view, kDeveloperLogo, "developerLogo");
    fade(partner, 1);
    // The handles are captured by value because build has returned long before the timer fires.
    at(T::kCrossFadeAt, [partner, developer] {
        // Both fades run from 2000 to 2500 ms, so one logo sinks while the other rises.
        fade(developer, 1);
        fade(partner, 0);
    });
    at(T::kFadeOutAt, [developer] { fade(developer, 0); });
    at(T::kTotalMs, [next = next_] { runtime().scenes.gotoScene(next); });
}

void Splash::clean() {
    consoleLine("Destory");
    game::cleanGroups(Handle<Node>(view_));
}

}  // namespace stallora::menus
