// Strips and their frame sequences as data, and the helpers that turn them into the platform's
// sprites at their placement.
#pragma once

#include <cstddef>
#include <string>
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

// A named group of the level's display, in front of what `parent` holds so far.
platform::Handle<platform::Group> newLayer(platform::Group& parent, const char* name);

// The people at a table (customers, fans) play `sequence`: every one of them, or the one who
// orders alone. `people` are the layout's (each with its `table` and whether it is the
// `orderer`), `sprites` the view's, index for index; one not drawn is passed over.
template <class People, class Sprites>
void playAtTable(const People& people, Sprites& sprites, int table, bool everyone, std::string_view sequence) {
    for (std::size_t i = 0; i < people.size(); ++i) {
        const auto& person = people[i];
        if (person.table != table || !(everyone || person.orderer) || !sprites[i]) continue;
        sprites[i]->setSequence(std::string(sequence));
        sprites[i]->play();
    }
}

}  // namespace stallora::level
