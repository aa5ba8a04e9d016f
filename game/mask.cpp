/*
 * Centres and scales one shared mask picture over an object's rectangle.
 */
#include "game/mask.h"

namespace stallora::game {

namespace {
constexpr const char* kMaskFile = "images/generic_mask.png";
constexpr double kMaskSize = 400;
}  // namespace

void applyMask(const MaskParams& params) {
    platform::Node* object = params.object.get();
    if (!object) return;
    double width = params.width.value_or(object->width);
    double height = params.height.value_or(object->height);
    // For a 300 × 200 object the centre is 150, 100 and the scales are 0.75 and 0.5.
    object->setMask({.file = kMaskFile, .width = kMaskSize, .height = kMaskSize, .x = width / 2, .y = height / 2,
                     .xScale = width / kMaskSize, .yScale = height / kMaskSize});
}

}  // namespace stallora::game
