// The kitchen's tools and stations: woks, spatulas, knives, board, flame, sparkle, beer, opener
// and the cockroach.
#include <cmath>

#include "art.h"
#include "draw.h"

namespace stallora::artbake {

namespace {

struct WokLook {
  Rgb body, handle;
  bool casserole;
  int stars;  // small stars on the rim tell the better tools
};
constexpr WokLook kWoks[] = {
    {hex(0x4A505C), palette::wood, false, 0},      {hex(0x2E3138), palette::red, false, 1},
    {palette::gold, palette::woodDark, false, 2},  {hex(0xE8742A), hex(0x3A3A3A), true, 1},
    {hex(0x8CC63F), hex(0x3A3A3A), true, 2},       {hex(0xB8336A), hex(0x3A3A3A), true, 3},
    {hex(0xC8743C), palette::woodDark, false, 3},  {hex(0x4C7BD9), palette::steelLight, false, 4},
    {hex(0x3FA37A), palette::gold, false, 5}};

}  // namespace

void paintWok(cairo_t* cr, int tier, double w, double h) {
  const WokLook& look = kWoks[tier - 1];
  if (look.casserole) {
    // A round cast-iron pot with two ear handles.
    double cx = w / 2;
    box(cr, 4, h * 0.34, 16, 9, 4, look.handle);
    box(cr, w - 20, h * 0.34, 16, 9, 4, look.handle);
    cairo_move_to(cr, 14, h * 0.3);
    cairo_curve_to(cr, 14, h * 1.02, w - 14, h * 1.02, w - 14, h * 0.3);
    cairo_close_path(cr);
    fillOutlined(cr, look.body);
    blob(cr, cx, h * 0.3, cx - 14, h * 0.14, look.body.darker(0.75));
    ellipsePath(cr, cx, h * 0.32, cx - 19, h * 0.09);
    fillPlain(cr, hex(0x2A2A2A));
    highlight(cr, 34, h * 0.58, 10, 6, 0.35);
  } else {
    // A round-bottomed wok with a long handle on the right and a loop on the left.
    double cx = w * 0.44, rx = w * 0.38;
    box(cr, w * 0.78, h * 0.28, w * 0.21, 7, 3.5, look.handle);
    line(cr, 4, h * 0.33, cx - rx + 2, h * 0.36, 3, look.body.darker(0.8));
    cairo_move_to(cr, cx - rx, h * 0.32);
    cairo_curve_to(cr, cx - rx * 0.9, h * 1.05, cx + rx * 0.9, h * 1.05, cx + rx, h * 0.32);
    cairo_close_path(cr);
    fillOutlined(cr, look.body);
    blob(cr, cx, h * 0.32, rx, h * 0.13, look.body.darker(0.7));
    ellipsePath(cr, cx, h * 0.34, rx - 4, h * 0.08);
    fillPlain(cr, look.body.darker(0.45));
    highlight(cr, cx - rx * 0.55, h * 0.55, rx * 0.16, h * 0.09, 0.4);
  }
  for (int i = 0; i < look.stars; ++i) star(cr, w * 0.3 + i * 9, h * 0.82, 3.5, 1.5, 5, palette::bulb);
}

void paintSpatula(cairo_t* cr, int tier) {
  // Drawn diagonally: blade at the lower left, handle up to the right.
  static const Rgb blades[] = {palette::steel, palette::steelLight, hex(0xD9B26F), hex(0xC8743C), hex(0x9AA5B5),
                               hex(0x4C7BD9), palette::gold, hex(0x7C5CD6), hex(0x3FA37A), palette::gold};
  static const Rgb handles[] = {palette::wood, palette::red, hex(0xA07C3C), palette::woodDark, hex(0x2E3138),
                                palette::cream, palette::redDark, palette::night, palette::gold, palette::redDark};
  Rgb blade = blades[tier - 1], handle = handles[tier - 1];
  line(cr, 22, 42, 50, 6, 3.2, blade.darker(0.8));
  line(cr, 36, 24, 51, 5, 6, handle);
  line(cr, 36, 24, 51, 5, 3, handle.lighter(0.3));
  cairo_save(cr);
  cairo_translate(cr, 16, 48);
  cairo_rotate(cr, -0.9);
  roundRectPath(cr, -14, -10, 26, 20, 4);
  fillOutlined(cr, blade);
  line(cr, -10, -5, 8, -5, 1, blade.darker(0.8));
  line(cr, -10, 0, 8, 0, 1, blade.darker(0.8));
  line(cr, -10, 5, 8, 5, 1, blade.darker(0.8));
  cairo_restore(cr);
  highlight(cr, 11, 44, 4, 2.5, 0.5);
  for (int i = 0; i < (tier - 1) / 3; ++i) star(cr, 44 + i * 0, 14 + i * 0, 3, 1.3, 5, palette::bulb);
}

void paintKnife(cairo_t* cr, bool gold) {
  Rgb blade = gold ? palette::gold : palette::steelLight;
  box(cr, 33, 11, 16, 8, 3, gold ? palette::redDark : palette::woodDark);
  line(cr, 36, 15, 46, 15, 1, palette::night.withAlpha(0.4));
  roundRectPath(cr, 2, 2, 33, 26, 3);
  fillOutlined(cr, blade);
  line(cr, 3, 26, 34, 26, 1.5, blade.lighter(0.6));
  blob(cr, 8, 8, 2, 2, blade.darker(0.7));
  highlight(cr, 14, 9, 8, 3, 0.5);
  if (gold) star(cr, 24, 15, 4, 1.7, 5, palette::white);
}

void paintCuttingBoard(cairo_t* cr, int frame, bool gold) {
  const double w = 79, h = 41;
  // A round wooden block seen from the front: thick side, ringed top.
  ellipsePath(cr, w / 2, h * 0.58, w / 2 - 1.5, h * 0.38);
  fillOutlined(cr, palette::woodDark);
  blob(cr, w / 2, h * 0.42, w / 2 - 1.5, h * 0.36, frame == 1 ? palette::wood.darker(0.92) : palette::wood);
  for (int r = 1; r <= 3; ++r) {
    ellipsePath(cr, w / 2, h * 0.42, (w / 2 - 2) * r / 4, h * 0.36 * r / 4);
    setColour(cr, palette::woodDark.withAlpha(0.4));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  highlight(cr, w * 0.3, h * 0.27, 10, 3, 0.3);
  if (frame == 1) {
    // Busy: wet marks and knife cuts where the food lies.
    for (int i = 0; i < 3; ++i) line(cr, w * 0.35 + i * 6, h * 0.3, w * 0.42 + i * 6, h * 0.55, 0.8, palette::woodDark);
    ellipsePath(cr, w * 0.62, h * 0.48, 7, 2.5);
    fillPlain(cr, palette::lobster.withAlpha(0.3));
  }
  if (gold) {
    ellipsePath(cr, w / 2, h * 0.42, w / 2 - 2.5, h * 0.34);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void paintFire(cairo_t* cr, int frame) {
  // A row of gas flames: blue roots, orange tips; the tips flicker between the frames.
  for (int i = 0; i < 7; ++i) {
    double x = 5 + i * 8;
    double tall = ((i + frame) % 2 ? 14.5 : 11);
    cairo_move_to(cr, x - 3.5, 15.5);
    cairo_curve_to(cr, x - 4, 10, x - 1, 16 - tall * 0.7, x + (frame ? 0.8 : -0.8), 16 - tall);
    cairo_curve_to(cr, x + 1, 16 - tall * 0.7, x + 4, 10, x + 3.5, 15.5);
    cairo_close_path(cr);
    fillPlain(cr, palette::warm);
    ellipsePath(cr, x, 13.5, 2.3, 2.5);
    fillPlain(cr, hex(0x5AA7F2));
  }
}

void paintStars(cairo_t* cr, int frame) {
  struct P { double x, y, r; };
  static const P big[] = {{14, 14, 8}, {48, 10, 6}, {52, 36, 8}, {30, 30, 5}, {10, 38, 4}};
  for (int i = 0; i < 5; ++i) {
    double r = big[i].r * (((i + frame) % 2) ? 1.0 : 0.6);
    star(cr, big[i].x, big[i].y, r, r * 0.35, 4, i % 2 ? palette::white : palette::bulb);
  }
}

void paintBeer(cairo_t* cr, int frame) {
  const double w = 33;
  // The green bottle; from frame 2 the cap flies up and foam rises out of the neck.
  cairo_move_to(cr, 12.5, 14);
  cairo_line_to(cr, 20.5, 14);
  cairo_line_to(cr, 20.5, 30);
  cairo_curve_to(cr, 29, 34, 29, 36, 29, 42);
  cairo_line_to(cr, 29, 80);
  cairo_line_to(cr, 4, 80);
  cairo_line_to(cr, 4, 42);
  cairo_curve_to(cr, 4, 36, 4, 34, 12.5, 30);
  cairo_close_path(cr);
  fillOutlined(cr, palette::beerGreen);
  box(cr, 6, 50, 21, 17, 2, palette::cream);
  blob(cr, w / 2, 58.5, 6, 5, palette::red);
  highlight(cr, 9, 60, 2, 12, 0.3);
  if (frame == 0) {
    box(cr, 11.5, 10, 10, 5, 1.5, palette::gold);
    return;
  }
  double lift = frame * 2.5;
  cairo_save(cr);
  cairo_translate(cr, w / 2 + frame * 1.5, 12 - lift);
  cairo_rotate(cr, frame * 0.5);
  box(cr, -5, -2.5, 10, 5, 1.5, palette::gold);
  cairo_restore(cr);
  double foam = std::min(1.0, frame / 4.0);
  for (int i = 0; i < 4; ++i) {
    blob(cr, 13 + i * 2.5, 14 - foam * (3 + (i % 2) * 2), 2.5 + foam * 1.5, 2.5 + foam, palette::foam);
  }
}

void paintOpener(cairo_t* cr) {
  // A steel bottle opener: a ring with the lip at the left, a handle to the right.
  box(cr, 12, 10, 20, 9, 4.5, palette::red);
  blob(cr, 11, 14.5, 10, 10, palette::steelLight);
  ellipsePath(cr, 9.5, 14.5, 5, 4.5);
  fillPlain(cr, palette::steelDark);
  highlight(cr, 7, 9, 3, 2);
}

void paintCockroach(cairo_t* cr, int frame) {
  Rgb shell = hex(0x7A3E1C);
  if (frame == 1) {
    // Squashed: a flat splat with bent legs.
    for (int i = 0; i < 6; ++i) {
      double a = i * M_PI / 3 + 0.3;
      line(cr, 15, 11, 15 + std::cos(a) * 13, 11 + std::sin(a) * 8, 1, shell.darker());
    }
    ellipsePath(cr, 15, 11, 11, 5.5);
    fillOutlined(cr, shell.darker(0.8));
    blob(cr, 12, 10, 3, 1.5, hex(0xC9B44A));
    return;
  }
  // Running to the left: head and feelers at the left, legs out at the sides.
  for (int i = 0; i < 3; ++i) {
    double x = 11 + i * 5;
    line(cr, x, 10, x - 3 + i, 2, 1, shell.darker());
    line(cr, x, 10, x - 3 + i, 18, 1, shell.darker());
  }
  line(cr, 5, 9, 0.5, 2, 0.7, shell.darker());
  line(cr, 5, 11, 0.5, 17, 0.7, shell.darker());
  blob(cr, 17, 10, 10, 5.5, shell);
  line(cr, 10, 10, 27, 10, 0.6, shell.darker());
  blob(cr, 6.5, 10, 3.2, 3, shell.darker(0.8));
  highlight(cr, 14, 7.5, 5, 1.5, 0.4);
}

}  // namespace stallora::artbake
