// Rilva: white chef's jacket, red scarf, dark bob with a fringe, a friendly face.
#include "rilva.h"

#include <cmath>

#include "draw.h"
#include "random.h"

namespace stallora::artbake {

namespace {
const Rgb kSkin = hex(0xF4CFAE), kHair = hex(0x3B2418), kJacket = hex(0xFBFBF7);
}

// Paints back to front, so each layer covers the one before: back hair, strands, face, fringe,
// eyes and cheeks, mouth. Offsets are multiples of r, so the head keeps its proportions at
// different sizes.
void drawRilvaHead(cairo_t* cr, double cx, double cy, double r, double hairMess, double smile, bool blink) {
  // Hair behind the face.
  box(cr, cx - r * 1.12, cy - r * 0.8, r * 2.24, r * 1.75, r * 0.6, kHair);
  if (hairMess > 0) {
    // Messy strands sticking out, more the messier.
    Random rnd(77);
    // A hairMess of 0.5 gives 9 strands and 1 gives 14. The fixed seed repeats the same draws, so
    // a messier head keeps the earlier strands' angles, lengthens them and adds more.
    int strands = int(4 + hairMess * 10);
    for (int i = 0; i < strands; ++i) {
      // Angles run from pi to 2 pi, where the sine is negative; with y pointing down that is the
      // upper half of the head.
      double a = M_PI * (1.0 + rnd.uniform());
      // At hairMess 1 the length falls between 0.45 r and 0.95 r.
      double len = r * (0.35 + 0.5 * rnd.uniform()) * hairMess + r * 0.1;
      double sx = cx + std::cos(a) * r * 1.0, sy = cy - r * 0.1 + std::sin(a) * r * 1.0;
      cairo_move_to(cr, sx, sy);
      cairo_curve_to(cr, sx + std::cos(a) * len * 0.6, sy + std::sin(a) * len * 0.6, sx + std::cos(a + 0.5) * len,
                     sy + std::sin(a + 0.5) * len, sx + std::cos(a + 0.8) * len, sy + std::sin(a + 0.8) * len);
      setColour(cr, kHair);
      cairo_set_line_width(cr, r * 0.16);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  blob(cr, cx, cy, r * 0.9, r, kSkin);
  // Fringe.
  cairo_move_to(cr, cx - r * 0.95, cy - r * 0.05);
  cairo_curve_to(cr, cx - r * 1.0, cy - r * 1.25, cx + r * 1.0, cy - r * 1.25, cx + r * 0.95, cy - r * 0.05);
  // Runs back along the forehead to the starting point, which closes the fringe. The curve above
  // peaks about 0.95 r over the centre, just inside the top of the face.
  cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.55, cx - r * 0.2, cy - r * 0.35, cx - r * 0.95, cy - r * 0.05);
  fillOutlined(cr, kHair, std::max(1.0, r * 0.05));
  for (int side = -1; side <= 1; side += 2) {
    double ex = cx + side * r * 0.38, ey = cy + r * 0.08;
    // A blink wins over the smile. Otherwise a smile above 0.8 turns the eyes into upward arcs,
    // and lower values give open eyes with a glint.
    if (blink) {
      line(cr, ex - r * 0.12, ey, ex + r * 0.12, ey, r * 0.07, palette::night);
    } else if (smile > 0.8) {
      cairo_arc(cr, ex, ey + r * 0.06, r * 0.14, M_PI * 1.1, M_PI * 1.9);
      setColour(cr, palette::night);
      cairo_set_line_width(cr, r * 0.07);
      cairo_stroke(cr);
    } else {
      blob(cr, ex, ey, r * 0.1, r * 0.13, palette::night);
      ellipsePath(cr, ex - r * 0.03, ey - r * 0.05, r * 0.04, r * 0.04);
      fillPlain(cr, palette::white);
    }
    ellipsePath(cr, cx + side * r * 0.58, cy + r * 0.35, r * 0.14, r * 0.08);
    fillPlain(cr, palette::redLight.withAlpha(0.45));
  }
  // Mouth: wider and open with the smile.
  double mw = r * (0.22 + 0.2 * smile);
  cairo_move_to(cr, cx - mw, cy + r * 0.45);
  cairo_curve_to(cr, cx - mw * 0.5, cy + r * (0.5 + 0.3 * smile), cx + mw * 0.5, cy + r * (0.5 + 0.3 * smile), cx + mw,
                 cy + r * 0.45);
  // Above 0.6 the curve is closed into a filled, open mouth; up to 0.6 it stays a single stroked
  // line.
  if (smile > 0.6) {
    cairo_close_path(cr);
    fillOutlined(cr, hex(0x8A2B22), r * 0.05);
  } else {
    setColour(cr, palette::night);
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  highlight(cr, cx - r * 0.35, cy - r * 0.45, r * 0.2, r * 0.1, 0.25);
}

void drawRilva(cairo_t* cr, double cx, double top, double height, const RilvaPose& pose) {
  // One unit is a hundredth of the height, so the figure scales as a whole: at height 250 the
  // head's centre lies 75 below top and its radius is 37.5.
  double u = height / 100;
  double hy = top + 30 * u, bottom = top + height;
  // The jacket: double-breasted with two rows of buttons.
  cairo_move_to(cr, cx - 27 * u, bottom + 1);
  cairo_curve_to(cr, cx - 29 * u, top + 60 * u, cx - 24 * u, top + 50 * u, cx - 8 * u, top + 47 * u);
  cairo_line_to(cr, cx + 8 * u, top + 47 * u);
  cairo_curve_to(cr, cx + 24 * u, top + 50 * u, cx + 29 * u, top + 60 * u, cx + 27 * u, bottom + 1);
  cairo_close_path(cr);
  fillOutlined(cr, kJacket, std::max(1.0, u));
  for (int row = 0; row < 3; ++row) {
    for (int side = -1; side <= 1; side += 2) blob(cr, cx + side * 7 * u, top + (64 + row * 11) * u, 1.6 * u, 1.6 * u, palette::steel);
  }
  // Arms resting in front, hands together on the table.
  for (int side = -1; side <= 1; side += 2) {
    // The raised arm is drawn after the head instead, so that it lies in front.
    if (side > 0 && pose.handRaised) continue;
    cairo_move_to(cr, cx + side * 24 * u, top + 56 * u);
    cairo_curve_to(cr, cx + side * 30 * u, top + 75 * u, cx + side * 22 * u, top + 92 * u, cx + side * 8 * u, top + 95 * u);
    setColour(cr, kJacket.darker(0.8));
    cairo_set_line_width(cr, 11 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Keeps the path for a second, narrower stroke: 9 units over 11 leaves a darker edge of 1 unit
    // on each side.
    cairo_stroke_preserve(cr);
    setColour(cr, kJacket);
    cairo_set_line_width(cr, 9 * u);
    cairo_stroke(cr);
    // With the score board the hands are drawn last, gripping its sides.
    if (!pose.scoreBoard) blob(cr, cx + side * 6 * u, top + 95 * u, 5 * u, 4.5 * u, kSkin);
  }
  // The red scarf knotted at the neck.
  box(cr, cx - 10 * u, top + 42 * u, 20 * u, 8 * u, 4 * u, palette::red);
  polygonPath(cr, {cx + 1 * u, top + 48 * u, cx + 9 * u, top + 62 * u, cx + 3 * u, top + 63 * u});
  fillOutlined(cr, palette::red);
  box(cr, cx - 4 * u, top + 38 * u, 8 * u, 6 * u, 2 * u, kSkin.darker(0.92));
  // Comes after the scarf because the chin reaches 45 units down, past the scarf's top edge at 42.
  drawRilvaHead(cr, cx, hy, 15 * u, pose.hairMess, pose.smile, pose.blink);
  if (pose.handRaised) {
    line(cr, cx + 25 * u, top + 62 * u, cx + 33 * u, top + 44 * u, 8 * u, kJacket.darker(0.85));
    line(cr, cx + 25 * u, top + 62 * u, cx + 33 * u, top + 44 * u, 6.5 * u, kJacket);
    // An open, waving hand: four fingers fanned out and the thumb to the side, so it reads as a
    // greeting at any size.
    const double px = cx + 34 * u, py = top + 41 * u;
    // Tip offsets from the palm's centre, in units; the last pair is the thumb. Each finger starts
    // at 0.35 of its sideways offset, which makes them fan out.
    const double fingers[][2] = {{-4.5, -7.5}, {-1.5, -9}, {1.5, -9}, {4.5, -7.5}, {7, -2}};
    // The first pass lays down every wider, darker finger before the second adds skin, so no
    // finger's edge cuts across its neighbour.
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& f : fingers)
        line(cr, px + f[0] * 0.35 * u, py - 2 * u, px + f[0] * u, py + f[1] * u, (pass ? 2 : 3) * u,
             pass ? kSkin : kSkin.darker());
    blob(cr, px, py, 5 * u, 5 * u, kSkin);
  }
  // Drawn last to cover the jacket front and the forearms; the hands sit at 27 units, over the
  // board's edges at 26.
  if (pose.scoreBoard) {
    box(cr, cx - 26 * u, top + 66 * u, 52 * u, 30 * u, 3 * u, palette::night);
    for (int i = 0; i < 3; ++i) star(cr, cx - 14 * u + i * 14 * u, top + 76 * u, 5 * u, 2 * u, 5, palette::bulb);
    line(cr, cx - 16 * u, top + 88 * u, cx + 16 * u, top + 88 * u, 2.5 * u, palette::cream);
    blob(cr, cx - 27 * u, top + 80 * u, 5 * u, 5 * u, kSkin);
    blob(cr, cx + 27 * u, top + 80 * u, 5 * u, 5 * u, kSkin);
  }
}

}  // namespace stallora::artbake
