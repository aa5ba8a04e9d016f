// Whole screens: level backgrounds, menu backdrops, level pictures, loading pictures, the pause
// panel, the game-over picture and Rilva's result badges.
#include <algorithm>
#include <cmath>
#include <string>

#include "art.h"
#include "draw.h"
#include "rilva.h"
#include "street.h"

namespace stallora::artbake {

namespace {

constexpr double kW = 480, kH = 320;
// Stage offsets (from the centre, as the game places things) to picture units.
double sx(double x) { return kW / 2 + x; }
double sy(double y) { return kH / 2 + y; }

void stove(cairo_t* cr, double cx) {
  box(cr, cx - 52, sy(100), 104, 70, 6, palette::steelDark);
  blob(cr, cx + 4, sy(114), 26, 5, palette::night);
  ellipsePath(cr, cx + 4, sy(114), 18, 3);
  setColour(cr, palette::steel);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void tray(cairo_t* cr, double cx, double cy, double w, double h) {
  box(cr, cx - w / 2, cy - h / 2, w, h, 4, palette::steelLight);
  roundRectPath(cr, cx - w / 2 + 3, cy - h / 2 + 3, w - 6, h - 6, 3);
  fillPlain(cr, hex(0xDDEEF5));
}

void bin(cairo_t* cr, double cx, double cy) {
  polygonPath(cr, {cx - 15, cy - 22, cx + 15, cy - 22, cx + 12, cy + 25, cx - 12, cy + 25});
  fillOutlined(cr, palette::onion.darker(0.7));
  box(cr, cx - 17, cy - 27, 34, 6, 2, palette::onion.darker(0.6));
  for (int i = -1; i <= 1; ++i) line(cr, cx + i * 7, cy - 15, cx + i * 6, cy + 20, 1, palette::onion.darker(0.5));
}

void stool(cairo_t* cr, double cx, double cy) {
  line(cr, cx - 8, cy, cx - 11, cy + 16, 2.5, palette::redDark);
  line(cr, cx + 8, cy, cx + 11, cy + 16, 2.5, palette::redDark);
  blob(cr, cx, cy, 12, 4, palette::red);
}

// The stall's frame: awning stripes and the bulbs strung under it.
void awning(cairo_t* cr, double w, double lit) {
  for (int i = 0; i < 12; ++i) {
    double x = i * w / 12;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + w / 12, 0);
    cairo_line_to(cr, x + w / 12, 9);
    cairo_curve_to(cr, x + w / 12, 15, x, 15, x, 9);
    cairo_close_path(cr);
    fillPlain(cr, i % 2 ? palette::cream : palette::red);
  }
  bulbString(cr, 0, 14, w, 14, 9, lit);
}

// A paper lantern hung from the awning.
void hangingLantern(cairo_t* cr, double cx, double cy, double s, double glow) {
  line(cr, cx, 10, cx, cy - s * 0.6, 0.8, palette::night);
  paperLantern(cr, cx, cy, s, glow);
}

// The big neon board over the street of the late levels, with the stall's dishes in light.
void neonBoard(cairo_t* cr, double x, double y, double w, double h, int level) {
  const Rgb c = level >= 11 ? hex(0x4FE3FF) : hex(0xFF4F8B);
  cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2, w * 0.7);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, x - w * 0.3, y - h, w * 1.6, h * 3);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  box(cr, x, y, w, h, 4, palette::night);
  roundRectPath(cr, x + 2.5, y + 2.5, w - 5, h - 5, 3);
  setColour(cr, c);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  text(cr, level >= 11 ? "海鮮 炒飯 炒麵" : "大排檔 海鮮", x + w / 2, y + h * 0.72, h * 0.55, palette::white, Align::Centre, true,
       false);
}

void shade(cairo_t* cr, double alpha) {
  cairo_rectangle(cr, 0, 0, kW, kH);
  fillPlain(cr, palette::night.withAlpha(alpha));
}

}  // namespace

void paintLevelBackground(cairo_t* cr, int level) {
  double night = (level - 1) / 12.0;
  drawStreet(cr, kW, kH, night, std::min(6, level / 2), 2 + level);
  awning(cr, kW, night > 0.15 ? 0.4 + night * 0.6 : 0);
  // Busier as the night goes on: paper lanterns from level 5, a big neon board from level 9.
  if (level >= 5) {
    for (int i = 0; i < std::min(6, level - 3); ++i) hangingLantern(cr, 30 + i * 84, 32 + (i % 2) * 6, 14, night);
  }
  if (level >= 9) {
    neonBoard(cr, 170, 44, 140, 22, level);
  }
  // The three customers' tables and stools, where the orders are served.
  const double tables[3][2] = {{-135, -51}, {10, -2}, {162, -53}};
  for (auto& t : tables) {
    stool(cr, sx(t[0]) - 48, sy(t[1]) + 12);
    stool(cr, sx(t[0]) + 48, sy(t[1]) + 12);
    drawTable(cr, sx(t[0]), sy(t[1]) + 4, 140);
  }
  drawCounter(cr, sy(12), kW, kH);
  stove(cr, sx(2));
  stove(cr, sx(-123));
  drawPlate(cr, sx(-132), sy(37), 88, 35);
  bin(cr, sx(-218), sy(130));
  // Trays of the raw food along the right of the counter; rice and noodle bowls in the middle.
  tray(cr, sx(156), sy(78), 150, 62);
  tray(cr, sx(156), sy(138), 150, 62);
  tray(cr, sx(-50), sy(45), 78, 32);
  // A light that warms up with the evening.
  cairo_pattern_t* glow = cairo_pattern_create_radial(kW / 2, 0, 10, kW / 2, 0, kW * 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.83, 0.42, 0.12 * night);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.83, 0.42, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

void paintSubBackground(cairo_t* cr) {
  drawStreet(cr, kW, kH, 0.75, 4, 6);
  shade(cr, 0.45);
  awning(cr, kW, 0.8);
  drawCounter(cr, kH - 24, kW, kH);
}

void paintMenuBackground(cairo_t* cr) {
  drawStreet(cr, kW, kH, 0.55, 3, 5);
  awning(cr, kW, 0.9);
  for (int i = 0; i < 6; ++i) hangingLantern(cr, 40 + i * 80, 40 + (i % 2) * 8, 16, 0.8);
  // The stall's big sign over the street, ringed with bulbs.
  box(cr, 140, 24, 200, 44, 12, palette::red);
  for (int i = 0; i < 14; ++i) {
    blob(cr, 150 + i * 180 / 13.0, 28, 1.8, 1.8, palette::bulb);
    blob(cr, 150 + i * 180 / 13.0, 64, 1.8, 1.8, palette::bulb);
  }
  text(cr, "Stallora", 240, 56, 28, palette::cream);
  for (int i = 0; i < 2; ++i) {
    stool(cr, (i ? 330 : 150) - 50, 262);
    stool(cr, (i ? 330 : 150) + 50, 262);
    drawTable(cr, i ? 330 : 150, 258, 110);
  }
  // The pavement the food lands on.
  cairo_rectangle(cr, 0, 286, kW, kH - 286);
  fillPlain(cr, hex(0x6B6F7D));
  for (int i = 0; i < 16; ++i) line(cr, i * 32 + 8, 286, i * 32 - 4, kH, 1, palette::night.withAlpha(0.35));
  line(cr, 0, 300, kW, 300, 1, palette::night.withAlpha(0.35));
  cairo_rectangle(cr, 0, 284, kW, 3);
  fillPlain(cr, palette::steelLight);
}

void paintSignBackground(cairo_t* cr) {
  paintLevelBackground(cr, 9);
  // The signing table replaces the stoves: a cloth, a poster and the pile of books.
  box(cr, -5, sy(20), kW + 10, kH, 4, palette::red.mix(palette::cream, 0.15));
  for (int i = 0; i < 16; ++i) line(cr, i * 32, sy(22), i * 32 + 10, kH, 1, palette::redDark.withAlpha(0.4));
  box(cr, sx(39) - 40, sy(90) - 10, 80, 22, 4, palette::woodLight);
  for (int i = 0; i < 5; ++i) {
    box(cr, sx(170) - 30 + (i % 2) * 3, sy(110) - i * 9, 60, 10, 2, i % 2 ? palette::red : palette::redDark);
    line(cr, sx(170) - 27 + (i % 2) * 3, sy(110) - i * 9 + 5, sx(170) + 27 + (i % 2) * 3, sy(110) - i * 9 + 5, 1, palette::cream);
  }
  // The banner along the front of the table.
  box(cr, sx(-40), sy(128), 150, 28, 6, palette::cream);
  text(cr, "Rilva  簽名會", sx(35), sy(148), 15, palette::red, Align::Centre, true, false);
  star(cr, sx(-28), sy(142), 6, 2.5, 5, palette::bulb);
  star(cr, sx(98), sy(142), 6, 2.5, 5, palette::bulb);
  // An ink pad by the stamp's resting place.
  box(cr, sx(-30) - 16, sy(110) - 6, 32, 12, 3, palette::steelDark);
  roundRectPath(cr, sx(-30) - 13, sy(110) - 4, 26, 7, 2);
  fillPlain(cr, palette::redDark);
}

void paintZarvikLevels(cairo_t* cr, bool simplified) {
  paintSubBackground(cr);
  // Cards with the level's street, its name on the card's foot; the screen's title and lines lie
  // above the top row and each level's button just under its card.
  struct Card {
    int level;
    double x, y;
  };
  const Card cards[] = {{1, 95, 98}, {2, 240, 98}, {3, 385, 98}, {6, 95, 222}};
  constexpr double kCardW = 124, kCardH = 84, kPictureW = 110, kPictureH = 60;
  for (const Card& c : cards) {
    box(cr, c.x - kCardW / 2, c.y - kCardH / 2, kCardW, kCardH, 8, palette::cream);
    cairo_save(cr);
    cairo_translate(cr, c.x - kPictureW / 2, c.y - kCardH / 2 + 5);
    roundRectPath(cr, 0, 0, kPictureW, kPictureH, 5);
    cairo_clip(cr);
    paintLevelButton(cr, c.level, kPictureW, kPictureH);
    cairo_restore(cr);
    std::string name = simplified ? "第 " + std::to_string(c.level) + " 关" : "第 " + std::to_string(c.level) + " 關";
    if (c.level == 6) name = simplified ? "签名会" : "簽名會";
    // The traditional picture serves the English screen too.
    if (!simplified) name += c.level == 6 ? "  Signing" : "  Level " + std::to_string(c.level);
    text(cr, name, c.x, c.y + kCardH / 2 - 5, 11, palette::night, Align::Centre, true, false);
  }
}

void paintLevelButton(cairo_t* cr, int level, double w, double h) {
  // A small window on the level's street, with its number on a badge.
  cairo_save(cr);
  roundRectPath(cr, 0.75, 0.75, w - 1.5, h - 1.5, 6);
  cairo_clip(cr);
  double s = w / kW;
  cairo_save(cr);
  cairo_scale(cr, s, s);
  cairo_translate(cr, 0, -(kH - h / s) * 0.2);
  drawStreet(cr, kW, kH, level == 6 ? 0.7 : (level - 1) / 12.0, std::min(6, level / 2), 2 + level);
  cairo_restore(cr);
  drawCounter(cr, h * 0.7, w, h);
  if (level == 6) {
    paintBook(cr, 2);
  } else {
    cairo_save(cr);
    cairo_translate(cr, w * 0.3, h * 0.5);
    cairo_scale(cr, 0.45, 0.45);
    paintWok(cr, std::min(9, 1 + level / 2), 123, 61);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  roundRectPath(cr, 0.75, 0.75, w - 1.5, h - 1.5, 6);
  setColour(cr, palette::redDark);
  cairo_set_line_width(cr, kOutline);
  cairo_stroke(cr);
  blob(cr, w - 16, 15, 12, 12, palette::red);
  text(cr, std::to_string(level), w - 16, 20.5, 15, palette::white);
}

void paintLoading(cairo_t* cr, std::string_view lang) {
  cairo_rectangle(cr, 0, 0, kW, kH);
  fillPlain(cr, palette::backdrop);
  // The stall's sign, a steaming wok and the loading text.
  cairo_save(cr);
  cairo_translate(cr, 240 - 139.5, 70);
  cairo_scale(cr, 3, 3);
  paintGameLogo(cr, 93, 22);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 240 - 61, 150);
  paintWok(cr, 1, 123, 61);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 240 - 35, 140);
  drawDish(cr, "noodle_shrimp", 70, 34, 1);
  cairo_restore(cr);
  steam(cr, 232, 140, 26, 0.7);
  // Rilva waves from beside the wok while the stall gets ready.
  RilvaPose wave;
  wave.smile = 1;
  wave.handRaised = true;
  drawRilva(cr, 400, 190, 132, wave);
  const char* words = lang == "zhtw" ? "載入中..." : lang == "zhcn" ? "载入中..." : "Loading...";
  text(cr, words, 240, 262, 26, palette::white);
}

void paintPausePanel(cairo_t* cr) {
  panel(cr, 0, 0, 404, 205);
  // Pause mark at the top; the buttons are laid over the panel by the game.
  box(cr, 172, -2, 60, 24, 10, palette::redDark);
  box(cr, 193, 4, 6, 13, 1.5, palette::white);
  box(cr, 205, 4, 6, 13, 1.5, palette::white);
  for (int i = 0; i < 3; ++i) blob(cr, 170 + i * 32, 186, 3, 3, palette::redLight);
}

void paintGameOver(cairo_t* cr, double w, double h, std::string_view lang) {
  // A frame for the results: the stall's red border, a banner and a clock out of time.
  roundRectPath(cr, 4, 4, w - 8, h - 8, 16);
  setColour(cr, palette::red);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  roundRectPath(cr, 10, 10, w - 20, h - 20, 12);
  setColour(cr, palette::bulb.withAlpha(0.8));
  cairo_set_line_width(cr, 1.5);
  const double dash[] = {2, 6};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  box(cr, w / 2 - 100, 2, 200, 36, 14, palette::red);
  const char* heading = lang == "zhtw" ? "時間到！" : lang == "zhcn" ? "时间到！" : "TIME'S UP!";
  text(cr, heading, w / 2, 28, 22, palette::cream);
  for (int side = -1; side <= 1; side += 2) {
    double cx = w / 2 + side * 125;
    blob(cr, cx, 21, 14, 14, palette::cream);
    line(cr, cx, 21, cx, 12, 2, palette::night);
    line(cr, cx, 21, cx + 6, 21, 2, palette::night);
    blob(cr, cx - 10, 8, 4, 4, palette::gold);
    blob(cr, cx + 10, 8, 4, 4, palette::gold);
  }
}

void paintRilvaBadge(cairo_t* cr, double w, double h, bool handRaised) {
  blob(cr, w / 2, h * 0.55, w * 0.48, h * 0.42, palette::bulb.withAlpha(0.6));
  for (int i = 0; i < 5; ++i) star(cr, w * (0.1 + i * 0.2), h * (i % 2 ? 0.12 : 0.2), w * 0.06, w * 0.025, 5, palette::bulb);
  RilvaPose pose;
  pose.smile = 1;
  pose.handRaised = handRaised;
  pose.scoreBoard = !handRaised;
  drawRilva(cr, w / 2, h * 0.12, h * 0.88, pose);
}

}  // namespace stallora::artbake
