// Rilva, the star cook, drawn whole for the signing table, the results and the tutorials.
#pragma once

#include <cairo.h>

namespace stallora::artbake {

struct RilvaPose {
  double hairMess = 0;  // 0 neat, 1 all over the place
  double smile = 0.4;   // 0 calm, 1 beaming
  bool blink = false;
  bool handRaised = false;
  bool scoreBoard = false;
};

// Draws Rilva from the waist up: the head's centre lies `height` * 0.3 from the top of the box.
void drawRilva(cairo_t* cr, double cx, double top, double height, const RilvaPose& pose);
// Her head alone, shared with the dance skeleton's head part.
void drawRilvaHead(cairo_t* cr, double cx, double cy, double r, double hairMess, double smile, bool blink = false);

}  // namespace stallora::artbake
