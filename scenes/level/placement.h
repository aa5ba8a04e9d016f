// Places on the stage, as both kinds of level lay out their pictures: stage units from the stage
// centre, x to the right and y downward.
#pragma once

#include <string_view>

namespace stallora::level {

struct Point {
    double x;
    double y;
};

// A picture (or strip) placed on the stage. Frame sizes are the strip's frames; scale applies on
// top of them.
struct Placement {
    std::string_view name;
    std::string_view picture;
    Point at;
    double width;
    double height;
    double scaleX = 1;
    double scaleY = 1;
};

}  // namespace stallora::level
