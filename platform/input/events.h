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
// phase is "down" or "up", or "repeat" for each auto-repeat of a key held down. The modifiers
// held with it: shift, and the shortcut key (ctrl, or cmd on a Mac).
struct KeyEvent {
    std::string keyName;
    std::string phase;
    bool shift = false;
    bool command = false;
};

// A key by its written name, modifiers first: "a", "ctrl+a", "shift+left", "ctrl+shift+end"
// ("cmd+" counts as "ctrl+"; a name that is only "+" is the plus key).
KeyEvent keyEventFromName(const std::string& name, const std::string& phase);

// Text typed while text input is on (UTF-8).
struct TextEvent {
    std::string text;
};

// The text an input method is composing (UTF-8), not typed yet: the player is still choosing,
// e.g. the pinyin of a Chinese character. An empty text ends the composition (committed, as a
// TextEvent just before, or cancelled). `cursor` counts characters from its start.
struct CompositionEvent {
    std::string text;
    int cursor = 0;
};

// The window lost or got back the player's attention (another window in front, a phone call).
struct FocusEvent {
    bool focused;
};

}  // namespace stallora::platform
