// Food pictures.
#include "food_art.h"

#include <cmath>
#include <string>

#include "draw.h"
#include "random.h"

namespace stallora::artbake {

namespace {

// The share of the full colour starts at 0.35, so even a raw piece hints at its own hue. At
// doneness 1/3 it is 0.35 + 0.65 / 3, about 0.57, and at 1 the raw tone is gone.
Rgb cooked(Rgb done, double doneness) {
  // Raw seafood is pale and greyish; it turns to its full colour as it fries.
  return palette::raw.mix(done, 0.35 + 0.65 * doneness);
}

void wetShine(cairo_t* cr, double cx, double cy, double rx, double ry, double doneness) {
  // The shine works against doneness: alpha 0.6 when raw, 0.25 when done, so it fades as the glaze
  // comes in.
  highlight(cr, cx, cy, rx, ry, 0.25 + 0.35 * (1 - doneness));
}

void glaze(cairo_t* cr, double cx, double cy, double rx, double ry, double doneness) {
  // Nothing is painted before half done. Because the strength is measured from 0.4 and not 0.5,
  // the coat starts faintly visible at alpha 0.028 and ends at 0.168.
  if (doneness < 0.5) return;
  ellipsePath(cr, cx, cy, rx, ry);
  fillPlain(cr, palette::soy.withAlpha(0.28 * (doneness - 0.4)));
}

}  // namespace

// `size` is the full width of the top shell, which spans cx - r to cx + r. Parts are painted from
// back to front, so the lower half and the meat must come before the top shell that overlaps them.
void drawClam(cairo_t* cr, double cx, double cy, double size, double doneness, bool open) {
  double r = size / 2;
  Rgb shell = palette::clamShell.mix(palette::warm, 0.45 * doneness);
  if (open) {
    // The lower half opened up, with the pale inside and the meat.
    ellipsePath(cr, cx, cy + r * 0.25, r * 0.95, r * 0.55);
    fillOutlined(cr, palette::clamDark.mix(shell, 0.4));
    blob(cr, cx, cy + r * 0.25, r * 0.72, r * 0.36, palette::cream.mix(palette::warm, 0.5 * doneness));
    blob(cr, cx, cy + r * 0.22, r * 0.38, r * 0.2, palette::crab.mix(palette::cream, 0.55 - 0.25 * doneness));
  }
  // The line where the shell halves meet. Units grow downward, so an open clam lifts it by 0.15r
  // and a closed one lowers it by 0.1r: at size 40 that is 3 up or 2 down.
  double top = cy - (open ? r * 0.15 : -r * 0.1);
  if (!open) {
    // Closed: the lower shell shows as a rounded lip under the top one.
    cairo_move_to(cr, cx - r * 0.98, top - r * 0.02);
    // A cubic curve reaches three quarters of the way to level control points, so this lip sags
    // about 0.37r below `top`. The fan drawn over it sags only 0.225r, and the difference is the
    // strip that stays visible.
    cairo_curve_to(cr, cx - r * 0.7, top + r * 0.5, cx + r * 0.7, top + r * 0.5, cx + r * 0.98, top - r * 0.02);
    cairo_close_path(cr);
    fillOutlined(cr, shell.mix(palette::clamDark, 0.35));
  }
  // The top shell: a fan with ridges.
  auto shellPath = [&] {
    cairo_move_to(cr, cx - r, top);
    cairo_curve_to(cr, cx - r, top - r * 1.1, cx + r, top - r * 1.1, cx + r, top);
    cairo_curve_to(cr, cx + r * 0.4, top + r * 0.3, cx - r * 0.4, top + r * 0.3, cx - r, top);
    cairo_close_path(cr);
  };
  shellPath();
  fillOutlined(cr, shell);
  // Ridges fanning out from the hinge, kept inside the shell.
  cairo_save(cr);
  // The outline is laid a second time because cairo_clip needs it as the current path and consumes
  // it. The save and restore around this part lift the clip again, otherwise the shine and all
  // later drawing would be cut to this shell.
  shellPath();
  cairo_clip(cr);
  for (int i = -2; i <= 2; ++i) {
    // The outer ridges need the clip: they end 0.7r up at 0.76r from the middle, where the shell
    // is only about 0.56r high. The floor of 0.6 keeps ridges visible on clams smaller than 24
    // units.
    line(cr, cx + i * r * 0.12, top + r * 0.12, cx + i * r * 0.38, top - r * 0.7, std::max(0.6, size * 0.025),
         palette::clamDark.withAlpha(0.75));
  }
  cairo_restore(cr);
  wetShine(cr, cx - r * 0.35, top - r * 0.5, r * 0.22, r * 0.12, doneness);
}

// `size` is the width across the claws, which reach 0.99r to each side. `clawLift` raises the
// claws from their resting height, with 0 for down and 1 for fully up.
void drawCrab(cairo_t* cr, double cx, double cy, double size, double doneness, double clawLift) {
  double r = size / 2;
  Rgb shell = cooked(palette::crab, doneness);
  // Legs first, then claws, then the round body over them.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 3; ++i) {
      double ly = cy + r * (0.05 + i * 0.16);
      line(cr, cx + side * r * 0.5, ly, cx + side * r * 0.98, ly + r * 0.28, std::max(1.0, size * 0.06), shell.darker(0.8));
    }
    // A full lift moves the claw from 0.45r to 0.7r above the middle, which is 9 units for a crab
    // of size 72. The arm and the pincer both hang on this value, so they move together.
    double clawY = cy - r * (0.45 + clawLift * 0.25);
    // The arm starts inside the body's oval, so the body painted later hides the joint.
    line(cr, cx + side * r * 0.45, cy - r * 0.1, cx + side * r * 0.72, clawY, std::max(1.2, size * 0.08), shell.darker(0.85));
    // The pincer: a round claw with a notch.
    ellipsePath(cr, cx + side * r * 0.75, clawY - r * 0.12, r * 0.24, r * 0.2);
    fillOutlined(cr, shell);
    line(cr, cx + side * r * 0.75, clawY - r * 0.12, cx + side * r * 0.82, clawY - r * 0.34, std::max(0.8, size * 0.04), shell.darker());
  }
  blob(cr, cx, cy, r * 0.62, r * 0.42, shell);
  glaze(cr, cx, cy, r * 0.55, r * 0.35, doneness);
  // Eyes on stalks.
  for (int side = -1; side <= 1; side += 2) {
    line(cr, cx + side * r * 0.14, cy - r * 0.36, cx + side * r * 0.18, cy - r * 0.52, std::max(0.7, size * 0.03), shell.darker());
    blob(cr, cx + side * r * 0.18, cy - r * 0.55, r * 0.07, r * 0.07, palette::night);
  }
  wetShine(cr, cx - r * 0.25, cy - r * 0.17, r * 0.2, r * 0.1, doneness);
}

void drawCutCrab(cairo_t* cr, double cx, double cy, double size, double doneness) {
  double r = size / 2;
  Rgb shell = cooked(palette::crab, doneness);
  Rgb meat = palette::cream.mix(palette::warm, 0.35 * doneness);
  double gap = size * 0.06;  // each half this far from the middle: the cut shows through
  // One pass draws one half with its claw and legs, and `side` mirrors every x offset and the
  // tilt.
  for (int side = -1; side <= 1; side += 2) {
    // Three leg pieces, cut loose below the half.
    for (int i = 0; i < 3; ++i) {
      double lx = cx + side * (r * 0.72 + gap), ly = cy + r * (0.12 + i * 0.17);
      line(cr, lx, ly, lx + side * r * 0.3, ly + r * 0.16, std::max(1.0, size * 0.06), shell.darker(0.8));
    }
    // A claw lying apart, above and outside.
    double px = cx + side * (r * 0.78 + gap), py = cy - r * 0.62;
    line(cr, px - side * r * 0.18, py + r * 0.24, px - side * r * 0.04, py + r * 0.06, std::max(1.2, size * 0.08),
         shell.darker(0.85));
    ellipsePath(cr, px, py, r * 0.22, r * 0.18);
    fillOutlined(cr, shell);
    line(cr, px, py, px + side * r * 0.06, py - r * 0.2, std::max(0.8, size * 0.04), shell.darker());
    // Half the body, tilted outward, with its cut face showing the meat.
    cairo_save(cr);
    cairo_translate(cr, cx + side * gap, cy);
    // The turn comes after the move, so each half pivots on the middle of its own cut. The tops
    // lean outward and the lower ends swing in by about 0.05r, less than the 0.12r gap, so the
    // halves stay apart.
    cairo_rotate(cr, side * 0.12);
    cairo_move_to(cr, 0, -r * 0.4);
    cairo_save(cr);
    // The scale turns the unit arc into a half oval. It is undone before the outline is drawn, so
    // the line keeps an even width; cairo keeps the path itself across a restore.
    cairo_scale(cr, r * 0.58, r * 0.4);
    // Both arcs run from the top of the cut to its bottom, starting where the move above left the
    // pen. Rising angles pass through the right side and falling ones through the left, and
    // closing the path adds the straight cut edge.
    if (side > 0) cairo_arc(cr, 0, 0, 1, -M_PI / 2, M_PI / 2);
    else cairo_arc_negative(cr, 0, 0, 1, -M_PI / 2, M_PI / 2);
    cairo_restore(cr);
    cairo_close_path(cr);
    fillOutlined(cr, shell);
    ellipsePath(cr, side * r * 0.05, 0, r * 0.07, r * 0.33);
    fillPlain(cr, meat);
    glaze(cr, side * r * 0.28, 0, r * 0.25, r * 0.3, doneness);
    wetShine(cr, side * r * 0.3, -r * 0.18, r * 0.12, r * 0.07, doneness);
    cairo_restore(cr);
  }
}

// The lobster faces left, and `length` runs roughly from claw tips to tail fan. `w` is the unit
// for its thickness, so everything scales with the length alone. `tailCurl` bends the tail down
// when positive and up when negative.
void drawLobster(cairo_t* cr, double cx, double cy, double length, double doneness, double tailCurl) {
  double l = length / 2;
  Rgb shell = cooked(palette::lobster, doneness);
  double w = l * 0.3;
  double thin = std::max(0.6, length * 0.012);
  // Antennae and claws ahead (to the left), the fan tail behind (to the right).
  line(cr, cx - l * 0.6, cy - w * 0.4, cx - l * 1.0, cy - w * 1.6, thin, shell.darker());
  line(cr, cx - l * 0.6, cy + w * 0.2, cx - l * 1.0, cy - w * 1.0, thin, shell.darker());
  for (int side = -1; side <= 1; side += 2) {
    line(cr, cx - l * 0.45, cy + side * w * 0.5, cx - l * 0.7, cy + side * w * 1.3, std::max(1.0, length * 0.03), shell.darker(0.85));
    // A big claw: the palm and, ahead of it, the two jaws of the pincer with a gap between.
    double px = cx - l * 0.78, py = cy + side * w * 1.35;
    // The jaws come before the palm so that it covers their back ends. Their edges meet at 0.02w
    // off the claw's middle line, and the rounded fronts part from there to form the gap.
    blob(cr, px - l * 0.14, py - side * w * 0.2, l * 0.12, w * 0.22, shell);
    blob(cr, px - l * 0.14, py + side * w * 0.22, l * 0.12, w * 0.2, shell);
    blob(cr, px, py, l * 0.15, w * 0.42, shell);
  }
  // The fan tail, under the last segment so they join.
  double tx = cx + l * 0.6, ty = cy + tailCurl * w * 0.6;
  for (int i = -1; i <= 1; ++i) {
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    // The three lobes turn around the tail root. Each oval is centred one radius out from it, so
    // all of them start at that point and spread by 0.55 radians.
    cairo_rotate(cr, i * 0.55);
    ellipsePath(cr, l * 0.2, 0, l * 0.2, w * 0.32);
    cairo_restore(cr);
    fillOutlined(cr, shell.mix(palette::redDark, 0.15));
  }
  // Body segments.
  blob(cr, cx - l * 0.35, cy, l * 0.32, w * 0.85, shell);
  for (int i = 0; i < 4; ++i) {
    double sx = cx + l * (0.02 + i * 0.17);
    // The bend grows by 0.15w per segment, from none at the first to 0.45w at the last. The tail
    // root sits at 0.6w, the next step of the same series, so change both together or the fan
    // comes loose.
    double sy = cy + tailCurl * i * w * 0.15;
    blob(cr, sx, sy, l * 0.12, w * (0.8 - i * 0.08), shell.mix(palette::redLight, 0.1 * (i % 2)));
  }
  blob(cr, cx - l * 0.5, cy - w * 0.35, w * 0.12, w * 0.12, palette::night);
  glaze(cr, cx, cy, l * 0.55, w * 0.6, doneness);
  wetShine(cr, cx - l * 0.4, cy - w * 0.4, l * 0.14, w * 0.22, doneness);
}

void drawShrimp(cairo_t* cr, double cx, double cy, double size, double doneness, double wiggle) {
  double r = size / 2;
  Rgb body = cooked(palette::shrimp, doneness);
  // A curled body of segments along an arc, the tail fan at its end.
  int segments = 6;
  for (int i = segments - 1; i >= 0; --i) {
    // With units growing downward, rising angles lead from the left over the top to the right.
    // Segment 0 lies at 0.95π behind the head, and segment 5 at about 1.91π near the tail.
    // Counting down paints the tail end first, so the thicker front segments overlap it.
    double a = M_PI * (0.95 + i * (1.15 + wiggle * 0.1) / segments);
    double rr = r * 0.55;
    double sx = cx + std::cos(a) * rr, sy = cy + std::sin(a) * rr * 0.8;
    blob(cr, sx, sy, r * (0.32 - i * 0.03), r * (0.28 - i * 0.025), body.mix(palette::redLight, (i % 2) * 0.15));
  }
  double ta = M_PI * (0.95 + 1.2 + wiggle * 0.1);
  // The fan has its own, slightly wider radius and an angle beyond the last segment, but takes the
  // same wiggle term so that it follows the body.
  double tx = cx + std::cos(ta) * r * 0.62, ty = cy + std::sin(ta) * r * 0.5;
  polygonPath(cr, {tx, ty, tx + r * 0.35, ty - r * 0.18, tx + r * 0.3, ty + r * 0.22});
  fillOutlined(cr, body.mix(palette::redDark, 0.25));
  // Head, eye and feelers on the left.
  double hx = cx - r * 0.55, hy = cy - r * 0.05;
  blob(cr, hx, hy, r * 0.3, r * 0.26, body);
  blob(cr, hx - r * 0.1, hy - r * 0.08, r * 0.05, r * 0.05, palette::night);
  line(cr, hx - r * 0.2, hy - r * 0.1, hx - r * 0.9, hy - r * 0.7, std::max(0.6, size * 0.02), body.darker());
  line(cr, hx - r * 0.22, hy, hx - r * 0.95, hy - r * 0.35, std::max(0.6, size * 0.02), body.darker());
  glaze(cr, cx, cy, r * 0.6, r * 0.45, doneness);
  wetShine(cr, cx - r * 0.3, cy - r * 0.3, r * 0.18, r * 0.08, doneness);
}

// The base lies at cy + h/2, while the curve peaks at cy - 0.4h, so the mound is a little lower
// than the h given.
void drawRiceMound(cairo_t* cr, double cx, double cy, double w, double h, double doneness) {
  Rgb base = palette::rice.mix(palette::noodle, 0.55 * doneness);
  cairo_move_to(cr, cx - w / 2, cy + h / 2);
  cairo_curve_to(cr, cx - w / 2, cy - h * 0.7, cx + w / 2, cy - h * 0.7, cx + w / 2, cy + h / 2);
  cairo_close_path(cr);
  fillOutlined(cr, base);
  // Grains: little ovals, seeded so every bake is the same.
  Random rnd(17);
  // The count follows the area, so density looks alike at every size: a mound of 80 by 40 gets 228
  // grains.
  int grains = int(w * h / 14);
  for (int i = 0; i < grains; ++i) {
    double gx = cx + (rnd.uniform() - 0.5) * w * 0.85;
    // A parabola stands in for the mound's curve: 0.95h high in the middle and about 0.26h at the
    // outermost grains. Each grain then falls somewhere between this height and the base.
    double top = cy + h / 2 - (h * 0.95) * (1 - std::pow(std::abs(gx - cx) / (w / 2), 2));
    double gy = top + rnd.uniform() * (cy + h / 2 - top);
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_rotate(cr, rnd.uniform() * M_PI);
    ellipsePath(cr, 0, 0, std::max(0.7, w * 0.025), std::max(0.45, w * 0.013));
    cairo_restore(cr);
    fillPlain(cr, (i % 3 ? palette::white : base.darker(0.85)).withAlpha(0.9));
  }
  // The first frying frame, at doneness 1/3, already passes this test. The bits use a generator of
  // their own, so they do not depend on how many grains were drawn.
  if (doneness > 0.3) {
    // Fried rice: bits of egg, spring onion and soy colour.
    Random bits(5);
    for (int i = 0; i < int(w / 5); ++i) {
      double bx = cx + (bits.uniform() - 0.5) * w * 0.7, by = cy + (bits.uniform() - 0.2) * h * 0.45;
      blob(cr, bx, by, w * 0.03, w * 0.022, i % 2 ? palette::onion : palette::bulb);
    }
  }
  highlight(cr, cx - w * 0.18, cy - h * 0.12, w * 0.12, h * 0.08, 0.3);
}

void drawNoodles(cairo_t* cr, double cx, double cy, double w, double h, double doneness) {
  Rgb base = palette::noodle.mix(palette::soy, 0.45 * doneness);
  ellipsePath(cr, cx, cy + h * 0.1, w / 2, h * 0.4);
  fillOutlined(cr, base.darker(0.9));
  // Wavy strands across the heap.
  for (int i = 0; i < 7; ++i) {
    double y = cy - h * 0.2 + i * h * 0.08;
    // Each strand is as wide as an ellipse centred at cy + 0.1h allows at its height. The top one,
    // 0.3h above that centre, gets about 0.34w to each side. The clamp keeps the root from a
    // negative value if rows are added or moved.
    double half = w * 0.45 * std::sqrt(std::max(0.0, 1 - std::pow((y - cy - h * 0.1) / (h * 0.45), 2)));
    cairo_move_to(cr, cx - half, y);
    int waves = 5;
    for (int k = 0; k < waves; ++k) {
      double x0 = cx - half + (2 * half) * k / waves;
      double x1 = cx - half + (2 * half) * (k + 1) / waves;
      // Bends alternate along a strand, and adding `i` flips them from one strand to the next, so
      // neighbours weave instead of running parallel.
      double up = (k + i) % 2 ? -h * 0.08 : h * 0.08;
      cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y + up, x0 + (x1 - x0) * 0.7, y + up, x1, y);
    }
    setColour(cr, (i % 2 ? base : base.lighter(0.25)));
    cairo_set_line_width(cr, std::max(0.8, h * 0.07));
    cairo_stroke(cr);
  }
  if (doneness > 0.3) {
    Random bits(9);
    for (int i = 0; i < int(w / 6); ++i) {
      blob(cr, cx + (bits.uniform() - 0.5) * w * 0.7, cy + (bits.uniform() - 0.4) * h * 0.5, w * 0.028, w * 0.02,
           palette::onion);
    }
  }
  highlight(cr, cx - w * 0.2, cy - h * 0.15, w * 0.1, h * 0.06, 0.3);
}

void drawPlate(cairo_t* cr, double cx, double cy, double w, double h) {
  shadow(cr, cx + w * 0.04, cy + h * 0.1, w / 2, h / 2, 0.2);
  blob(cr, cx, cy, w / 2, h / 2, palette::white.mix(palette::steelLight, 0.25));
  ellipsePath(cr, cx, cy, w * 0.36, h * 0.33);
  fillPlain(cr, palette::steelLight.withAlpha(0.4));
  ellipsePath(cr, cx, cy, w * 0.46, h * 0.44);
  setColour(cr, palette::redLight.withAlpha(0.6));
  cairo_set_line_width(cr, std::max(0.6, h * 0.04));
  cairo_stroke(cr);
}

// The dish is centred in a box at the origin, so callers translate first. Names are matched by
// substring: "rice_lobster" draws the mound and then the lobster on it. A name without a known
// part draws no food.
void drawDish(cairo_t* cr, std::string_view dish, double w, double h, double doneness) {
  double cx = w / 2, cy = h / 2;
  std::string d(dish);
  auto has = [&](const char* part) { return d.find(part) != std::string::npos; };
  bool rice = has("rice"), noodle = has("noodle");
  bool base = rice || noodle;
  if (rice) drawRiceMound(cr, cx, cy + h * 0.08, w * 0.8, h * 0.7, doneness);
  if (noodle) drawNoodles(cr, cx, cy + h * 0.05, w * 0.85, h * 0.8, doneness);
  // A topping on rice or noodles sits 0.12h higher, so that the base shows below it.
  double ty = base ? cy - h * 0.12 : cy;
  if (has("clam")) {
    // Clams open up as they cook.
    bool open = doneness > 0.4;
    if (base) {
      drawClam(cr, cx - w * 0.18, ty, std::min(w, h * 1.6) * 0.32, doneness, open);
      drawClam(cr, cx + w * 0.2, ty + h * 0.04, std::min(w, h * 1.6) * 0.3, doneness, open);
    } else {
      double size = std::min(w * 0.42, h * 0.95);
      // The three clams open at different times: at doneness 1/3 only the right one is open, at
      // 2/3 all are. The larger middle one is painted last and so lies in front.
      drawClam(cr, cx - w * 0.22, cy + h * 0.08, size * 0.85, doneness, doneness > 0.6);
      drawClam(cr, cx + w * 0.22, cy + h * 0.1, size * 0.85, doneness, doneness > 0.3);
      drawClam(cr, cx, cy - h * 0.02, size, doneness, open);
    }
  }
  if (has("shrimp")) {
    if (base) {
      drawShrimp(cr, cx - w * 0.17, ty, std::min(w, h * 1.6) * 0.34, doneness);
      // The wiggle of 1 gives the second shrimp a longer curl, so the pair does not look stamped.
      drawShrimp(cr, cx + w * 0.2, ty + h * 0.03, std::min(w, h * 1.6) * 0.32, doneness, 1);
    } else {
      drawShrimp(cr, cx + w * 0.05, cy, std::min(w, h * 1.4) * 0.8, doneness);
    }
  }
  // On a base the lobster is a smaller tail curled over the rice or noodles.
  if (has("lobster")) drawLobster(cr, cx + (base ? w * 0.05 : 0), ty, w * (base ? 0.6 : 0.8), doneness, base ? 0.5 : 0);
  if (has("crab")) drawCrab(cr, cx, cy + h * 0.05, std::min(w, h * 1.5) * 0.85, doneness);
  // Only finished food steams. The bound sits just under 1, so a doneness that rounds slightly low
  // still counts.
  if (doneness >= 0.99) steam(cr, cx + w * 0.05, cy - h * 0.12, h * 0.35, 0.5);
}

// Unlike drawDish, this wants the exact name of one food, and any other string draws nothing.
// Bites look fully or partly cooked whatever the state of the dish.
void drawBite(cairo_t* cr, std::string_view food, double x, double y, double size) {
  std::string f(food);
  if (f == "rice") drawRiceMound(cr, x, y, size * 1.2, size * 0.8, 1);
  else if (f == "noodle") {
    for (int i = 0; i < 3; ++i) line(cr, x - size * 0.3 + i * size * 0.3, y - size * 0.3, x - size * 0.2 + i * size * 0.2, y + size * 0.9, size * 0.18, palette::noodle.mix(palette::soy, 0.3));
  } else if (f == "clam") blob(cr, x, y, size * 0.5, size * 0.35, palette::cream.mix(palette::warm, 0.5));
  else if (f == "crab") {
    blob(cr, x, y, size * 0.45, size * 0.35, palette::crab);
    line(cr, x, y, x + size * 0.4, y - size * 0.45, size * 0.2, palette::crab.darker(0.85));
  } else if (f == "lobster") blob(cr, x, y, size * 0.55, size * 0.38, palette::lobster.mix(palette::cream, 0.35));
  else if (f == "shrimp") drawShrimp(cr, x, y, size * 1.2, 1);
}

void paintWokFood(cairo_t* cr, std::string_view dish, double w, double h, int frame) {
  // Frames 0 to 3 give doneness 0, 1/3, 2/3 and 1. The divisor must stay a floating-point number,
  // as whole-number division would leave the middle frames raw.
  double doneness = frame / 3.0;
  // The crab fries chopped: it is this picture that lies on the board once it is cut.
  if (dish == "crab") drawCutCrab(cr, w / 2, h * 0.55, std::min(w, h * 1.5) * 0.85, doneness);
  else drawDish(cr, dish, w, h, doneness);
  if (frame == 3) {
    // Done: a little golden sparkle over the glaze.
    star(cr, w * 0.82, h * 0.22, h * 0.1, h * 0.04, 4, palette::bulb);
  }
}

// `seed` picks the arrangement, so different seeds give different stains. Flat patches go down
// first, then outlined crumbs, and the smoke rises over both.
void paintDirt(cairo_t* cr, double w, double h, int seed) {
  Random rnd(seed);
  for (int i = 0; i < 7; ++i) {
    double bx = w * (0.2 + 0.6 * rnd.uniform()), by = h * (0.4 + 0.4 * rnd.uniform());
    ellipsePath(cr, bx, by, w * (0.1 + 0.1 * rnd.uniform()), h * (0.12 + 0.12 * rnd.uniform()));
    fillPlain(cr, (i % 2 ? palette::burnt : palette::burntLight).withAlpha(0.9));
  }
  for (int i = 0; i < 5; ++i) {
    blob(cr, w * (0.25 + 0.5 * rnd.uniform()), h * (0.45 + 0.3 * rnd.uniform()), w * 0.03, h * 0.05, palette::burnt);
  }
  smoke(cr, w * 0.55, h * 0.45, h * 0.5);
}

// `frame` indexes kPlatedDishes directly, so it must be 0 to 11.
void paintPlatedDish(cairo_t* cr, int frame) {
  const double w = 63, h = 31;
  drawPlate(cr, w / 2, h * 0.66, w * 0.92, h * 0.58);
  cairo_save(cr);
  // The food box is 0.7w wide, so a shift of 0.15w centres it on the plate. Its middle falls at
  // 0.48h, above the plate's 0.66h, which makes the food rise from the plate.
  cairo_translate(cr, w * 0.15, h * 0.1);
  drawDish(cr, kPlatedDishes[frame], w * 0.7, h * 0.76, 1);
  cairo_restore(cr);
}

void paintRawLobster(cairo_t* cr, int frame) {
  // Waves its tail and claws: 3 frames, 78 x 62.
  cairo_save(cr);
  cairo_translate(cr, 39, 31);
  cairo_rotate(cr, -0.35 + frame * 0.04);
  // Frames 0, 1 and 2 bend the tail by -0.8, 0 and 0.8, while the rotation above rocks the whole
  // animal slightly. Drawing at 0, 0 makes it turn about the picture's centre.
  drawLobster(cr, 0, 0, 72, 0, (frame - 1) * 0.8);
  cairo_restore(cr);
}

// Only frame 1 lifts the claws; every other frame shows them at rest.
void paintRawCrab(cairo_t* cr, int frame) { drawCrab(cr, 41.5, 44, 72, 0, frame == 1 ? 1 : 0); }

// The frame number is itself the wiggle, so each further frame swings the tail by another 0.1 of a
// half turn.
void paintRawShrimp(cairo_t* cr, int frame) { drawShrimp(cr, 50, 34, 80, 0, frame); }

void paintRawClam(cairo_t* cr, double w, double h) {
  drawClam(cr, w * 0.33, h * 0.66, h * 0.95, 0, false);
  drawClam(cr, w * 0.66, h * 0.56, h * 1.0, 0, true);
}

void paintRawRice(cairo_t* cr, double w, double h) {
  // A bowl of raw white rice.
  ellipsePath(cr, w / 2, h * 0.5, w * 0.45, h * 0.15);
  fillOutlined(cr, palette::rice);
  cairo_move_to(cr, w * 0.05, h * 0.5);
  // The bowl's sides start at 0.05w and 0.95w, exactly the ends of the rim ellipse, so the two
  // shapes join. Move one and the other has to follow.
  cairo_curve_to(cr, w * 0.1, h * 1.02, w * 0.9, h * 1.02, w * 0.95, h * 0.5);
  cairo_close_path(cr);
  fillOutlined(cr, palette::steelLight.mix(palette::white, 0.4));
  line(cr, w * 0.12, h * 0.7, w * 0.88, h * 0.7, 1, palette::red);
  drawRiceMound(cr, w / 2, h * 0.42, w * 0.8, h * 0.4, 0);
}

void paintRawNoodle(cairo_t* cr, double w, double h) {
  // A nest of yellow egg noodles.
  ellipsePath(cr, w / 2, h * 0.6, w * 0.47, h * 0.35);
  fillOutlined(cr, palette::noodle.darker(0.9));
  drawNoodles(cr, w / 2, h * 0.55, w * 0.9, h * 0.7, 0);
}

void paintOrder(cairo_t* cr, std::string_view dish, double w, double h) {
  std::string d(dish);
  // Beer is the one order without a plate. It returns early, since drawDish knows no such name.
  if (d == "beer") {
    // The bottle, as the order bubble.
    cairo_move_to(cr, w * 0.38, h * 0.04);
    cairo_line_to(cr, w * 0.62, h * 0.04);
    cairo_line_to(cr, w * 0.62, h * 0.3);
    cairo_curve_to(cr, w * 0.92, h * 0.38, w * 0.92, h * 0.4, w * 0.92, h * 0.5);
    cairo_line_to(cr, w * 0.92, h * 0.96);
    cairo_line_to(cr, w * 0.08, h * 0.96);
    cairo_line_to(cr, w * 0.08, h * 0.5);
    cairo_curve_to(cr, w * 0.08, h * 0.4, w * 0.08, h * 0.38, w * 0.38, h * 0.3);
    cairo_close_path(cr);
    fillOutlined(cr, palette::beerGreen);
    box(cr, w * 0.14, h * 0.55, w * 0.72, h * 0.22, 2, palette::cream);
    box(cr, w * 0.34, h * 0.01, w * 0.32, h * 0.06, 1, palette::gold);
    highlight(cr, w * 0.28, h * 0.6, w * 0.06, h * 0.2, 0.3);
    return;
  }
  double pad = 2;
  drawPlate(cr, w / 2, h * 0.7, w - pad * 2, h * 0.5);
  cairo_save(cr);
  // A shift of 0.08w centres the 0.84w food box over the plate. Orders are shown at doneness 1, so
  // they carry glaze and steam.
  cairo_translate(cr, w * 0.08, 0);
  drawDish(cr, dish, w * 0.84, h * 0.85, 1);
  cairo_restore(cr);
}

void paintMenuFood(cairo_t* cr, std::string_view food, double w, double h) {
  std::string f(food);
  // Crab and shrimp are shown done, the crab with half-lifted claws. Every other name falls
  // through to an open, barely cooked clam.
  if (f == "crab") drawCrab(cr, w / 2, h * 0.55, std::min(w, h * 1.35) * 0.95, 1, 0.5);
  else if (f == "shrimp") drawShrimp(cr, w / 2 + w * 0.05, h / 2, w * 0.9, 1);
  else drawClam(cr, w / 2, h * 0.6, w * 0.85, 0.3, true);
}

}  // namespace stallora::artbake
