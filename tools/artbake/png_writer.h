// PNG encoding of a drawn Cairo surface: straight (not premultiplied) RGBA, no time stamp, so
// the same drawing always gives the same bytes.
#pragma once

#include <string>

#include <cairo.h>

namespace stallora::artbake {

std::string encodePng(cairo_surface_t* surface);

}  // namespace stallora::artbake
