/*
 * Works out how a picture divides into frames and compares or extends requests for such frames.
 * Sizes come from the sheet's description or, failing that, from the picture file. The frame lists
 * must stay sorted, which mergeFrames ensures and holds relies on.
 */
#include "platform/render/picture_request.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display/sprite.h"
#include "platform/render/assets.h"

namespace stallora::platform {

FrameGrid gridOf(const ImageSheet& sheet) {
    double w = sheet.sheetWidth;
    if (w <= 0) {
        auto size = pictureSize(sheet.file);
        w = size ? size->width : sheet.frameWidth * sheet.numFrames;
    }
    FrameGrid grid;
    grid.frameWidth = sheet.frameWidth;
    grid.frameHeight = sheet.frameHeight;
    grid.numFrames = std::max(1, sheet.numFrames);
    // The half unit absorbs fractional frame widths: 100 / 33.4 would truncate to 2 columns, 100.5
    // / 33.4 gives 3.
    grid.columns = std::max(1, static_cast<int>((w + 0.5) / std::max(1.0, sheet.frameWidth)));
    return grid;
}

FrameGrid wholePicture(const std::string& file) {
    auto size = pictureSize(file);
    if (!size) return {};
    return {size->width, size->height, 1, 1};
}

// Ignores the frames wanted; widths 100 and 101 match, 100 and 102 do not.
bool PictureRequest::sameSizeAs(const PictureRequest& o) const {
    return file == o.file && grid == o.grid && std::abs(frameWidth - o.frameWidth) <= 1 &&
           std::abs(frameHeight - o.frameHeight) <= 1;
}

bool PictureRequest::holds(int frame) const { return std::binary_search(frames.begin(), frames.end(), frame); }

void mergeFrames(std::vector<int>& frames, const std::vector<int>& more) {
    frames.insert(frames.end(), more.begin(), more.end());
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
}

}  // namespace stallora::platform
