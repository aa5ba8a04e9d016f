// Drawing helpers shared by every picture: outlined shapes, highlights, texts, panels, buttons.
// Every picture is drawn in game units; the baker scales the context for the @2x and @4x files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <cairo.h>

#include "palette.h"

namespace stallora::artbake {

inline constexpr double kOutline = 1.5;  // outline width at game size

enum class Align { Left, Centre, Right };

void setColour(cairo_t* cr, Rgb c);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void polygonPath(cairo_t* cr, std::initializer_list<double> xy);

// Fills the current path and outlines it in a darker shade of the fill.
void fillOutlined(cairo_t* cr, Rgb fill, double width = kOutline);
void fillPlain(cairo_t* cr, Rgb fill);

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill);
void box(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fill);
// The soft upper-left highlight of round things.
void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45);
// The flat lower-right shadow shape under things.
void shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);
void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgb c);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, Rgb fill);
void arrow(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c, double width = 3);
void steam(cairo_t* cr, double x, double y, double height, double alpha = 0.55);
void smoke(cairo_t* cr, double x, double y, double height);

// Text in the game's sans font (with Chinese glyphs); an outline keeps it readable on any ground.
void text(cairo_t* cr, std::string_view s, double x, double baseline, double size, Rgb fill,
          Align align = Align::Centre, bool bold = true, bool outlined = true);
double textWidth(cairo_t* cr, std::string_view s, double size, bool bold = true);

// Where a text was drawn: its ink in device units (the picture's pixels).
struct TextBox {
  std::string text;
  double x0, y0, x1, y1;
};
// Hears every text drawn from now on (tests check that pages keep their words where they show);
// an empty probe stops it. The baker's threads draw without one.
void setTextProbe(std::function<void(const TextBox&)> probe);
// While one lives, the probe hears nothing: the words of scenery (the street's neon signs behind
// a panel) are not a picture's own.
class Scenery {
 public:
  Scenery();
  ~Scenery();
  Scenery(const Scenery&) = delete;
  Scenery& operator=(const Scenery&) = delete;

 private:
  std::function<void(const TextBox&)> saved_;
};
// Shrinks the size until the text fits the width.
double fitTextSize(cairo_t* cr, std::string_view s, double size, double maxWidth);

// A panel: rounded stall-red frame with a cream inner panel.
void panel(cairo_t* cr, double x, double y, double w, double h);
// A rounded red button face; pressed is darker, one unit lower and without highlight.
void buttonFace(cairo_t* cr, double x, double y, double w, double h, double r, bool pressed,
                Rgb fill = palette::button, Rgb pressedFill = palette::buttonPressed);

// Small shared objects drawn in several pictures.
void bulbString(cairo_t* cr, double x1, double y1, double x2, double y2, int bulbs, double lit);
// A red paper lantern; it glows with `glow` (0 unlit to 1).
void paperLantern(cairo_t* cr, double cx, double cy, double s, double glow);
void chopsticks(cairo_t* cr, double x1, double y1, double x2, double y2);

}  // namespace stallora::artbake
