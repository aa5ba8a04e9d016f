// The street behind the stall.
#include "street.h"

#include <algorithm>
#include <cmath>

#include "draw.h"
#include "random.h"

namespace stallora::artbake {

namespace {
// Colours and words are both picked by kind % 6, so the two tables must keep six entries each, or
// the 6 in drawNeonSign must change with them.
const Rgb kNeon[] = {hex(0xFF4F8B), hex(0x4FE3FF), hex(0xFFD36B), hex(0x7CFF6B), hex(0xC36BFF), hex(0xFF8A3C)};
const char* kSignWords[] = {"麵", "茶", "酒", "粥", "飯", "燒"};

// One key colour of a ramp, at a position from 0 (late afternoon) to 1 (deep night).
struct Stop {
  double at;
  Rgb colour;
};
const Stop kSkyTop[] = {{0, hex(0xF29A5A)}, {0.3, hex(0xC46A8A)}, {0.6, hex(0x3A4470)}, {1, hex(0x0F1628)}};
const Stop kSkyBottom[] = {{0, hex(0xFBD89A)}, {0.3, hex(0xF2A07A)}, {0.6, hex(0x46507A)}, {1, hex(0x1E2A44)}};

// Blends the two stops around t, which must be listed in ascending order. For t = 0.45 in kSkyTop
// the pair is 0.3 and 0.6, so the colours mix half and half. Past the last stop its colour is
// held.
template <std::size_t N>
Rgb ramp(const Stop (&stops)[N], double t) {
  for (std::size_t i = 1; i < N; ++i) {
    if (t <= stops[i].at) {
      return stops[i - 1].colour.mix(stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    }
  }
  return stops[N - 1].colour;
}
}  // namespace

void drawNeonSign(cairo_t* cr, double x, double y, double w, double h, int kind, bool lit) {
  // The kind wraps after six signs and must not be negative, as the remainder would then index
  // before the table.
  Rgb c = kNeon[kind % 6];
  box(cr, x, y, w, h, 3, palette::night.mix(palette::nightMid, 0.5));
  if (lit) {
    // The glow fades to nothing at max(w, h) from the centre. The rectangle filled with it is
    // three times the sign's size: for an 18 × 26 sign it reaches 27 to each side, just past the
    // radius of 26, so no hard edge shows.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2, std::max(w, h));
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, x - w, y - h, w * 3, h * 3);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up just the one taken at
    // creation.
    cairo_pattern_destroy(glow);
  }
  roundRectPath(cr, x + 2, y + 2, w - 4, h - 4, 2);
  setColour(cr, lit ? c : c.darker(0.45));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  text(cr, kSignWords[kind % 6], x + w / 2, y + h * 0.72, std::min(w, h) * 0.62, lit ? palette::white : c.darker(0.5),
       Align::Centre, true, false);
}

void drawStreet(cairo_t* cr, double w, double h, double night, int litSigns, int crowd) {
  // Sky: late afternoon, pink dusk, blue hour, deep night.
  Rgb top = ramp(kSkyTop, night), bottom = ramp(kSkyBottom, night);
  // The gradient ends at 0.6 of the height; below that Cairo carries on with the bottom colour.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.6);
  cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, sky);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // Stars start almost invisible, with an alpha of 0.06 just above 0.45, and reach 0.72 at full
  // night. Their own generator keeps them from shifting the numbers that lay out the buildings.
  if (night > 0.45) {
    Random stars(3);
    for (int i = 0; i < 30; ++i) {
      ellipsePath(cr, stars.uniform() * w, stars.uniform() * h * 0.25, 0.6, 0.6);
      fillPlain(cr, palette::white.withAlpha((night - 0.4) * 1.2));
    }
    blob(cr, w * 0.86, h * 0.08, 9, 9, palette::cream);
  } else {
    // Until then the sun sinks by 60 units per unit of night, so it is 24 lower at 0.4, and turns
    // warmer.
    blob(cr, w * 0.8, h * 0.2 + night * 60, 14, 14, palette::bulb.mix(palette::warm, night * 2));
  }
  // Buildings: the same street every level; windows light up as night falls.
  Random rnd(11);
  // Starts off the canvas, so the left edge cuts through a building rather than showing its side.
  double x = -10;
  int sign = 0;
  while (x < w) {
    double bw = 45 + rnd.uniform() * 40, bh = h * (0.3 + rnd.uniform() * 0.35);
    Rgb wall = hex(0x9A7468).mix(hex(0x262E4A), night).mix(hex(0xB58A6A), (1 - night) * 0.3 * rnd.uniform());
    // The wall runs from its roof to 1.02 of the height, so no gap shows at the bottom.
    cairo_rectangle(cr, x, h * 0.62 - bh, bw, bh + h * 0.4);
    fillPlain(cr, wall);
    for (double wy = h * 0.62 - bh + 8; wy < h * 0.58; wy += 14) {
      for (double wx = x + 6; wx < x + bw - 10; wx += 13) {
        // One number is drawn per window whatever the night, which keeps the layout the same at
        // any hour. A window that draws 0.5 is dark in the afternoon, where the limit is 0.2, and
        // stays lit once night passes 0.5.
        bool lit = rnd.uniform() < 0.2 + night * 0.6;
        cairo_rectangle(cr, wx, wy, 7, 8);
        fillPlain(cr, lit ? palette::bulb.withAlpha(0.55 + night * 0.4) : wall.darker(0.8));
      }
    }
    // Narrow buildings get no sign and don't use up a number. Signs count from the left, so the
    // first litSigns of them glow and raising it by one lights the next along.
    if (bw > 55) {
      drawNeonSign(cr, x + bw * 0.3, h * 0.62 - bh + 6, 18, 26, sign, sign < litSigns);
      ++sign;
    }
    x += bw + 2;
  }
  // The crowd walking by in the street, more at night.
  Random people(21);
  // Each person takes one number from a generator of their own, so a larger crowd adds people
  // without moving those already there.
  for (int i = 0; i < crowd; ++i) {
    double px = people.uniform() * w, py = h * 0.6;
    Rgb c = palette::nightMid.mix(palette::night, 0.5).withAlpha(0.75);
    blob(cr, px, py - 22, 5, 5.5, c);
    box(cr, px - 6, py - 16, 12, 22, 5, c);
  }
}

// Here h is the y of the canvas's bottom edge, not the counter's height, which is h - top.
void drawCounter(cairo_t* cr, double top, double w, double h) {
  // A steel counter with a warm edge lit by the bulbs above.
  cairo_pattern_t* steel = cairo_pattern_create_linear(0, top, 0, h);
  cairo_pattern_add_color_stop_rgb(steel, 0, palette::steelLight.r, palette::steelLight.g, palette::steelLight.b);
  cairo_pattern_add_color_stop_rgb(steel, 1, palette::steel.r, palette::steel.g, palette::steel.b);
  cairo_set_source(cr, steel);
  cairo_rectangle(cr, 0, top, w, h - top);
  cairo_fill(cr);
  cairo_pattern_destroy(steel);
  // Brushed steel: faint streaks and the seams of the counter's sheets.
  for (int i = 0; i * 7 + 3 < w; ++i) {
    // Each streak leans two units to the right, and every other one is half as strong.
    line(cr, i * 7 + 3, top + 8, i * 7 + 5, h, 0.5, palette::white.withAlpha(i % 2 ? 0.05 : 0.1));
  }
  for (double x = w / 4; x < w; x += w / 4) line(cr, x, top + 5, x, h, 1, palette::steelDark.withAlpha(0.35));
  // The warm edge and its dark line fill the first units below top; streaks and seams start lower
  // and leave them clear.
  cairo_rectangle(cr, 0, top, w, 4);
  fillPlain(cr, palette::warm.withAlpha(0.7));
  line(cr, 0, top + 4, w, top + 4, 1, palette::steelDark);
}

// (cx, cy) is the middle of the table top. The legs go first so that the top covers their upper
// ends.
void drawTable(cairo_t* cr, double cx, double cy, double w) {
  // A small folding table with a red top, seen from the front.
  line(cr, cx - w * 0.35, cy, cx - w * 0.4, cy + 22, 3, palette::steelDark);
  line(cr, cx + w * 0.35, cy, cx + w * 0.4, cy + 22, 3, palette::steelDark);
  blob(cr, cx, cy, w / 2, 9, palette::redLight);
  ellipsePath(cr, cx, cy + 2, w / 2 - 3, 5);
  fillPlain(cr, palette::red.withAlpha(0.5));
  highlight(cr, cx - w * 0.25, cy - 3, w * 0.12, 2, 0.35);
}

}  // namespace stallora::artbake
