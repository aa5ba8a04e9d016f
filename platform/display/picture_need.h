// A picture a scene will show, named before the scene is entered so that it can be made ahead
// (see SceneManager::add and the loading scenes). Only its size on the screen and the frames
// shown matter; where it stands does not.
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
    // The shown size over the picture's own (for a sheet, the frame's): the object's scale, and
    // for a picture drawn at another size than its own, that ratio too.
    double xScale = 1, yScale = 1;
};

// A sprite's need: its sheet, the frames its sequences show, at its scale.
PictureNeed spriteNeed(std::shared_ptr<const ImageSheet> sheet, const std::vector<SpriteSequence>& sequences,
                       double xScale = 1, double yScale = 1);

}  // namespace stallora::platform
