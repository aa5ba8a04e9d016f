// The pictures both kinds of level show besides their own, at the sizes they show them: the
// score line, the pause screen and the results. A level names them with its own, so they are
// made before it starts.
#pragma once

#include <vector>

#include "platform/device.h"
#include "platform/display/picture_need.h"
#include "scenes/level/placement.h"
#include "scenes/level/sprites.h"

namespace stallora::level {

// On this content area (the logo grows with the margin above the stage; the results cover the
// whole height).
std::vector<platform::PictureNeed> levelPictures(const platform::ContentArea& screen);

// A placed picture or strip as a need: the picture at the placement's size and scale.
platform::PictureNeed placedImage(const Placement& p);
platform::PictureNeed placedImage(std::string_view picture, const Placement& sizedLike);
// A placed strip of `frames` as a need: the frames its sequences show (all without sequences).
platform::PictureNeed placedStrip(const Placement& p, int frames, const std::vector<FrameSequence>& sequences = {});

}  // namespace stallora::level
