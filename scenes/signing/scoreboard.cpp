#include "scenes/signing/scoreboard.h"

#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::signing {

// The shade alone for now: it fades in over the ended level and keeps every touch from the
// kitchen beneath it.
void scoreboard(const ScoreboardContext& context) {
    if (context.view == nullptr) return;
    auto& rt = platform::runtime();
    auto shade = platform::newRect(*context.view, rt.content().width, rt.content().height, {0, 0, 0, 255});
    shade->name = "scoreboard";
    shade->alpha = 0;
    shade->touchListener = [](const platform::TouchEvent&) { return true; };
    shade->tapListener = [](const platform::TapEvent&) { return true; };
    platform::TweenParams fade;
    fade.time = 100;
    fade.alpha = 0.85;
    rt.tweens.to(shade, fade);
}

}  // namespace stallora::signing
