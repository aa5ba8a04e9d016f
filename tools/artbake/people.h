// Drawing people from the waist up: the look of a person and the pose of one frame.
#pragma once

#include <string>

#include <cairo.h>

#include "palette.h"

namespace stallora::artbake {

enum class Hair { Short, Long, Bun, Grey, Cap, Spiky, Bob, Pigtails };

struct Look {
  Rgb skin, hair, shirt, trim;
  Hair hairStyle;
  bool glasses = false;
  bool moustache = false;
  double width = 1;  // body width factor
};

enum class Action { Idle, Order, Angry, Wrong, Eat, Drink, Book, Photo };

struct Pose {
  Action action = Action::Idle;
  double phase = 0;  // 0..1 through the action's frames
  int step = 0;      // the frame's place in its action, from 0
  int steps = 1;
  int variant = 0;   // idle variants: 0 plain, 1 blink, 2 head turned
  std::string food;  // what is eaten
  bool fan = false;  // at the signing table: waiting with a phone in hand
};

// Draws the person centred in a frame of w x h units, the bottom edge at the waist.
void drawPerson(cairo_t* cr, const Look& look, const Pose& pose, double w, double h);

}  // namespace stallora::artbake
