// People from the waist up.
#include "people.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw.h"
#include "food_art.h"

namespace stallora::artbake {

namespace {

// Paints one animation frame of a person with cairo, taking the appearance from a Look and the
// movement from a Pose. drawPerson first turns the action into a head offset and two hand
// positions, then paints from back to front: rear hair, torso, head, face, front hair, props and
// arms. The hand points tie the parts together, since the arms end at them and most props are
// placed relative to them. All sizes are multiples of one unit u, and y grows downwards, so
// heights are written as h minus a distance.
struct Point {
  double x, y;
};

void arm(cairo_t* cr, Point shoulder, Point hand, double u, Rgb sleeve, Rgb skin, bool outward) {
  // The elbow bends outward and down a little, so arms never look like sticks.
  double mx = (shoulder.x + hand.x) / 2, my = (shoulder.y + hand.y) / 2;
  // The tiny addition keeps the divisions by len finite when hand and shoulder coincide.
  double dx = hand.x - shoulder.x, dy = hand.y - shoulder.y, len = std::hypot(dx, dy) + 1e-6;
  // An arm 20u long bends by 6u, while one 40u long would get 12u and is capped at 10u.
  double bend = std::min(10 * u, len * 0.3) * (outward ? 1 : -1);
  // Shifts the midpoint at right angles to the line from shoulder to hand. For an arm hanging
  // straight down the shift is purely sideways, to the right for a positive bend and to the left
  // for a negative one. That is why the left arm passes false and still bends away from the body.
  Point elbow{mx + dy / len * bend, my - dx / len * bend};
  // The outline first (wider, darker), then the sleeve over it.
  const std::pair<Rgb, double> passes[] = {{sleeve.darker(), 10.5 * u}, {sleeve, 9 * u}};
  for (auto [c, wdt] : passes) {
    // cairo_stroke clears the path, so each pass has to build it again. The widths differ by 1.5u,
    // which leaves 0.75u of the darker shade on either side.
    cairo_move_to(cr, shoulder.x, shoulder.y);
    cairo_line_to(cr, elbow.x, elbow.y);
    cairo_line_to(cr, hand.x, hand.y);
    setColour(cr, c);
    cairo_set_line_width(cr, wdt);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  blob(cr, hand.x, hand.y, 5.4 * u, 5.4 * u, skin);
}

// Runs twice per person: with back true before the torso and head, so they cover it, and with back
// false after the face, so the fringe lies over the forehead. Cap, Spiky, Grey and Short have no
// rear part and draw nothing in the first call.
void hair(cairo_t* cr, const Look& look, double cx, double cy, double u, bool back) {
  Rgb c = look.hair;
  switch (look.hairStyle) {
    case Hair::Long:
      if (back) {
        box(cr, cx - 15 * u, cy - 8 * u, 30 * u, 34 * u, 10 * u, c);
      } else {
        // The first curve passes over the skull and the second returns as the hairline to the
        // starting point, which closes the shape.
        cairo_move_to(cr, cx - 14.5 * u, cy + 2 * u);
        cairo_curve_to(cr, cx - 16 * u, cy - 18 * u, cx + 16 * u, cy - 18 * u, cx + 14.5 * u, cy + 2 * u);
        cairo_curve_to(cr, cx + 8 * u, cy - 8 * u, cx - 4 * u, cy - 6 * u, cx - 14.5 * u, cy + 2 * u);
        fillOutlined(cr, c);
      }
      break;
    case Hair::Bun:
    case Hair::Pigtails:
      if (back) {
        if (look.hairStyle == Hair::Bun) blob(cr, cx, cy - 16 * u, 7 * u, 6 * u, c);
        else {
          blob(cr, cx - 15 * u, cy + 2 * u, 5 * u, 8 * u, c);
          blob(cr, cx + 15 * u, cy + 2 * u, 5 * u, 8 * u, c);
        }
      } else {
        cairo_move_to(cr, cx - 14 * u, cy - 1 * u);
        cairo_curve_to(cr, cx - 15 * u, cy - 18 * u, cx + 15 * u, cy - 18 * u, cx + 14 * u, cy - 1 * u);
        cairo_curve_to(cr, cx + 6 * u, cy - 9 * u, cx - 6 * u, cy - 9 * u, cx - 14 * u, cy - 1 * u);
        fillOutlined(cr, c);
      }
      break;
    case Hair::Cap:
      if (!back) {
        // Hair showing under the cap, then the cap with its brim to the side.
        box(cr, cx - 14 * u, cy - 9 * u, 28 * u, 6 * u, 3 * u, look.hair);
        cairo_move_to(cr, cx - 14.5 * u, cy - 7 * u);
        cairo_curve_to(cr, cx - 14.5 * u, cy - 22 * u, cx + 14.5 * u, cy - 22 * u, cx + 14.5 * u, cy - 7 * u);
        cairo_close_path(cr);
        fillOutlined(cr, look.trim);
        box(cr, cx + 4 * u, cy - 9.5 * u, 17 * u, 4 * u, 2 * u, look.trim.darker(0.85));
        blob(cr, cx, cy - 20 * u, 2 * u, 1.5 * u, look.trim.lighter(0.3));
      }
      break;
    case Hair::Spiky:
      if (!back) {
        cairo_move_to(cr, cx - 14 * u, cy - 2 * u);
        // Seven points 28u / 6 apart: even ones rise 21u and odd ones 14u, giving four tips with
        // three notches between them.
        for (int i = 0; i <= 6; ++i) {
          double x = cx - 14 * u + i * 28 * u / 6;
          cairo_line_to(cr, x - 2 * u, cy - (i % 2 ? 14 : 21) * u);
        }
        cairo_line_to(cr, cx + 14 * u, cy - 2 * u);
        cairo_curve_to(cr, cx + 6 * u, cy - 9 * u, cx - 6 * u, cy - 9 * u, cx - 14 * u, cy - 2 * u);
        fillOutlined(cr, c);
      }
      break;
    case Hair::Bob:
      if (back) box(cr, cx - 15.5 * u, cy - 10 * u, 31 * u, 22 * u, 9 * u, c);
      else {
        cairo_move_to(cr, cx - 15 * u, cy + 4 * u);
        cairo_curve_to(cr, cx - 16 * u, cy - 19 * u, cx + 16 * u, cy - 19 * u, cx + 15 * u, cy + 4 * u);
        cairo_line_to(cr, cx + 11 * u, cy - 6 * u);
        cairo_line_to(cr, cx - 11 * u, cy - 6 * u);
        cairo_close_path(cr);
        fillOutlined(cr, c);
      }
      break;
    case Hair::Grey:
    case Hair::Short:
      if (!back) {
        // The flag flattens the same outline. At the centre the top curve of Grey rises 0.75 * 10
        // = 7.5u above cy, while Short reaches 0.25 * 2 + 0.75 * 19 = 14.75u.
        bool bald = look.hairStyle == Hair::Grey;
        cairo_move_to(cr, cx - 14 * u, cy + (bald ? 0 : -2) * u);
        cairo_curve_to(cr, cx - 15 * u, cy - (bald ? 10 : 19) * u, cx + 15 * u, cy - (bald ? 10 : 19) * u,
                       cx + 14 * u, cy + (bald ? 0 : -2) * u);
        cairo_curve_to(cr, cx + 10 * u, cy - (bald ? 4 : 10) * u, cx - 10 * u, cy - (bald ? 4 : 10) * u, cx - 14 * u,
                       cy + (bald ? 0 : -2) * u);
        fillOutlined(cr, c);
      }
      break;
  }
}

// cx and cy are the centre of the already shifted head, so the features follow its movement. Eyes
// and mouth are each chosen by the first matching case, and a smile is what remains when no other
// mouth applies.
void face(cairo_t* cr, const Look& look, const Pose& pose, double cx, double cy, double u) {
  bool angry = pose.action == Action::Angry, wrong = pose.action == Action::Wrong;
  bool blink = pose.action == Action::Idle && pose.variant == 1;
  // While drinking, the eyes close around phase 0.4, where drawPerson has the glass at its
  // highest.
  bool closedHappy = pose.action == Action::Book || (pose.action == Action::Drink && pose.phase > 0.35 && pose.phase < 0.75);
  Rgb ink = palette::night;
  double ey = cy - 1 * u;
  for (int side = -1; side <= 1; side += 2) {
    double ex = cx + side * 5.5 * u;
    if (blink) line(cr, ex - 2 * u, ey, ex + 2 * u, ey, 1.2 * u, ink);
    else if (closedHappy) {
      // Angles between pi and 2 pi are the upper half of a circle when y grows downwards, so the
      // closed eye arches up.
      cairo_arc(cr, ex, ey + 1 * u, 2.2 * u, M_PI * 1.1, M_PI * 1.9);
      setColour(cr, ink);
      cairo_set_line_width(cr, 1.3 * u);
      cairo_stroke(cr);
    } else {
      blob(cr, ex, ey, 1.8 * u, 2.2 * u, ink);
      ellipsePath(cr, ex - 0.6 * u, ey - 0.8 * u, 0.6 * u, 0.6 * u);
      fillPlain(cr, palette::white);
    }
    // Eyebrows: slanted down to the middle when angry, raised when worried.
    double inner = angry ? 2.5 * u : wrong ? -1.5 * u : 0;
    // Subtracting side * 2.5u gives the end nearer the nose on both sides, and only that end takes
    // inner. Angry puts it at ey - 2.5u, below the outer end at ey - 5.5u; Wrong puts it at ey -
    // 6.5u, above it.
    line(cr, ex - side * 2.5 * u, ey - 5 * u + inner, ex + side * 2.5 * u, ey - 5.5 * u, 1.3 * u, look.hair.darker(0.7));
  }
  if (look.glasses) {
    for (int side = -1; side <= 1; side += 2) {
      ellipsePath(cr, cx + side * 5.5 * u, ey, 3.6 * u, 3.2 * u);
      setColour(cr, palette::night);
      cairo_set_line_width(cr, 1 * u);
      cairo_stroke(cr);
    }
    line(cr, cx - 2 * u, ey, cx + 2 * u, ey, 0.9 * u, palette::night);
  }
  if (look.moustache) {
    cairo_move_to(cr, cx - 6 * u, cy + 6 * u);
    cairo_curve_to(cr, cx - 3 * u, cy + 3 * u, cx + 3 * u, cy + 3 * u, cx + 6 * u, cy + 6 * u);
    cairo_curve_to(cr, cx + 3 * u, cy + 5 * u, cx - 3 * u, cy + 5 * u, cx - 6 * u, cy + 6 * u);
    fillOutlined(cr, look.hair.darker(0.8));
  }
  // Cheeks and mouth.
  if (!angry) {
    for (int side = -1; side <= 1; side += 2) {
      ellipsePath(cr, cx + side * 8.5 * u, cy + 4 * u, 2.4 * u, 1.5 * u);
      fillPlain(cr, palette::redLight.withAlpha(0.35));
    }
  }
  double my = cy + 7.5 * u;
  // Eating goes from a closed mouth to an open one past phase 0.3 and to chewing past 0.55.
  // drawPerson stops drawing the bite at the same 0.55, so change both limits together.
  bool chewing = pose.action == Action::Eat && pose.phase > 0.55;
  bool open = pose.action == Action::Order || (pose.action == Action::Eat && pose.phase > 0.3 && pose.phase <= 0.55) ||
              pose.action == Action::Wrong || pose.action == Action::Photo;
  if (open) {
    blob(cr, cx, my, 2.8 * u, (pose.action == Action::Wrong ? 1.8 : 2.6) * u, hex(0x8A2B22));
  } else if (chewing) {
    ellipsePath(cr, cx - 8 * u, cy + 4.5 * u, 3 * u, 2.4 * u);
    fillPlain(cr, look.skin.darker(0.92));
    line(cr, cx - 2 * u, my, cx + 2 * u, my - 0.5 * u, 1.2 * u, ink);
  } else {
    bool frown = angry;
    // The smile uses the bottom of the circle and the frown the top. The centre moves the opposite
    // way to keep both near my: the smile's lowest point is my + 1u, the frown's highest my -
    // 0.5u.
    cairo_arc(cr, cx, frown ? my + 3 * u : my - 2.5 * u, 3.5 * u, frown ? M_PI * 1.2 : M_PI * 0.2,
              frown ? M_PI * 1.8 : M_PI * 0.8);
    setColour(cr, ink);
    cairo_set_line_width(cr, 1.3 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

// The food is painted first so that the front of the bowl hides its lower part. A name outside the
// five compared here gets the clam shell colour.
void bowl(cairo_t* cr, double x, double y, double u, const std::string& food) {
  Rgb top = food == "rice" ? palette::rice : food == "noodle" ? palette::noodle
            : food == "crab" ? palette::crab : food == "lobster" ? palette::lobster
            : food == "shrimp" ? palette::shrimp : palette::clamShell;
  // A heaped bowl, the food of the sequence on top.
  ellipsePath(cr, x, y - 3 * u, 11 * u, 5 * u);
  fillOutlined(cr, top, u);
  blob(cr, x - 3 * u, y - 5 * u, 4 * u, 2.5 * u, top.lighter(0.3));
  cairo_move_to(cr, x - 13 * u, y - 1.5 * u);
  cairo_curve_to(cr, x - 11 * u, y + 10 * u, x + 11 * u, y + 10 * u, x + 13 * u, y - 1.5 * u);
  cairo_close_path(cr);
  fillOutlined(cr, palette::white.mix(palette::steelLight, 0.2), u);
  line(cr, x - 10 * u, y + 2.5 * u, x + 10 * u, y + 2.5 * u, 1.4 * u, palette::red);
}

// Translating before rotating makes the glass turn about (x, y), the point its shape is drawn
// around. The negative angle tips the top to the left, towards the face, as the right-hand arm
// holds it.
void beerGlass(cairo_t* cr, double x, double y, double u, double tilt, double fill) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -tilt);
  polygonPath(cr, {-5 * u, -14 * u, 5 * u, -14 * u, 4 * u, 4 * u, -4 * u, 4 * u});
  fillOutlined(cr, palette::steelLight.withAlpha(0.55));
  // The beer column is 18u high when full: fill = 1 puts its surface at -14u, level with the rim,
  // and fill = 0.3 at -1.4u.
  double top = 4 * u - 18 * u * fill;
  polygonPath(cr, {-4.3 * u, top, 4.3 * u, top, 4 * u, 4 * u, -4 * u, 4 * u});
  fillPlain(cr, palette::beerAmber);
  blob(cr, 0, top, 4.6 * u, 1.8 * u, palette::foam);
  cairo_restore(cr);
}

void phone(cairo_t* cr, double x, double y, double u, bool flash) {
  box(cr, x - 5 * u, y - 8 * u, 10 * u, 16 * u, 2 * u, palette::night);
  box(cr, x - 3.8 * u, y - 6.5 * u, 7.6 * u, 12 * u, 1 * u, hex(0x7FB8F0));
  if (flash) star(cr, x + 6 * u, y - 10 * u, 6 * u, 2 * u, 4, palette::white);
}

// lift is subtracted because up is negative y. drawPerson passes the same sine term it applies to
// both hands, so book and hands rise together.
void heldBook(cairo_t* cr, double x, double y, double u, double lift) {
  cairo_save(cr);
  cairo_translate(cr, x, y - lift);
  cairo_rotate(cr, -0.08);
  box(cr, -11 * u, -13 * u, 22 * u, 26 * u, 2 * u, palette::red);
  box(cr, -8 * u, -10 * u, 16 * u, 7 * u, 1 * u, palette::cream);
  star(cr, 0, 5 * u, 4 * u, 1.8 * u, 5, palette::bulb);
  cairo_restore(cr);
}

}  // namespace

void drawPerson(cairo_t* cr, const Look& look, const Pose& pose, double w, double h) {
  // The tighter dimension sets the scale, so proportions hold: a 128 x 96 frame gives min(1, 2) =
  // 1. Heights count from the bottom edge, which leaves spare height above the head.
  const double u = std::min(h / 96, w / 64);
  const double cx = w / 2;
  double headDx = 0, headDy = 0;
  if (pose.action == Action::Idle && pose.variant == 2) headDx = 1.5 * u;
  // The head shake swings from side to side, frame by frame.
  if (pose.action == Action::Wrong) headDx = (pose.step % 2 ? 5 : -5) * u + (pose.step / 2) * u;
  if (pose.action == Action::Book) headDy = -std::sin(pose.phase * M_PI * 2) * 1.5 * u;
  // Only the parts drawn from hx and hy follow the head's movement; torso and shoulders stay
  // centred on cx.
  const double hx = cx + headDx, hy = h - 70 * u + headDy;
  const Point leftShoulder{cx - 18 * look.width * u, h - 46 * u}, rightShoulder{cx + 18 * look.width * u, h - 46 * u};
  const double table = h - 6 * u;  // where hands rest

  // Both hands start on the table, and each action overrides just the ones it moves.
  Point lh{cx - 14 * u, table}, rh{cx + 14 * u, table};
  double bite = 0;  // chopsticks: 0 at the bowl, 1 at the mouth
  switch (pose.action) {
    case Action::Idle:
      // A waiting fan holds a phone up at the chest, bobbing with excitement.
      if (pose.fan) rh = {cx + 9 * u, h - (28 + pose.variant * 2) * u};
      break;
    case Action::Order:
      rh = {cx + 27 * u, h - 86 * u};
      break;
    case Action::Angry:
      // Each hand crosses the centre line to the other side, which folds the arms.
      lh = {cx + 9 * u, h - 30 * u};
      rh = {cx - 9 * u, h - 26 * u};
      break;
    case Action::Wrong:
      // Odd and even steps swing the hand the same way as the head.
      rh = {cx + 26 * u + (pose.step % 2 ? 4 : -4) * u, h - 66 * u};
      break;
    case Action::Eat:
      // Rises from 0 to 1 at phase 0.5 and falls back, taking the hand from h - 22u up to h - 52u
      // and down again.
      bite = std::sin(pose.phase * M_PI);
      lh = {cx - 11 * u, h - 20 * u};
      rh = {cx + 8 * u - bite * 1 * u, h - 22 * u - bite * 30 * u};
      break;
    case Action::Drink: {
      // The glass peaks at phase 0.4 and is back on the table at 0.8. The min holds it there;
      // without it the sine would turn negative and push the hand below the table.
      double raise = std::sin(std::min(1.0, pose.phase * 1.25) * M_PI);
      rh = {cx + 16 * u - raise * 8 * u, table - raise * 60 * u};
      break;
    }
    case Action::Book:
      lh = {cx - 10 * u, h - 30 * u - std::sin(pose.phase * M_PI * 2) * 3 * u};
      rh = {cx + 10 * u, h - 30 * u - std::sin(pose.phase * M_PI * 2) * 3 * u};
      break;
    case Action::Photo: {
      // The phone comes up for the shot; the other hand makes a V sign that bobs with it.
      double up = std::min(1.0, (pose.step + 1.0) / std::max(1, pose.steps - 1));
      // With steps = 5, up runs 0.25, 0.5, 0.75, 1, 1, so the arm is fully raised one frame before
      // the last. The max avoids a division by zero for a single step.
      rh = {cx + 24 * u, h - (40 + 46 * up) * u};
      lh = {cx - 21 * u, h - (74 + (pose.step % 2) * 4) * u};
      break;
    }
  }

  hair(cr, look, hx, hy, u, true);
  // Body: a rounded torso down to the waist, with a collar.
  double sw = 22 * look.width * u;
  // Starts 2 units below the frame's lower edge, so the closing line of the torso lies outside the
  // picture.
  cairo_move_to(cr, cx - sw, h + 2);
  cairo_curve_to(cr, cx - sw - 2 * u, h - 40 * u, cx - sw + 2 * u, h - 50 * u, cx - 6 * u, h - 54 * u);
  cairo_line_to(cr, cx + 6 * u, h - 54 * u);
  cairo_curve_to(cr, cx + sw - 2 * u, h - 50 * u, cx + sw + 2 * u, h - 40 * u, cx + sw, h + 2);
  cairo_close_path(cr);
  fillOutlined(cr, look.shirt, kOutline * u);
  polygonPath(cr, {cx - 6 * u, h - 54 * u, cx, h - 46 * u, cx + 6 * u, h - 54 * u});
  fillOutlined(cr, look.trim, kOutline * u * 0.7);
  // Neck and head.
  box(cr, hx - 4 * u, hy + 9 * u, 8 * u, 8 * u, 2 * u, look.skin.darker(0.92));
  // The flush of anger reaches only head and ears; neck and hands keep the plain skin colour.
  Rgb skin = pose.action == Action::Angry ? look.skin.mix(palette::red, 0.55) : look.skin;
  // Ears go first so the head overlaps their inner sides.
  for (int side = -1; side <= 1; side += 2) blob(cr, hx + side * 13.5 * u, hy + 1 * u, 2.5 * u, 3.5 * u, skin);
  blob(cr, hx, hy, 13 * u, 14 * u, skin);
  highlight(cr, hx - 5 * u, hy - 7 * u, 4 * u, 2.5 * u, 0.25);
  face(cr, look, pose, hx, hy, u);
  hair(cr, look, hx, hy, u, false);
  if (pose.action == Action::Angry) {
    // The angry mark and a puff of steam.
    for (int i = 0; i < 4; ++i) {
      // The quarter turns start at 45 degrees, so the four strokes form a diagonal cross, open in
      // the middle because they begin 1.5u from its centre.
      double a = i * M_PI / 2 + M_PI / 4;
      line(cr, hx + 11 * u + std::cos(a) * 1.5 * u, hy - 12 * u + std::sin(a) * 1.5 * u, hx + 11 * u + std::cos(a) * 4.5 * u,
           hy - 12 * u + std::sin(a) * 4.5 * u, 1.6 * u, palette::redDark);
    }
    steam(cr, hx - 12 * u, hy - 14 * u, 9 * u, 0.8);
  }
  if (pose.action == Action::Wrong) blob(cr, hx - 13 * u, hy - 5 * u, 1.8 * u, 2.6 * u, hex(0x7FB8F0));

  // Things held, then the arms over the body.
  if (pose.action == Action::Eat) bowl(cr, lh.x + 4 * u, lh.y - 2 * u, u, pose.food);
  // Painted before the arms so that the hands lie over the book's edges.
  if (pose.action == Action::Book) heldBook(cr, cx, h - 34 * u, u, std::sin(pose.phase * M_PI * 2) * 3 * u);
  // Elbows bend away from the body, except for arms crossed in anger.
  arm(cr, leftShoulder, lh, u, look.shirt, look.skin, false);
  arm(cr, rightShoulder, rh, u, look.shirt, look.skin, pose.action != Action::Angry);
  if (pose.action == Action::Eat) {
    // Chopsticks from the hand; the bite rides on their tips until it has been eaten.
    Point tip{rh.x - 10 * u, rh.y - 6 * u + bite * 10 * u};
    // Near the top of the movement, from about phase 0.3 to 0.7, the tips jump to the mouth, using
    // the 7.5u offset at which face draws it.
    if (bite > 0.8) tip = {hx + 1 * u, hy + 7.5 * u};
    chopsticks(cr, rh.x + 6 * u, rh.y + 4 * u, tip.x, tip.y);
    if (pose.phase <= 0.55) drawBite(cr, pose.food, tip.x, tip.y, 7 * u);
  }
  if (pose.action == Action::Drink) {
    // Must stay the same formula as the one that placed the hand, or the tilt would no longer
    // match the height.
    double raise = std::sin(std::min(1.0, pose.phase * 1.25) * M_PI);
    beerGlass(cr, rh.x, rh.y - 4 * u, u, raise * 0.9, 1 - pose.phase * 0.7);
  }
  if (pose.action == Action::Order) {
    // An open palm: fingers up.
    for (int i = -1; i <= 1; ++i) line(cr, rh.x + i * 2.4 * u, rh.y - 2 * u, rh.x + i * 3 * u, rh.y - 8 * u, 2.2 * u, look.skin.darker());
    // Repeats the fingers narrower over the dark pass, leaving 0.4u of outline on each side.
    for (int i = -1; i <= 1; ++i) line(cr, rh.x + i * 2.4 * u, rh.y - 2 * u, rh.x + i * 3 * u, rh.y - 8 * u, 1.4 * u, look.skin);
  }
  if (pose.action == Action::Idle && pose.fan) phone(cr, rh.x - 2 * u, rh.y - 7 * u, u, false);
  if (pose.action == Action::Photo) {
    // The flash fires on the middle and last frames; with steps = 5 these are steps 2 and 4.
    phone(cr, rh.x - 1 * u, rh.y - 6 * u, u, pose.step == pose.steps - 1 || pose.step == pose.steps / 2);
    // A V sign by the other hand.
    line(cr, lh.x, lh.y - 2 * u, lh.x - 3 * u, lh.y - 10 * u, 2 * u, look.skin.darker());
    line(cr, lh.x, lh.y - 2 * u, lh.x + 2 * u, lh.y - 10 * u, 2 * u, look.skin.darker());
  }
  if (pose.action == Action::Book && pose.phase > 0.2) {
    // Little hearts of joy.
    for (int i = 0; i < 2; ++i) {
      // Adding i to the angle puts the two hearts one radian apart, so they do not bob in unison.
      double x = cx + (i ? 22 : -24) * u, y = hy - (10 + 6 * std::sin(pose.phase * M_PI * 2 + i)) * u;
      cairo_move_to(cr, x, y + 3 * u);
      cairo_curve_to(cr, x - 6 * u, y - 2 * u, x - 2 * u, y - 6 * u, x, y - 2 * u);
      cairo_curve_to(cr, x + 2 * u, y - 6 * u, x + 6 * u, y - 2 * u, x, y + 3 * u);
      fillOutlined(cr, palette::redLight, u);
    }
  }
}

}  // namespace stallora::artbake
