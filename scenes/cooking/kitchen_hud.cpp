#include "scenes/cooking/kitchen_hud.h"

#include "scenes/cooking/kitchen_rules.h"

namespace stallora::cooking {

ScoreLineTexts scoreLineTexts(std::string_view lang) {
    if (lang == "zhtw") return {"得 分", "時 間", true};
    if (lang == "zhcn") return {"得 分", "时 间", true};
    return {"Score", "Time", false};
}

const ScoreLineLayout kScoreLine{
    {"pause", "images/button_pause_n.png", {0, 0}, 23, 23},
    "images/button_pause_s.png",
    8, 1, 35, 60, 70, 40, 18, "0000",
};

LogoSize logoSize(double marginAbove) {
    // 93 × 22 with no margin to speak of, keeping its proportion as the margin grows.
    return {93 + (93.0 / 22.0) * (marginAbove - 2), 22 + (marginAbove - 2)};
}

const PauseScreenLayout kPauseScreen{
    0.85, 100, 200, 201,
    {"pause_bg", "images/pause_bg.png", {0, 0}, 404, 205},
    {"close", "images/closebtn.png", {220, -110}, 44, 44},
    "images/closebtn-over.png",
    {"exit", "images/big_exit_n.png", {150, -60}, 120, 120},
    "images/big_exit_s.png",
    {"sound", "images/big_sound.png", {-150, -60}, 120, 120},
};

const std::array<std::string_view, 11> kLevelSounds{
    kBackgroundLoop, kTapSound,      sound::kChop,  sound::kFrying, sound::kStir,     sound::kFireOff,
    sound::kBottleOpen, sound::kEating, sound::kToast, sound::kWrong,  sound::kDeadCock,
};

}  // namespace stallora::cooking
