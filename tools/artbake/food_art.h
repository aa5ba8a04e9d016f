// Food: the seafood, rice and noodles in every state, wok strips, plated dishes, order pictures
// and burnt marks. The shape drawers are shared with the people, tutorials and backgrounds.
#pragma once

#include <string_view>

#include <cairo.h>

namespace stallora::artbake {

// Doneness runs from 0 (raw: pale, wet shine) to 1 (done: golden, glazed, steaming).
void drawClam(cairo_t* cr, double cx, double cy, double size, double doneness, bool open = true);
void drawCrab(cairo_t* cr, double cx, double cy, double size, double doneness, double clawLift = 0);
// The crab once cut: two halves apart, the claws and legs loose beside them.
void drawCutCrab(cairo_t* cr, double cx, double cy, double size, double doneness);
void drawLobster(cairo_t* cr, double cx, double cy, double length, double doneness, double tailCurl = 0);
void drawShrimp(cairo_t* cr, double cx, double cy, double size, double doneness, double wiggle = 0);
void drawRiceMound(cairo_t* cr, double cx, double cy, double w, double h, double doneness);
void drawNoodles(cairo_t* cr, double cx, double cy, double w, double h, double doneness);
void drawPlate(cairo_t* cr, double cx, double cy, double w, double h);
// A whole dish by its name ("clam", "rice_lobster", ...) centred in a w x h box.
void drawDish(cairo_t* cr, std::string_view dish, double w, double h, double doneness);
// A small bite of the named food, for chopsticks.
void drawBite(cairo_t* cr, std::string_view food, double x, double y, double size);

void paintWokFood(cairo_t* cr, std::string_view dish, double w, double h, int frame);
void paintDirt(cairo_t* cr, double w, double h, int seed);
void paintPlatedDish(cairo_t* cr, int frame);  // done_sprite, 63 x 31
void paintRawLobster(cairo_t* cr, int frame);
void paintRawCrab(cairo_t* cr, int frame);
void paintRawShrimp(cairo_t* cr, int frame);
void paintRawClam(cairo_t* cr, double w, double h);
void paintRawRice(cairo_t* cr, double w, double h);
void paintRawNoodle(cairo_t* cr, double w, double h);
void paintOrder(cairo_t* cr, std::string_view dish, double w, double h);
void paintMenuFood(cairo_t* cr, std::string_view food, double w, double h);

// The twelve dishes of the plated-dish sheet, in frame order.
inline constexpr std::string_view kPlatedDishes[] = {
    "clam", "lobster", "crab", "shrimp", "rice", "noodle", "noodle_clam", "noodle_shrimp",
    "noodle_lobster", "rice_clam", "rice_shrimp", "rice_lobster"};

}  // namespace stallora::artbake
