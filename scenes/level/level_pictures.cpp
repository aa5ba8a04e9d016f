/*
 * Turns the layouts of the score line, the pause screen and the results into one list of picture
 * needs, each with a path and the size it is shown at. Placements go through the small helpers, so
 * a size changed in their tables carries over by itself. Some results sizes are written out here
 * and have to be kept in step by hand.
 */
#include "scenes/level/level_pictures.h"

#include <string>

#include "scenes/level/pause_screen.h"
#include "scenes/level/results_layout.h"
#include "scenes/level/score_line.h"

namespace stallora::level {

using platform::PictureNeed;

PictureNeed placedImage(const Placement& p) { return placedImage(p.picture, p); }

// Only the size and scale of `sizedLike` are read, not its picture or position. A pressed picture
// has just a path in the layout, so the close button's is asked for at that button's 44 by 44.
PictureNeed placedImage(std::string_view picture, const Placement& sizedLike) {
    return platform::imageNeed(std::string(picture), sizedLike.width, sizedLike.height, sizedLike.scaleX,
                               sizedLike.scaleY);
}

// The placement's width and height are those of one frame, not of the whole strip.
PictureNeed placedStrip(const Placement& p, int frames, const std::vector<FrameSequence>& sequences) {
    std::vector<platform::SpriteSequence> shown;
    for (const auto& s : sequences) shown.push_back(toSprite(s));
    auto sheet = platform::newImageSheet(std::string(p.picture), p.width, p.height, frames);
    return platform::spriteNeed(sheet, shown, p.scaleX, p.scaleY);
}

std::vector<PictureNeed> levelPictures(const platform::ContentArea& screen) {
    std::vector<PictureNeed> out;
    LogoSize logo = logoSize(screen.marginY());
    out.push_back(platform::imageNeed(std::string(kLogo), logo.width, logo.height));
    const Placement& pause = kScoreLine.pauseButton;
    out.push_back(placedImage(pause));
    out.push_back(placedImage(kScoreLine.pauseButtonPressed, pause));

    const PauseScreenLayout& p = kPauseScreen;
    out.push_back(placedImage(p.panel));
    out.push_back(placedImage(p.closeButton));
    out.push_back(placedImage(p.closeButtonPressed, p.closeButton));
    out.push_back(placedImage(p.exitButton));
    out.push_back(placedImage(p.exitButtonPressed, p.exitButton));
    const Placement& toggle = p.soundToggle;
    // No sequences are given because the toggle picks its frames directly with setFrame, so all
    // four are needed.
    out.push_back(placedStrip(toggle, 4));

    namespace L = layout;
    using platform::imageNeed;
    for (auto need : {imageNeed("images/gameover.png", L::kStageWidth, screen.height),
                      imageNeed("images/rilva_score.png", 125, 150), imageNeed("images/rilva_good.png", 78, 103),
                      imageNeed("images/button.png", L::kButtonWidth, L::kButtonHeight),
                      imageNeed("images/button-over.png", L::kButtonWidth, L::kButtonHeight),
                      imageNeed("images/button_long.png", L::kLongButtonWidth, L::kLongButtonHeight),
                      imageNeed("images/button-over_long.png", L::kLongButtonWidth, L::kLongButtonHeight)})
        out.push_back(std::move(need));
    return out;
}

}  // namespace stallora::level
