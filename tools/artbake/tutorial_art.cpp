// The tutorial pages: what a level asks of the player, with drawings of the real objects,
// arrows and short English texts.
#include <functional>
#include <string>

#include "art.h"
#include "draw.h"
#include "rilva.h"
#include "street.h"

namespace stallora::artbake {

namespace {

// Draws with `paint` at (x, y), scaled.
void place(cairo_t* cr, double x, double y, double scale, const std::function<void(cairo_t*)>& paint) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  paint(cr);
  cairo_restore(cr);
}

void page(cairo_t* cr, const char* title) {
  drawStreet(cr, 480, 320, 0.8, 5, 4);
  panel(cr, 8, 8, 468, 308);
  box(cr, 140, 2, 200, 30, 12, palette::red);
  text(cr, title, 240, 24, 17, palette::cream);
}

// A numbered step: a badge with its number and a caption under the drawing.
void step(cairo_t* cr, int n, double x, double y, const char* caption, const char* caption2 = nullptr) {
  blob(cr, x - 58, y - 62, 10, 10, palette::red);
  text(cr, std::to_string(n), x - 58, y - 57.5, 13, palette::white);
  text(cr, caption, x, y + 6, 11.5, palette::night, Align::Centre, true, false);
  if (caption2) text(cr, caption2, x, y + 21, 11.5, palette::night, Align::Centre, true, false);
}

void finger(cairo_t* cr, double x, double y) {
  // A pointing hand: a tap mark.
  for (int r = 1; r <= 2; ++r) {
    ellipsePath(cr, x, y, 4.0 * r, 3.0 * r);
    setColour(cr, palette::red.withAlpha(0.7 / r));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  box(cr, x - 3, y + 2, 7, 16, 3.5, hex(0xF4CFAE));
  box(cr, x - 5, y + 12, 14, 14, 5, hex(0xF4CFAE));
}

void page3(cairo_t* cr) {
  page(cr, "How to play");
  // The goal: orders from the tables, against the clock; every ingredient costs.
  place(cr, 30, 50, 0.55, [](cairo_t* c) { paintCustomer(c, "guestH", 3); });
  place(cr, 118, 48, 0.6, [](cairo_t* c) { paintOrder(c, "crab", 79, 68); });
  text(cr, "Customers order", 90, 150, 13, palette::night, Align::Centre, true, false);
  text(cr, "by a bubble", 90, 165, 13, palette::night, Align::Centre, true, false);
  // The clock.
  blob(cr, 240, 95, 30, 30, palette::white);
  line(cr, 240, 95, 240, 74, 3, palette::night);
  line(cr, 240, 95, 255, 101, 3, palette::night);
  blob(cr, 240, 95, 3, 3, palette::red);
  text(cr, "Serve before", 240, 150, 13, palette::night, Align::Centre, true, false);
  text(cr, "time runs out", 240, 165, 13, palette::night, Align::Centre, true, false);
  // Money in and out.
  text(cr, "+130", 390, 80, 22, palette::onion.darker(0.7), Align::Centre, true, false);
  text(cr, "-50", 390, 112, 22, palette::redDark, Align::Centre, true, false);
  text(cr, "Dishes earn money,", 390, 150, 13, palette::night, Align::Centre, true, false);
  text(cr, "ingredients cost it", 390, 165, 13, palette::night, Align::Centre, true, false);
  arrow(cr, 150, 100, 200, 100, palette::red);
  arrow(cr, 280, 100, 340, 100, palette::red);
  // Menu of what can be ordered.
  box(cr, 40, 190, 400, 90, 8, palette::white);
  const char* dishes[] = {"clam", "crab", "lobster", "shrimp"};
  for (int i = 0; i < 4; ++i) {
    place(cr, 55 + i * 75, 205, 1.0, [d = dishes[i]](cairo_t* c) { drawDish(c, d, 60, 40, 1); });
  }
  place(cr, 355, 196, 0.6, [](cairo_t* c) { paintOrder(c, "beer", 31, 78); });
  text(cr, "Clam, crab, lobster, shrimp and beer: buy more dishes in the shop", 240, 270, 11, palette::night,
       Align::Centre, false, false);
}

void page1(cairo_t* cr) {
  page(cr, "Cooking");
  // 1: crab or lobster to the board, tap to cut.
  place(cr, 40, 50, 0.7, [](cairo_t* c) { paintRawCrab(c, 0); });
  arrow(cr, 90, 75, 112, 90, palette::red);
  place(cr, 100, 90, 0.8, [](cairo_t* c) { paintCuttingBoard(c, 1, false); });
  place(cr, 120, 62, 0.8, [](cairo_t* c) { paintKnife(c, false); });
  finger(cr, 132, 100);
  step(cr, 1, 110, 150, "Drag crab or lobster", "to the board, tap to cut");
  // 2: food into the wok, tap to stir.
  place(cr, 180, 70, 0.8, [](cairo_t* c) { paintWok(c, 1, 123, 61); });
  place(cr, 190, 60, 0.6, [](cairo_t* c) { paintWokFood(c, "shrimp", 124, 66, 1); });
  place(cr, 186, 114, 1.0, [](cairo_t* c) { paintFire(c, 0); });
  finger(cr, 240, 88);
  step(cr, 2, 240, 150, "Drop food in a wok,", "tap to stir, or it burns");
  // 3: fire off when done (the sparkle), then drag to the plate.
  place(cr, 300, 60, 0.6, [](cairo_t* c) { paintWokFood(c, "shrimp", 124, 66, 3); });
  place(cr, 305, 50, 0.6, [](cairo_t* c) { paintStars(c, 0); });
  place(cr, 318, 100, 0.8, [](cairo_t* c) { paintFireOffButton(c, false); });
  finger(cr, 340, 118);
  arrow(cr, 390, 80, 420, 80, palette::red);
  place(cr, 404, 86, 1.0, [](cairo_t* c) { paintPlatedDish(c, 3); });
  step(cr, 3, 370, 150, "When it sparkles, turn", "the fire OFF: drag to plate");
  // Combining.
  box(cr, 30, 190, 420, 95, 8, palette::white);
  place(cr, 50, 205, 1.0, [](cairo_t* c) { drawDish(c, "rice", 60, 40, 0.3); });
  text(cr, "+", 125, 232, 22, palette::red, Align::Centre);
  place(cr, 140, 205, 1.0, [](cairo_t* c) { drawDish(c, "clam", 60, 40, 0.3); });
  text(cr, "=", 215, 232, 22, palette::red, Align::Centre);
  place(cr, 230, 200, 1.0, [](cairo_t* c) { drawDish(c, "rice_clam", 80, 48, 1); });
  place(cr, 330, 205, 0.8, [](cairo_t* c) { paintWokFood(c, "clam", 126, 56, 0); });
  place(cr, 340, 205, 0.6, [](cairo_t* c) { paintDirt(c, 116, 53, 1); });
  text(cr, "Burnt? Drag it to the bin", 370, 272, 11, palette::redDark, Align::Centre, true, false);
  text(cr, "Rice or noodles + seafood in one wok", 150, 272, 11, palette::night, Align::Centre, true, false);
}

void page2(cairo_t* cr) {
  page(cr, "Serving");
  // 1: plate to the table that asks for it.
  place(cr, 40, 60, 1.3, [](cairo_t* c) { paintPlatedDish(c, 2); });
  arrow(cr, 120, 80, 170, 80, palette::red);
  place(cr, 170, 40, 0.4, [](cairo_t* c) { paintCustomer(c, "guestD", 3); });
  place(cr, 230, 40, 0.5, [](cairo_t* c) { paintOrder(c, "crab", 79, 68); });
  drawTable(cr, 215, 122, 100);
  step(cr, 1, 150, 165, "Drag the plate to the table", "whose bubble asks for it");
  // 2: beer.
  place(cr, 330, 45, 0.9, [](cairo_t* c) { paintOpener(c); });
  arrow(cr, 362, 58, 378, 58, palette::red);
  place(cr, 380, 40, 0.9, [](cairo_t* c) { paintBeer(c, 5); });
  arrow(cr, 415, 90, 432, 104, palette::red);
  place(cr, 418, 70, 0.28, [](cairo_t* c) { paintCustomer(c, "guestC", 3); });
  place(cr, 428, 58, 0.3, [](cairo_t* c) { paintOrder(c, "beer", 31, 78); });
  drawTable(cr, 445, 122, 50);
  step(cr, 2, 390, 165, "Open the beer, then", "drag it to the table");
  // 3: the cockroach.
  box(cr, 30, 195, 420, 90, 8, palette::white);
  place(cr, 70, 215, 1.6, [](cairo_t* c) { paintCockroach(c, 0); });
  finger(cr, 95, 238);
  arrow(cr, 140, 235, 180, 235, palette::red);
  place(cr, 190, 215, 1.6, [](cairo_t* c) { paintCockroach(c, 1); });
  text(cr, "+5 s", 300, 245, 26, palette::onion.darker(0.7), Align::Centre, true, false);
  text(cr, "Squash the cockroach for five more seconds", 240, 275, 12, palette::night, Align::Centre, true, false);
}

void pageSign(cairo_t* cr) {
  page(cr, "Signing day");
  // Books: stamp four times, then deliver.
  place(cr, 30, 60, 0.6, [](cairo_t* c) { paintBook(c, 0); });
  arrow(cr, 100, 85, 125, 85, palette::red);
  place(cr, 130, 45, 1.0, [](cairo_t* c) { paintStamp(c); });
  finger(cr, 160, 95);
  text(cr, "x4", 190, 80, 20, palette::red, Align::Centre);
  place(cr, 130, 90, 0.5, [](cairo_t* c) { paintBook(c, 4); });
  arrow(cr, 200, 110, 225, 110, palette::red);
  place(cr, 228, 90, 0.7, [](cairo_t* c) { paintDoneBook(c); });
  step(cr, 1, 140, 150, "Stamp a book four times,", "deliver it to the fan asking");
  arrow(cr, 290, 110, 320, 110, palette::red);
  place(cr, 320, 40, 0.55, [](cairo_t* c) { paintFan(c, "guestE", 5); });
  place(cr, 385, 45, 0.8, [](cairo_t* c) { paintBookBubble(c); });
  // Photos: comb Rilva's hair five times.
  box(cr, 30, 190, 420, 95, 8, palette::white);
  RilvaPose messy;
  messy.hairMess = 1;
  messy.smile = 0.2;
  drawRilva(cr, 90, 194, 72, messy);
  place(cr, 140, 220, 0.5, [](cairo_t* c) { paintComb(c, 1); });
  text(cr, "x5", 215, 245, 20, palette::red, Align::Centre);
  arrow(cr, 240, 240, 270, 240, palette::red);
  RilvaPose neat;
  neat.smile = 1;
  drawRilva(cr, 320, 194, 72, neat);
  place(cr, 370, 205, 0.8, [](cairo_t* c) { paintCameraBubble(c); });
  text(cr, "Comb Rilva's hair five times for a photo", 240, 278, 12, palette::night, Align::Centre, true, false);
}

}  // namespace

void paintTutorial(cairo_t* cr, int which) {
  switch (which) {
    case 1: page1(cr); break;
    case 2: page2(cr); break;
    case 3: page3(cr); break;
    default: pageSign(cr); break;
  }
}

}  // namespace stallora::artbake
