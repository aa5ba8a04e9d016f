// Buttons, logos and small screen furniture.
#include <cmath>

#include "art.h"
#include "draw.h"

namespace stallora::artbake {

namespace {

// A round button: red disc (darker when pressed), one unit lower when pressed.
void roundButton(cairo_t* cr, double cx, double cy, double r, bool pressed, Rgb fill = palette::button,
                 Rgb pressedFill = palette::buttonPressed) {
  // The shadow disc has the same radius as the face and sits where the pressed face lands, so a
  // pressed button covers it fully and a raised one shows a thin rim below. It must be painted
  // first. The button therefore reaches from cy - r down to cy + r + 1, and callers need that
  // extra unit of room.
  blob(cr, cx, cy + 1, r, r, pressedFill.darker(0.75));
  // Callers repeat this one-unit shift for the symbol they draw on top; without it the symbol
  // would stay behind when the disc sinks.
  double y = cy + (pressed ? 1 : 0);
  blob(cr, cx, y, r, r, pressed ? pressedFill : fill);
  if (!pressed) highlight(cr, cx - r * 0.35, y - r * 0.4, r * 0.38, r * 0.22, 0.35);
}

// Everything scales with s around (cx, cy). The body starts 0.5 s to the left, and the waves or
// the cross end a little over 0.5 s to the right.
void speaker(cairo_t* cr, double cx, double cy, double s, bool on) {
  polygonPath(cr, {cx - s * 0.5, cy - s * 0.2, cx - s * 0.25, cy - s * 0.2, cx + s * 0.05, cy - s * 0.48,
                   cx + s * 0.05, cy + s * 0.48, cx - s * 0.25, cy + s * 0.2, cx - s * 0.5, cy + s * 0.2});
  fillPlain(cr, palette::white);
  if (on) {
    for (int i = 1; i <= 2; ++i) {
      // Each wave spans 0.8 radians, about 46 degrees, either side of the horizontal, centred on
      // the mouth of the cone. With s = 60 the radii are 13.2 and 26.4.
      cairo_arc(cr, cx + s * 0.05, cy, s * 0.22 * i, -0.8, 0.8);
      setColour(cr, palette::white);
      cairo_set_line_width(cr, s * 0.08);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // Stroking also clears the path. If both arcs shared one path, cairo would join them with a
      // straight line.
      cairo_stroke(cr);
    }
  } else {
    line(cr, cx + s * 0.2, cy - s * 0.2, cx + s * 0.55, cy + s * 0.2, s * 0.09, palette::white);
    line(cr, cx + s * 0.55, cy - s * 0.2, cx + s * 0.2, cy + s * 0.2, s * 0.09, palette::white);
  }
}

}  // namespace

void paintPlainButton(cairo_t* cr, double w, double h, bool pressed) {
  buttonFace(cr, 0, 0, w, h, h * 0.4, pressed);
}

void paintFireOffButton(cairo_t* cr, bool pressed) {
  // A stove knob on a steel plate, with OFF written under it. Where the button stands, the
  // bottom edge of a 320-high screen cuts its last 4.5 units: everything lies above them.
  box(cr, 1, 1, 51, 32.5, 6, palette::steel);
  roundButton(cr, 26.5, 12.5, 9.5, pressed);
  // The knob's mark sinks with the knob, while the plate and its label stay still.
  line(cr, 26.5, 6.5 + (pressed ? 1 : 0), 26.5, 11.5 + (pressed ? 1 : 0), 2.5, palette::white);
  text(cr, "OFF", 26.5, 31, 8.5, palette::white, Align::Centre, true, true);
}

void paintCloseButton(cairo_t* cr, bool pressed) {
  roundButton(cr, 22, 21.5, 19, pressed);
  double y = 21.5 + (pressed ? 1 : 0);
  line(cr, 15, y - 7, 29, y + 7, 4, palette::white);
  line(cr, 29, y - 7, 15, y + 7, 4, palette::white);
}

void paintBigExit(cairo_t* cr, bool pressed) {
  // The centre is 59 down but 60 across because of the shadow: the disc and its shadow together
  // cover 4 to 115 vertically.
  roundButton(cr, 60, 59, 55, pressed);
  double y = 59 + (pressed ? 1 : 0);
  // A door with an arrow going out.
  box(cr, 32, y - 30, 34, 60, 3, palette::cream);
  box(cr, 36, y - 26, 26, 52, 2, palette::wood);
  blob(cr, 56, y + 2, 2.5, 2.5, palette::gold);
  // Drawn last so that it passes over the door frame, whose right edge is at 66, and ends outside
  // it at 92.
  arrow(cr, 58, y, 92, y, palette::white, 6);
}

void paintBigSound(cairo_t* cr, int frame) {
  // The frame number packs two states: odd frames are pressed, and frames 0 and 1 have sound on.
  // Frame 3, for example, is pressed and muted.
  bool pressed = frame % 2 == 1, on = frame < 2;
  roundButton(cr, 60, 59, 55, pressed);
  speaker(cr, 56, 59 + (pressed ? 1 : 0), 60, on);
}

void paintPauseButton(cairo_t* cr, bool pressed) {
  roundButton(cr, 11.5, 11, 10.5, pressed);
  double y = 11 + (pressed ? 1 : 0);
  // The two bars mirror each other about the button's centre at 11.5, with a gap of 2.4 between
  // them.
  box(cr, 7.5, y - 5, 2.8, 10, 1, palette::white);
  box(cr, 12.7, y - 5, 2.8, 10, 1, palette::white);
}

void paintSmallSound(cairo_t* cr, int frame) {
  bool pressed = frame % 2 == 1, on = frame < 2;
  roundButton(cr, 16.5, 16, 15, pressed);
  speaker(cr, 15.5, 16 + (pressed ? 1 : 0), 17, on);
}

// Only the exact name "lang" selects the language symbol; any other name, even an empty one, draws
// the gear.
void paintSmallIcon(cairo_t* cr, std::string_view icon, bool pressed) {
  roundButton(cr, 16.5, 16, 15, pressed);
  double y = 16 + (pressed ? 1 : 0);
  if (icon == "lang") {
    text(cr, "文", 12, y + 3, 12, palette::white, Align::Centre, true, false);
    text(cr, "A", 22, y + 8, 10, palette::white, Align::Centre, true, false);
  } else {
    // A gear.
    for (int i = 0; i < 8; ++i) {
      // Eight teeth stand 45 degrees apart. Each starts at radius 6, inside the 7.5 disc painted
      // afterwards, so no gap shows at the root and the tooth sticks out to radius 10.
      double a = i * M_PI / 4;
      line(cr, 16.5 + std::cos(a) * 6, y + std::sin(a) * 6, 16.5 + std::cos(a) * 10, y + std::sin(a) * 10, 3.5,
           palette::white);
    }
    blob(cr, 16.5, y, 7.5, 7.5, palette::white);
    ellipsePath(cr, 16.5, y, 3, 3);
    fillPlain(cr, palette::button);
  }
}

void paintWall(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fillPlain(cr, palette::steelDark);
  line(cr, 0, h / 2, w, h / 2, 1, palette::steel);
}

void paintMask(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fillPlain(cr, palette::white);
}

void paintTestBanner(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fillPlain(cr, palette::bulb.withAlpha(0.85));
  // Stripes are 12 wide and repeat every 24. Starting at -h leaves no gap at the left edge: a
  // stripe one step earlier would end at -12 - 0.7 h, still outside.
  for (double x = -h; x < w; x += 24) {
    // The bottom stripe leans right going up and the top one leans right going down, so the two
    // hazard bands mirror each other.
    polygonPath(cr, {x, h, x + 12, h, x + 12 + h * 0.3, h - 6, x + h * 0.3, h - 6});
    fillPlain(cr, palette::night);
    polygonPath(cr, {x, 0, x + 12, 0, x + 12 + h * 0.3, 6, x + h * 0.3, 6});
    fillPlain(cr, palette::night);
  }
  text(cr, "TEST BUILD", w / 2, h * 0.68, h * 0.45, palette::white, Align::Centre);
}

void paintGameLogo(cairo_t* cr, double w, double h) {
  // A red stall sign with a lantern and the name.
  box(cr, 1, 1, w - 2, h - 2, h * 0.3, palette::red);
  // The stroke is centred on this path, so half its width falls outside. At h = 60 it is 3 wide
  // and covers 1.5 to 4.5, within the red box that starts at 1.
  roundRectPath(cr, 3, 3, w - 6, h - 6, h * 0.22);
  setColour(cr, palette::bulb);
  cairo_set_line_width(cr, h * 0.05);
  cairo_stroke(cr);
  paperLantern(cr, h * 0.55, h / 2, h * 0.55, 1);
  double size = fitTextSize(cr, "Stallora", h * 0.62, w - h * 1.3);
  // The baseline is derived from the fitted size, which keeps the name vertically centred when it
  // shrinks. The centre moves right by 0.3 h to make room for the lantern.
  text(cr, "Stallora", w / 2 + h * 0.3, h * 0.5 + size * 0.36, size, palette::cream, Align::Centre);
}

void paintAppIcon(cairo_t* cr, double w, double h) {
  // The stall's sign shrunk to a square: a glowing lantern on red under the night.
  box(cr, w * 0.04, h * 0.04, w * 0.92, h * 0.92, w * 0.2, palette::red);
  // Corner radii and stroke width follow w alone, so the proportions assume a square icon.
  roundRectPath(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, w * 0.15);
  setColour(cr, palette::bulb);
  cairo_set_line_width(cr, w * 0.04);
  cairo_stroke(cr);
  paperLantern(cr, w / 2, h * 0.52, w * 0.42, 1);
}

void paintDeveloperLogo(cairo_t* cr, double w, double h, bool full) {
  // Only the full version paints a background; the compact one leaves whatever is already behind
  // it.
  if (full) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillPlain(cr, palette::night);
  }
  double s = full ? h * 0.35 : h * 0.8;
  // In the compact layout with h = 50, s is 40, so the emblem covers x from 4 to 44 and the name
  // starts at 48.
  double cx = full ? w / 2 : s * 0.6, cy = full ? h * 0.42 : h / 2;
  // A wok-shaped emblem with a flame: the developer's mark.
  blob(cr, cx, cy, s * 0.5, s * 0.5, palette::redLight);
  cairo_move_to(cr, cx - s * 0.3, cy + s * 0.05);
  cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.35, cx + s * 0.25, cy + s * 0.35, cx + s * 0.3, cy + s * 0.05);
  // Closing the path draws the flat rim. The flame's lowest reach, 0.02 s above the centre, stays
  // clear of that rim at 0.05 s below it.
  cairo_close_path(cr);
  fillPlain(cr, palette::night);
  star(cr, cx, cy - s * 0.2, s * 0.18, s * 0.08, 5, palette::bulb);
  if (full) {
    text(cr, "KESTRANE", w / 2, h * 0.78, h * 0.12, palette::white);
    text(cr, "games", w / 2, h * 0.88, h * 0.06, palette::bulb, Align::Centre, false, false);
  } else {
    double size = fitTextSize(cr, "KESTRANE", h * 0.45, w - s * 1.3);
    text(cr, "KESTRANE", s * 1.2, h / 2 + size * 0.35, size, palette::white, Align::Left);
  }
}

void paintPartnerLogo(cairo_t* cr, double w, double h, bool full) {
  if (full) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillPlain(cr, palette::cream);
  }
  // These proportions match the developer logo's, so the two marks line up when shown at the same
  // size; change them together.
  double s = full ? h * 0.35 : h * 0.8;
  double cx = full ? w / 2 : s * 0.6, cy = full ? h * 0.42 : h / 2;
  // A leaf in a ring: the partner's mark.
  blob(cr, cx, cy, s * 0.5, s * 0.5, palette::onion);
  cairo_move_to(cr, cx - s * 0.25, cy + s * 0.25);
  cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.2, cx + s * 0.1, cy - s * 0.35, cx + s * 0.3, cy - s * 0.3);
  // The second curve returns to the leaf's lower left tip, where the first began, so the outline
  // needs no explicit close.
  cairo_curve_to(cr, cx + s * 0.3, cy, cx + s * 0.05, cy + s * 0.3, cx - s * 0.25, cy + s * 0.25);
  fillPlain(cr, palette::white);
  if (full) {
    text(cr, "ORLENBY", w / 2, h * 0.8, h * 0.12, palette::onion.darker(0.6), Align::Centre, true, false);
  } else {
    double size = fitTextSize(cr, "ORLENBY", h * 0.45, w - s * 1.3);
    // White lettering here needs a dark backdrop from the caller, unlike the full version, which
    // puts dark letters on its own cream.
    text(cr, "ORLENBY", s * 1.2, h / 2 + size * 0.35, size, palette::white, Align::Left);
  }
}

}  // namespace stallora::artbake
