// A picture as the texture cache makes it: a file cut into a grid of frames (one frame for a
// plain picture), the frames wanted, and the size in pixels one frame takes on the screen.
#pragma once

#include <string>
#include <vector>

namespace stallora::platform {

struct ImageSheet;

struct FrameGrid {
    double frameWidth = 0, frameHeight = 0;  // picture units
    int numFrames = 1;
    int columns = 1;
    bool operator==(const FrameGrid&) const = default;
};

// The grid of a sheet, and of a plain picture (one frame, the whole picture); nothing is known
// of a picture that cannot be found (its grid is empty).
FrameGrid gridOf(const ImageSheet& sheet);
FrameGrid wholePicture(const std::string& file);

struct PictureRequest {
    std::string file;
    FrameGrid grid;
    std::vector<int> frames;               // 1-based, ascending, distinct
    int frameWidth = 0, frameHeight = 0;   // pixels of one frame as drawn
    // Filled by the cache before the work starts: the file chosen and its pixels per unit.
    std::string path;
    double fileScale = 1;

    bool sameSizeAs(const PictureRequest& o) const;  // same picture, grid and size (within a pixel)
    bool holds(int frame) const;
};

// Adds the frames of `more` to `frames`, keeping them ascending and distinct.
void mergeFrames(std::vector<int>& frames, const std::vector<int>& more);

}  // namespace stallora::platform
