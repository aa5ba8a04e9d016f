// The pictures of the results laid over a finished level, at the sizes it shows them: the level
// names them with its own, so they are made before the level starts.
#pragma once

#include <vector>

#include "platform/display/picture_need.h"

namespace stallora::level {

// On a content area `screenHeight` units high (the panel covers it).
std::vector<platform::PictureNeed> resultsPictures(double screenHeight);

}  // namespace stallora::level
