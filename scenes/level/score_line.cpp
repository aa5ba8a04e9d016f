/*
 * Builds the strip above a level once and hands back the group with the two texts that change
 * during play. Coordinates run from the centre of the content area, so the top is negative and the
 * right edge is half the width. The logo hangs from the left edge, while the button and texts are
 * placed from the right edge inwards.
 */
#include "scenes/level/score_line.h"

#include "platform/runtime.h"
#include "scenes/level/press_button.h"

namespace stallora::level {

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

// Height grows one for one with the margin and width by 93/22 of that. A margin of 2 gives 93 ×
// 22, and 24 gives 186 × 44.
LogoSize logoSize(double marginAbove) {
    // 93 × 22 with no margin to speak of, keeping its proportion as the margin grows.
    return {93 + (93.0 / 22.0) * (marginAbove - 2), 22 + (marginAbove - 2)};
}

ScoreLine drawScoreLine(platform::Group& parent, const LevelViewSetup& setup, int startTime) {
    auto& rt = platform::runtime();
    const double right = rt.content().width / 2;
    const double top = -rt.content().height / 2;
    ScoreLine made;
    made.group = platform::newGroup(parent);
    made.group->name = "scoreline";
    platform::Group& hud = *made.group;

    LogoSize logo = logoSize(rt.content().marginY());
    auto logoImage = platform::newImage(hud, std::string(kLogo), logo.width, logo.height);
    logoImage->name = "logo";
    logoImage->setReferencePoint(platform::ReferencePoint::TopLeft);
    logoImage->x = -rt.content().width / 2 + 5;
    logoImage->y = top + 5;

    const ScoreLineLayout& line = kScoreLine;
    const Placement& pause = line.pauseButton;
    // The corner insets become a centre point by adding half the button's size: on a content width
    // of 320, x is 160 - 8 - 11.5 = 140.5. The callback is copied into the closure because `setup`
    // is only borrowed for this call; an empty one makes the press do nothing.
    newPressButton(hud, pause, line.pauseButtonPressed,
                   {right - line.pauseRightInset - pause.width / 2, top + line.pauseTopInset + pause.height / 2},
                   [onPause = setup.onPause] {
                       if (onPause) onPause();
                   });

    // Anchored at the top right, so a value that gains digits grows to the left.
    auto text = [&](const std::string& name, const std::string& value, const std::string& font, double rightEdge) {
        platform::TextStyle style;
        style.font = font;
        style.size = line.fontSize;
        auto t = platform::newText(hud, value, style);
        t->name = name;
        t->setReferencePoint(platform::ReferencePoint::TopRight);
        t->x = rightEdge;
        t->y = top;
        return t;
    };
    // Each gap is taken from the previous right edge, not from the screen's: at width 320 the
    // edges are 125, 65, -5 and -45. Changing one gap therefore shifts everything after it.
    double edge = right - line.scoreValueRightInset;
    made.scoreValue = text("scoreValue", std::string(line.scoreStart), setup.numberFont, edge);
    edge -= line.scoreLabelGap;
    text("scoreLabel", std::string(setup.texts.score), setup.textFont, edge);
    edge -= line.timeValueGap;
    made.timeValue = text("timeValue", std::to_string(startTime), setup.numberFont, edge);
    edge -= line.timeLabelGap;
    text("timeLabel", std::string(setup.texts.time), setup.textFont, edge);
    return made;
}

}  // namespace stallora::level
