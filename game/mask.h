// The mask helper: clips an object (a scrolling list) to its own rectangle with the generic mask
// picture, for a reference point at the object's top-left corner.
#pragma once

#include <optional>

#include "platform/display/node.h"

namespace stallora::game {

struct MaskParams {
    platform::Handle<platform::Node> object;
    std::optional<double> width;   // the object's own width when not given
    std::optional<double> height;  // the object's own height when not given
};

// Masks the object with "images/generic_mask.png" (400 × 400) scaled to width × height and
// shifted by half of each from the object's reference point. Without an object does nothing.
void applyMask(const MaskParams& params);

}  // namespace stallora::game
