/*
 * Lists both stars and both looks of each button whichever of them a given result will show,
 * because the outcome is not an input here.
 */
#include "scenes/level/results_pictures.h"

#include "scenes/level/results_layout.h"

namespace stallora::level {

std::vector<platform::PictureNeed> resultsPictures(double screenHeight) {
    namespace L = layout;
    using platform::imageNeed;
    // The star sizes are also written out in build() and onSubmissionEnd(), so change them
    // together; the other sizes come from shared layout constants.
    return {
        imageNeed("images/gameover.png", L::kStageWidth, screenHeight),
        imageNeed("images/rilva_score.png", 125, 150),
        imageNeed("images/rilva_good.png", 78, 103),
        imageNeed("images/button.png", L::kButtonWidth, L::kButtonHeight),
        imageNeed("images/button-over.png", L::kButtonWidth, L::kButtonHeight),
        imageNeed("images/button_long.png", L::kLongButtonWidth, L::kLongButtonHeight),
        imageNeed("images/button-over_long.png", L::kLongButtonWidth, L::kLongButtonHeight),
    };
}

}  // namespace stallora::level
