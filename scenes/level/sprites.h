// Strips and their frame sequences as data, and the helpers that turn them into the platform's
// sprites at their placement.
#pragma once

#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "scenes/level/placement.h"

namespace stallora::level {

struct FrameSequence {
    std::string_view name;
    std::vector<int> frames;  // 1-based frames of the strip
    int durationMs;           // one pass
    bool loop;
};

platform::SpriteSequence toSprite(const FrameSequence& sequence);

// Names the node after the placement and puts it there at its scale.
void place(platform::Node& node, const Placement& placement);

// A sprite of the placement's strip (frames of its width and height), placed.
platform::Handle<platform::Sprite> newStrip(platform::Group& parent, const Placement& placement, int frames,
                                            std::vector<platform::SpriteSequence> sequences = {});

}  // namespace stallora::level
