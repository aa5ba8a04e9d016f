// Tilt: the phone's gravity readings, delivered to listeners at a set rate on the virtual clock.
// A reading is in g along the device's own axes as a phone reports them held upright (portrait):
// x to the right of the portrait screen, y up it, z out of it. In landscape the game's screen
// runs along the device's y axis, so a reading of y +1 means gravity towards the left of the
// game's screen and x -1 towards its bottom.
//
// Two forms give the reading. Desktop (a run with a window): the arrow keys, or a game
// controller's left stick, tilt the phone towards where gravity should pull on the game's screen;
// with neither, the phone is held upright (gravity to the bottom of the screen). Scripted (tests
// and headless runs): the script's "tilt GX GY" sets the reading, which holds until the next;
// before the first there is no reading and nothing is delivered.
#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/listeners.h"

namespace stallora::platform {

struct TiltEvent {
    double xGravity = 0, yGravity = 0, zGravity = 0;  // g, device axes
    Millis time = 0;
};

enum class TiltForm { Desktop, Scripted };
enum class ArrowKey { Left, Right, Up, Down };

class Tilt {
public:
    static constexpr double kDefaultRate = 10;  // readings a second until a screen sets its own
    static constexpr double kStickDeadZone = 0.2;

    explicit Tilt(const Clock& clock) : clock_(clock) {}

    // Readings a second (clamped to 1 to 100); the next reading is one interval from now.
    void setRate(double perSecond);
    double rate() const { return rate_; }

    void setForm(TiltForm form) { form_ = form; }
    TiltForm form() const { return form_; }

    // The scripted form: this reading from now on (z follows from x and y unless given).
    void setScriptedReading(double xGravity, double yGravity, std::optional<double> zGravity = std::nullopt);
    // The desktop form's inputs: an arrow key held or let go; the stick's position (-1 to 1 each
    // way, x right, y down, as controllers report it).
    void setArrow(ArrowKey key, bool held);
    void setStick(double x, double y);

    // The reading now, or nothing (the scripted form before its first reading).
    std::optional<TiltEvent> reading() const;

    // Listeners belong to owners (scenes) and stop with them.
    ListenerList<TiltEvent> listeners;

    // Delivers every reading due up to the clock's time (the loop calls it each frame).
    void update();

    // Back to the start: no scripted reading, no keys held, the default rate.
    void reset();

private:
    Millis interval() const;

    const Clock& clock_;
    TiltForm form_ = TiltForm::Scripted;
    double rate_ = kDefaultRate;
    std::optional<Millis> nextDue_;
    std::optional<TiltEvent> scripted_;
    bool arrows_[4] = {false, false, false, false};
    double stickX_ = 0, stickY_ = 0;
};

}  // namespace stallora::platform
