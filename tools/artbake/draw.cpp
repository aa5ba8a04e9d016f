// Drawing helpers shared by every picture.
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace stallora::artbake {

namespace {
// Gives the painters their common shapes, text and small props. Path helpers only add to the
// current path; the fill helpers then colour and consume it, so the two are called in pairs, and
// the larger props are built from both. Text goes through one routine, which measures, aligns and
// can report each string's box to a probe shared by the whole program. Many helpers leave colour,
// line width or cap changed on the context, so a caller sets its own before drawing.
constexpr const char* kFont = "WenQuanYi Micro Hei";

// A local static is created on first use, so it is ready even if another file's static initialiser
// asks for it.
std::function<void(const TextBox&)>& textProbe() {
  static std::function<void(const TextBox&)> probe;
  return probe;
}

// Needs the font already selected and the transform still in place, because the box is reported in
// device pixels. All four corners are converted, so a rotated string still gets a box that
// encloses it.
void report(cairo_t* cr, const std::string& s, double left, double baseline) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // Starts inside out, so the first corner replaces all four limits.
  TextBox box{s, 1e9, 1e9, -1e9, -1e9};
  for (double dx : {0.0, e.width})
    for (double dy : {0.0, e.height}) {
      double x = left + e.x_bearing + dx, y = baseline + e.y_bearing + dy;
      cairo_user_to_device(cr, &x, &y);
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  textProbe()(box);
}

void selectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}
}  // namespace

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A zero radius would make the matrix singular and put the context into an error state, hence
  // the minimum.
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path keeps its shape after the restore, while a later stroke uses the caller's scale and
  // so has an even width.
  cairo_restore(cr);
  cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side: 20 x 10 with radius 14 uses 5. Larger corners
  // would overlap.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, std::initializer_list<double> xy) {
  auto it = xy.begin();
  cairo_new_sub_path(cr);
  // Values are read as x, y pairs; an odd one at the end is ignored.
  for (bool first = true; it != xy.end() && it + 1 != xy.end(); it += 2, first = false) {
    if (first) cairo_move_to(cr, *it, *(it + 1));
    else cairo_line_to(cr, *it, *(it + 1));
  }
  cairo_close_path(cr);
}

void fillOutlined(cairo_t* cr, Rgb fill, double width) {
  setColour(cr, fill);
  // The path is kept for the stroke, which then clears it. The outline is centred on the edge, so
  // half of its width lies outside the shape.
  cairo_fill_preserve(cr);
  setColour(cr, fill.darker());
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void fillPlain(cairo_t* cr, Rgb fill) {
  setColour(cr, fill);
  cairo_fill(cr);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill) {
  ellipsePath(cr, cx, cy, rx, ry);
  fillOutlined(cr, fill);
}

void box(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fill) {
  roundRectPath(cr, x, y, w, h, r);
  fillOutlined(cr, fill);
}

void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  ellipsePath(cr, cx, cy, rx, ry);
  fillPlain(cr, palette::white.withAlpha(alpha));
}

void shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  ellipsePath(cr, cx, cy, rx, ry);
  fillPlain(cr, palette::night.withAlpha(alpha));
}

// Expects no pending path, since the stroke would draw that too.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgb c) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  setColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, Rgb fill) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double r = i % 2 ? inner : outer;
    // Starts at the top and alternates between the two radii. Five points make ten corners, 36
    // degrees apart.
    double a = -M_PI / 2 + i * M_PI / points;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  fillOutlined(cr, fill, kOutline * 0.7);
}

void arrow(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c, double width) {
  double a = std::atan2(y2 - y1, x2 - x1);
  double head = width * 3;
  // The shaft stops short so that its round end does not poke out past the tip. At width 2 the
  // head measures 6 and the shaft ends 3.6 before the tip, still under the head.
  line(cr, x1, y1, x2 - std::cos(a) * head * 0.6, y2 - std::sin(a) * head * 0.6, width, c);
  cairo_move_to(cr, x2, y2);
  cairo_line_to(cr, x2 - head * std::cos(a - 0.45), y2 - head * std::sin(a - 0.45));
  cairo_line_to(cr, x2 - head * std::cos(a + 0.45), y2 - head * std::sin(a + 0.45));
  cairo_close_path(cr);
  fillPlain(cr, c);
}

void steam(cairo_t* cr, double x, double y, double height, double alpha) {
  for (int i = 0; i < 3; ++i) {
    // The three strands start at -0.35, 0 and 0.35 of the height from x.
    double sx = x + (i - 1) * height * 0.35;
    cairo_move_to(cr, sx, y);
    cairo_curve_to(cr, sx - height * 0.2, y - height * 0.3, sx + height * 0.2, y - height * 0.6,
                   sx, y - height);
    setColour(cr, palette::white.withAlpha(alpha));
    cairo_set_line_width(cr, std::max(1.0, height * 0.09));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

void smoke(cairo_t* cr, double x, double y, double height) {
  for (int i = 0; i < 3; ++i) {
    // Later puffs sit higher, grow larger and fade, from alpha 0.75 down to 0.55.
    double t = i / 3.0;
    blob(cr, x + std::sin(i * 2.1) * height * 0.15, y - height * t, height * (0.16 + t * 0.12),
         height * (0.13 + t * 0.1), palette::steel.mix(palette::burntLight, 0.5).withAlpha(0.75 - t * 0.3));
  }
}

// Returns the advance, where a following string would start, and not the width of the ink. The
// save and restore keep the caller's font.
double textWidth(cairo_t* cr, std::string_view s, double size, bool bold) {
  cairo_save(cr);
  selectFont(cr, size, bold);
  cairo_text_extents_t ext;
  std::string str(s);
  cairo_text_extents(cr, str.c_str(), &ext);
  cairo_restore(cr);
  return ext.x_advance;
}

// Shrinks in steps of 8 percent: 10, 9.2, 8.46 and so on. It gives up once the size is 4 or less,
// so a very long string can still be wider than asked.
double fitTextSize(cairo_t* cr, std::string_view s, double size, double maxWidth) {
  while (size > 4 && textWidth(cr, s, size) > maxWidth) size *= 0.92;
  return size;
}

void text(cairo_t* cr, std::string_view s, double x, double baseline, double size, Rgb fill,
          Align align, bool bold, bool outlined) {
  cairo_save(cr);
  // Must be set here although the measuring below selects the font too, because that call restores
  // what it found.
  selectFont(cr, size, bold);
  std::string str(s);
  double w = textWidth(cr, s, size, bold);
  // Centred at x = 100, a string 40 wide starts at 80.
  double left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  if (textProbe()) report(cr, str, left, baseline);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, str.c_str());
  if (outlined) {
    setColour(cr, palette::textOutline);
    cairo_set_line_width(cr, std::max(2.0, size * 0.16));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes first and the fill covers its inner half. At size 18 it is 2.88 wide, of
    // which 1.44 shows.
    cairo_stroke_preserve(cr);
  }
  setColour(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void setTextProbe(std::function<void(const TextBox&)> probe) { textProbe() = std::move(probe); }

// While a Scenery lives, text is drawn but not reported. The probe is cleared explicitly because a
// moved-from function has no guaranteed state. Nested ones work too: the inner saves and restores
// an empty probe, the outer the real one.
Scenery::Scenery() : saved_(std::move(textProbe())) { textProbe() = {}; }
// Puts the saved probe back, replacing one set in the meantime.
Scenery::~Scenery() { textProbe() = std::move(saved_); }

void panel(cairo_t* cr, double x, double y, double w, double h) {
  roundRectPath(cr, x + 3, y + 4, w - 3, h - 3, 14);
  fillPlain(cr, palette::night.withAlpha(0.35));
  roundRectPath(cr, x, y, w - 3, h - 4, 14);
  fillOutlined(cr, palette::red, kOutline * 1.5);
  // The odd sizes leave an even red border: the outer face ends at w - 3 and h - 4, this one at w
  // - 11 and h - 12, so it is 8 wide on each side.
  roundRectPath(cr, x + 8, y + 8, w - 19, h - 20, 9);
  fillOutlined(cr, palette::cream);
}

void buttonFace(cairo_t* cr, double x, double y, double w, double h, double r, bool pressed,
                Rgb fill, Rgb pressedFill) {
  double inset = kOutline / 2;
  // Below the face, a darker lip; the pressed face sits one unit lower, on it.
  roundRectPath(cr, x + inset, y + inset + 1, w - 2 * inset, h - 2 * inset - 1, r);
  fillPlain(cr, pressedFill.darker(0.75));
  double top = y + inset + (pressed ? 1 : 0);
  // Face and lip have the same size, so the lip shows for one unit under a raised face and is
  // covered by a pressed one.
  roundRectPath(cr, x + inset, top, w - 2 * inset, h - 2 * inset - 1, r);
  fillOutlined(cr, pressed ? pressedFill : fill);
  if (!pressed) {
    roundRectPath(cr, x + r * 0.6, top + 2, w - r * 1.2, (h - 2) * 0.36, r * 0.6);
    fillPlain(cr, palette::white.withAlpha(0.28));
  }
}

void bulbString(cairo_t* cr, double x1, double y1, double x2, double y2, int bulbs, double lit) {
  cairo_move_to(cr, x1, y1);
  // The control point hangs below the lower end by 8 percent of the span, 8 units for a string 100
  // wide.
  double mx = (x1 + x2) / 2, my = std::max(y1, y2) + (x2 - x1) * 0.08;
  cairo_curve_to(cr, mx, my, mx, my, x2, y2);
  setColour(cr, palette::night);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (int i = 1; i <= bulbs; ++i) {
    // Spaces the bulbs between the ends and never on them: three bulbs sit at 0.25, 0.5 and 0.75.
    double t = double(i) / (bulbs + 1);
    // the point on the quadratic-like curve
    double bx = (1 - t) * (1 - t) * x1 + 2 * (1 - t) * t * mx + t * t * x2;
    double by = (1 - t) * (1 - t) * y1 + 2 * (1 - t) * t * my + t * t * y2;
    if (lit > 0) {
      cairo_pattern_t* glow = cairo_pattern_create_radial(bx, by + 3, 0, bx, by + 3, 10);
      cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.83, 0.42, 0.55 * lit);
      cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.83, 0.42, 0);
      cairo_set_source(cr, glow);
      cairo_arc(cr, bx, by + 3, 10, 0, 2 * M_PI);
      cairo_fill(cr);
      // The context holds its own reference to the pattern, so this only gives up ours.
      cairo_pattern_destroy(glow);
    }
    blob(cr, bx, by + 3, 2.2, 2.8, lit > 0 ? palette::bulb : palette::steelLight);
  }
}

void paperLantern(cairo_t* cr, double cx, double cy, double s, double glow) {
  // A faint glow draws no halo, but still warms the paper's colour below.
  if (glow > 0.3) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 1.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.55, 0.3, 0.45 * glow);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.55, 0.3, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, s * 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  blob(cr, cx, cy, s * 0.55, s * 0.6, palette::red.mix(palette::warm, 0.3 * glow));
  for (int i = -1; i <= 1; ++i) {
    ellipsePath(cr, cx, cy, s * 0.55 * (1 - std::abs(i) * 0.45), s * 0.6);
    setColour(cr, palette::redDark.withAlpha(0.6));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  // The caps reach from 0.56 to 0.7 of s and the body ends at 0.6, so they overlap its edge
  // without a gap; the tassel starts where the lower cap ends.
  box(cr, cx - s * 0.25, cy - s * 0.7, s * 0.5, s * 0.14, 1, palette::gold);
  box(cr, cx - s * 0.25, cy + s * 0.56, s * 0.5, s * 0.14, 1, palette::gold);
  line(cr, cx, cy + s * 0.7, cx, cy + s * 1.0, 1, palette::gold);
}

void chopsticks(cairo_t* cr, double x1, double y1, double x2, double y2) {
  line(cr, x1, y1, x2, y2, 1.6, palette::woodDark);
  // The offset shrinks from 2.5 to 1.2 across, so the two sticks are not parallel.
  line(cr, x1 + 2.5, y1 + 1, x2 + 1.2, y2 + 2.2, 1.6, palette::wood);
}

}  // namespace stallora::artbake
