// The display objects in one include, and short makers that add an object to a group and hand
// back its handle: newImage(view, "images/wok.png", 88, 60) and so on.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/dump.h"
#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/display/sprite.h"
#include "platform/display/text.h"

namespace stallora::platform {

// The parent owns the new object. The returned handle only refers to it and reads as empty once
// the object is removed, so callers may keep it without extending the object's life.
inline Handle<Group> newGroup(Group& parent) { return &parent.emplace<Group>(); }

inline Handle<Image> newImage(Group& parent, const std::string& file, double width, double height) {
    return &parent.emplace<Image>(file, width, height);
}

// Only the fill is set here. The stroke width keeps its default of 0, so no border is drawn until
// a caller raises it.
inline Handle<Rect> newRect(Group& parent, double width, double height, Color fill = {255, 255, 255, 255}) {
    auto& r = parent.emplace<Rect>(width, height);
    r.fillColor = fill;
    return &r;
}

inline Handle<Text> newText(Group& parent, const std::string& text, TextStyle style = {}) {
    return &parent.emplace<Text>(text, std::move(style));
}

inline std::shared_ptr<const ImageSheet> newImageSheet(const std::string& file, double frameWidth, double frameHeight,
                                                       int numFrames) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->file = file;
    sheet->frameWidth = frameWidth;
    sheet->frameHeight = frameHeight;
    sheet->numFrames = numFrames;
    return sheet;
}

// The sheet must not be null, since the sprite reads its size and frame count while being built.
// With no sequences given, the sprite makes one that runs from frame 1 over the whole sheet.
inline Handle<Sprite> newSprite(Group& parent, std::shared_ptr<const ImageSheet> sheet,
                                std::vector<SpriteSequence> sequences = {}) {
    return &parent.emplace<Sprite>(std::move(sheet), std::move(sequences));
}

}  // namespace stallora::platform
