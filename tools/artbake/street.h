// The street behind the stall, shared by the level backgrounds, the menus and the tutorials:
// sky, buildings, neon signs and string lights, from late afternoon (0) to deep night (1).
#pragma once

#include <cairo.h>

namespace stallora::artbake {

void drawStreet(cairo_t* cr, double w, double h, double night, int litSigns, int crowd);
void drawCounter(cairo_t* cr, double top, double w, double h);
void drawTable(cairo_t* cr, double cx, double cy, double w);
void drawNeonSign(cairo_t* cr, double x, double y, double w, double h, int kind, bool lit);

}  // namespace stallora::artbake
