/*
 * Fits the fixed-size mask picture to an object by scaling, taking the object's own size where
 * none is given.
 */
#include "app/mask.h"

namespace stallora::app {

void applyMask(const MaskParams& params) {
    if (!params.object) return;
    platform::Node& object = *params.object;
    double width = params.width.value_or(object.width);
    double height = params.height.value_or(object.height);
    platform::Mask mask;
    mask.file = kGenericMask;
    mask.width = kGenericMaskSize;
    mask.height = kGenericMaskSize;
    // A width of 200 gives a scale of 200 / 400 = 0.5 and, below, a shift of 100.
    mask.xScale = width / kGenericMaskSize;
    mask.yScale = height / kGenericMaskSize;
    mask.x = width / 2;
    mask.y = height / 2;
    object.setMask(mask);
}

}  // namespace stallora::app
