// `applyMask`: clips an object (a scrolling list, most often) to its own rectangle with the
// generic mask picture, so that rows scrolled out of it do not show.
#pragma once

#include <optional>

#include "platform/display/node.h"

namespace stallora::app {

struct MaskParams {
    platform::Node* object = nullptr;
    std::optional<double> width;   // default: the object's own
    std::optional<double> height;  // default: the object's own
};

inline constexpr const char* kGenericMask = "images/generic_mask.png";
inline constexpr double kGenericMaskSize = 400;

// Masks the object with "images/generic_mask.png" (400 × 400) scaled to width × height and
// shifted by half of each from the object's reference point. No object: nothing happens.
void applyMask(const MaskParams& params);

}  // namespace stallora::app
