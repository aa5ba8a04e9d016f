// A picture a scene will show, named before the scene is entered so that it can be made ahead
// (see SceneManager::add and the loading scenes). Only its size on the screen and the frames
// shown matter; where it stands does not. Scales are those of the objects up to the stage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/sprite.h"

namespace stallora::platform {

struct PictureNeed {
    std::string file;                          // a plain picture (ignored when `sheet` is given)
    std::shared_ptr<const ImageSheet> sheet;   // a sprite's sheet
    std::vector<int> frames;                   // the sheet's frames shown; empty: all of them
    // A plain picture's size as its object has it (0: the picture's own size).
    double width = 0, height = 0;
    // The object's scale.
    double xScale = 1, yScale = 1;
};

// A picture shown at `width` × `height` units (as newImage takes them), scaled by its object.
PictureNeed imageNeed(std::string file, double width = 0, double height = 0, double xScale = 1, double yScale = 1);

// A sprite's need: its sheet, the frames its sequences show, at its scale.
PictureNeed spriteNeed(std::shared_ptr<const ImageSheet> sheet, const std::vector<SpriteSequence>& sequences,
                       double xScale = 1, double yScale = 1);

}  // namespace stallora::platform
