// Which pictures, at which sizes in pixels, a display tree shows (hidden objects too: they are
// shown later), and what a scene's named needs come to on a screen of a given scale.
#pragma once

#include <string>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/display/node.h"
#include "platform/display/picture_need.h"
#include "platform/render/picture_request.h"

namespace stallora::platform {

// The request for drawing part `source` (frame units, empty for the whole frame) of a frame of
// `grid` into `dest` through `toPixel`; its size is the whole frame's in pixels.
PictureRequest wantedPicture(const std::string& file, const FrameGrid& grid, std::vector<int> frames,
                             const Bounds& source, const Bounds& dest, const Affine& toPixel);

// Every picture the tree under `root` draws, hidden or not, through `stageToPixel`; with `unseen`,
// those of objects that do not show now (hidden, or fully transparent) go there instead.
std::vector<PictureRequest> pictureUses(const Group& root, const Affine& stageToPixel,
                                        std::vector<PictureRequest>* unseen = nullptr);

std::vector<PictureRequest> neededPictures(const std::vector<PictureNeed>& needs, double pixelsPerUnit);

}  // namespace stallora::platform
