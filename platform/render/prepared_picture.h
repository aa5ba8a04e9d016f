// Making a picture ready for the screen, away from the game thread: the file is read, each frame
// wanted is scaled to its size on the screen, cut to the box of its visible pixels, identical
// frames are kept once, and what remains is packed into as few pages as fit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/render/picture_pixels.h"
#include "platform/render/picture_request.h"

namespace stallora::platform {

// Where one frame lives: its visible box inside the frame (pixels as drawn; empty when nothing of
// it shows) and the same box's place on a page.
struct FrameSlot {
    int page = 0;
    PixelBox atlas;
    PixelBox box;
    bool opaque = false;
};

struct PreparedPicture {
    PictureRequest request;
    std::string error;  // empty when it was made
    std::vector<Pixels> pages;
    std::map<int, FrameSlot> slots;
};

// Pages are at most this many pixels on a side, and never more than the renderer takes (a phone's
// GPU may take only 2048: STALLORA_MAX_TEXTURE_SIZE=2048 makes any renderer behave so).
inline constexpr int kMaxPageSide = 4096;

PreparedPicture preparePicture(const PictureRequest& request, int maxPageSide = kMaxPageSide);

// Places boxes of these sizes on pages of at most `maxSide` pixels a side, a pixel apart, in rows
// from the tallest down; returns each box's page and place and, in `pageSizes`, each page's size.
std::vector<FrameSlot> packBoxes(const std::vector<PixelBox>& sizes, int maxSide, std::vector<PixelBox>& pageSizes);

}  // namespace stallora::platform
