// The signing table: Rilva's book and its stamps, the stamp, plate, signed book, comb, request
// bubbles and Rilva's own sheet.
#include <cmath>

#include "art.h"
#include "draw.h"
#include "rilva.h"

namespace stallora::artbake {

namespace {

void bookCover(cairo_t* cr, double x, double y, double w, double h) {
  box(cr, x + 3, y + 3, w, h, 3, palette::cream.darker(0.85));
  box(cr, x, y, w, h, 3, palette::red);
  box(cr, x, y, w * 0.1, h, 2, palette::redDark);
  box(cr, x + w * 0.2, y + h * 0.12, w * 0.65, h * 0.3, 2, palette::cream);
  line(cr, x + w * 0.28, y + h * 0.22, x + w * 0.78, y + h * 0.22, 1.6, palette::redDark);
  line(cr, x + w * 0.28, y + h * 0.32, x + w * 0.7, y + h * 0.32, 1.6, palette::redDark);
}

void stampMark(cairo_t* cr, double cx, double cy, double r) {
  ellipsePath(cr, cx, cy, r, r);
  setColour(cr, palette::redDark.withAlpha(0.85));
  cairo_set_line_width(cr, r * 0.2);
  cairo_stroke(cr);
  star(cr, cx, cy, r * 0.6, r * 0.25, 5, palette::redDark.withAlpha(0.85));
}

void bubble(cairo_t* cr, double w, double h) {
  box(cr, 1, 1, w - 2, h - 8, 8, palette::white);
  polygonPath(cr, {w * 0.3, h - 8.5, w * 0.45, h - 8.5, w * 0.28, h - 1});
  fillPlain(cr, palette::white);
}

}  // namespace

void paintBook(cairo_t* cr, int frame) {
  // Frame 1 the plain book; frames 2 to 5 carry one to four stamps.
  bookCover(cr, 12, 8, 86, 70);
  const double spots[4][2] = {{38, 58}, {62, 58}, {50, 46}, {80, 44}};
  for (int i = 0; i < frame; ++i) stampMark(cr, spots[i][0], spots[i][1], 8);
  highlight(cr, 30, 14, 12, 3, 0.3);
}

void paintStamp(cairo_t* cr) {
  blob(cr, 17, 8, 8, 7, palette::woodDark);
  box(cr, 13, 12, 8, 16, 3, palette::wood);
  box(cr, 3, 27, 28, 10, 3, palette::gold);
  box(cr, 4, 37, 26, 6, 2, palette::redDark);
  highlight(cr, 14, 6, 3, 2);
}

void paintSignPlate(cairo_t* cr) { drawPlate(cr, 40, 21, 76, 32); }

void paintDoneBook(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 40, 22);
  cairo_rotate(cr, -0.1);
  bookCover(cr, -30, -20, 60, 40);
  // Rilva's signature across the cover and a gold ribbon.
  cairo_move_to(cr, -20, 8);
  cairo_curve_to(cr, -12, -4, -6, 16, 2, 4);
  cairo_curve_to(cr, 8, -4, 12, 14, 22, 2);
  setColour(cr, palette::gold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
  star(cr, 68, 10, 6, 2.5, 5, palette::bulb);
}

void paintComb(cairo_t* cr, int frame) {
  cairo_save(cr);
  cairo_translate(cr, 50, 40);
  cairo_rotate(cr, frame ? -0.5 : 0);
  box(cr, -40, -16, 80, 14, 5, palette::redLight);
  for (int i = 0; i < 16; ++i) box(cr, -37 + i * 4.8, -4, 2.6, 18, 1, palette::redLight);
  highlight(cr, -25, -12, 12, 2.5);
  if (frame) {
    // In the hand: fingers around the back.
    box(cr, -12, -24, 24, 14, 6, hex(0xF4CFAE));
  }
  cairo_restore(cr);
}

void paintBookBubble(cairo_t* cr) {
  bubble(cr, 54, 41);
  bookCover(cr, 14, 5, 24, 24);
  stampMark(cr, 30, 22, 4);
}

void paintCameraBubble(cairo_t* cr) {
  bubble(cr, 46, 38);
  box(cr, 9, 9, 28, 18, 3, palette::steelDark);
  box(cr, 13, 6, 8, 4, 1, palette::steelDark);
  blob(cr, 23, 18, 6.5, 6.5, palette::steelLight);
  blob(cr, 23, 18, 3.5, 3.5, palette::night);
  star(cr, 34, 9, 4, 1.5, 4, palette::bulb);
}

void paintSignRilva(cairo_t* cr, int frame) {
  // Frames 1 to 4: the hair goes from all over the place to nearly neat; 5 and 6 neat; 7 and 8 a
  // growing smile (combing runs 1 to 4, the smile 5 to 8).
  RilvaPose pose;
  pose.hairMess = frame < 4 ? 1.0 - frame * 0.3 : 0;
  pose.smile = frame < 4 ? 0.2 : frame < 6 ? 0.45 : frame == 6 ? 0.75 : 1.0;
  pose.blink = frame == 5;
  // She sits left of the board, her head up at the right of the frame where the comb reaches it
  // (the hair spot lies about 57 units right of and 90 above the frame's centre).
  drawRilva(cr, 125, 8, 250, pose);
}

}  // namespace stallora::artbake
