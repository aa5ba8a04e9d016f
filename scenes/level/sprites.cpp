/*
 * Turns the level's plain data for strips, frame sequences and placements into platform objects,
 * with every strip given its name, position and scale by the same placing step.
 */
#include "scenes/level/sprites.h"

#include <string>

namespace stallora::level {

platform::SpriteSequence toSprite(const FrameSequence& s) {
    platform::SpriteSequence seq;
    seq.name = std::string(s.name);
    seq.frames = s.frames;
    seq.time = s.durationMs;
    // A loop count of 0 repeats without end; 1 plays the frames once.
    seq.loopCount = s.loop ? 0 : 1;
    return seq;
}

void place(platform::Node& node, const Placement& p) {
    node.name = std::string(p.name);
    node.x = p.at.x;
    node.y = p.at.y;
    node.xScale = p.scaleX;
    node.yScale = p.scaleY;
}

// The placement's width and height are those of one frame, not of the whole strip; its scale is
// applied afterwards, on the sprite.
platform::Handle<platform::Sprite> newStrip(platform::Group& parent, const Placement& p, int frames,
                                            std::vector<platform::SpriteSequence> sequences) {
    auto sheet = platform::newImageSheet(std::string(p.picture), p.width, p.height, frames);
    auto sprite = platform::newSprite(parent, std::move(sheet), std::move(sequences));
    place(*sprite, p);
    return sprite;
}

platform::Handle<platform::Group> newLayer(platform::Group& parent, const char* name) {
    auto layer = platform::newGroup(parent);
    layer->name = name;
    return layer;
}

}  // namespace stallora::level
