// The splash, the first scene after start-up: the partner's logo fades in and out, then the
// developer's, 4.5 s in all, with no input. It leads to the login, or first to the language
// choice when no language has been saved yet (the Zarvik edition's first start).
#pragma once

#include <string>

#include "game/records.h"
#include "platform/clock.h"
#include "platform/display/shapes.h"
#include "platform/scene_manager.h"

namespace stallora::menus {

// Partner in, hold, both cross-fade, hold, developer out. Each step starts when the one before
// is due to end, counted from the scene's start, so frames never stretch the 4.5 s.
struct SplashTiming {
    static constexpr platform::Millis kFadeMs = 500;
    static constexpr platform::Millis kHoldMs = 1500;
    static constexpr platform::Millis kCrossFadeAt = kFadeMs + kHoldMs;              // 2000
    static constexpr platform::Millis kFadeOutAt = kCrossFadeAt + kFadeMs + kHoldMs; // 4000
    static constexpr platform::Millis kTotalMs = kFadeOutAt + kFadeMs;               // 4500
};

inline constexpr const char* kPartnerLogo = "images/orlenby_logo.png";
inline constexpr const char* kDeveloperLogo = "images/kestrane_logo.png";

// "login" when the language record holds a language, otherwise "startlanguage".
std::string splashNextScene(const game::Record& language);

class Splash : public platform::Scene {
public:
    // Reads the language record: the way out is fixed here.
    void setUp() override;
    void build(platform::Group& view) override;
    // Prints "Destory" and removes the scene's group.
    void clean() override;

private:
    std::string next_;
    platform::Handle<platform::Group> view_;
};

}  // namespace stallora::menus
