// Poses Rilva's skeleton file at a time of an animation and draws it: the contact sheet shows
// the dance with it, and it reads the file exactly as written, so it doubles as its reference.
#pragma once

#include <string>

#include <cairo.h>

namespace stallora::artbake {

// Draws the skeleton with its root at the current origin, posed at `seconds` into `animation`
// (looping), or in its bind pose when the animation is empty.
void drawSkeletonPose(cairo_t* cr, const std::string& skeletonJson, const std::string& animation, double seconds);

}  // namespace stallora::artbake
