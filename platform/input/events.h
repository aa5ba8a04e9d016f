// Input events delivered to the game: touches (the mouse is one finger), taps, keys and text.
#pragma once

#include <string>

#include "platform/clock.h"

namespace stallora::platform {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase phase);  // "began", "moved", "ended", "cancelled"

// Positions are stage units from the stage centre, x right, y down.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;
    double xStart = 0, yStart = 0;  // where the touch began
    Millis time = 0;
    Node* target = nullptr;  // the object whose listener receives the event
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    Millis time = 0;
    Node* target = nullptr;
};

// keyName is lower case ("back" for Escape and the Android back key, "a", "return", "left" ...);
// phase is "down" or "up".
struct KeyEvent {
    std::string keyName;
    std::string phase;
};

// Text typed while text input is on (UTF-8).
struct TextEvent {
    std::string text;
};

}  // namespace stallora::platform
