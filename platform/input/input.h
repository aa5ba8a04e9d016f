// Touch, tap, key and text input. Touches are hit-tested front to back through visible objects;
// a touch's events and its tap go only to what was under the finger when it began, and an object
// that takes the touch focus gets the rest of that touch wherever the finger goes. One finger
// touches at a time: the others are ignored until it lifts.
#pragma once

#include <vector>

#include "platform/clock.h"
#include "platform/display/node.h"
#include "platform/input/events.h"
#include "platform/listeners.h"

namespace stallora::platform {

// Hears every input the game is given, once it has been delivered (a recording of the session
// listens). Input given while another is being delivered is part of that one and is not heard.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void touched(TouchPhase phase, double x, double y) = 0;
    virtual void tapped(double x, double y) = 0;
    virtual void keyed(const KeyEvent& event) = 0;
    virtual void typed(const std::string& text) = 0;
    virtual void composed(const std::string& text, int cursor) = 0;
    virtual void focusChanged(bool focused) = 0;
};

class Input {
public:
    Input(Group& stage, const Clock& clock) : stage_(stage), clock_(clock) {}

    // Delivers one touch phase of a finger at a stage position now (the mouse and a script's
    // lines are finger 0). While a touch is held, other fingers' touches are dropped unheard.
    void touch(TouchPhase phase, double x, double y, int finger = 0);
    // A touch that begins and ends at one point: touch listeners, then tap listeners (nothing
    // while another touch is held).
    void tap(double x, double y);
    // Cancels the touch in progress (the window lost the finger) where it last was.
    void cancelTouch() { touch(TouchPhase::Cancelled, xLast_ - reach_.x, yLast_ - reach_.y, finger_); }
    // The back key is "back" (Escape on the desktop). Key listeners run newest first until one
    // reports the key handled; true when one did. A name may carry its modifiers ("ctrl+a",
    // keyEventFromName).
    bool key(const std::string& keyName, const std::string& phase = "down");
    bool key(const KeyEvent& event);
    void text(const std::string& text);
    void compose(const std::string& text, int cursor);
    // The window lost (false) or regained (true) the focus.
    void focusChanged(bool focused);

    // One observer at a time (nullptr: none).
    void setObserver(InputObserver* observer) { observer_ = observer; }

    // The object that gets every phase of the current touch; an empty handle clears it. Focus
    // also ends by itself when the touch ends or is cancelled.
    void setFocus(Handle<Node> node) { focus_ = node; }
    Handle<Node> focus() const { return focus_; }
    bool touching() const { return touching_; }

    // The front-most visible object with content under the point, or nullptr.
    Node* hitTest(double x, double y) const;

    // Listeners that belong to owners (scenes): keys, typed text, and touches that no object took.
    ListenerList<KeyEvent> keyListeners;
    ListenerList<TextEvent> textListeners;
    ListenerList<CompositionEvent> compositionListeners;
    ListenerList<TouchEvent> stageTouchListeners;
    ListenerList<FocusEvent> focusListeners;

    // Whether a text field wants typing (the desktop then turns on SDL text input).
    void setTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool textInputWanted() const { return textInputWanted_; }
    // The object being typed into: the desktop places the input method's window at its bounds.
    void setTextInputTarget(Handle<Node> node) { textInputTarget_ = node; }
    Handle<Node> textInputTarget() const { return textInputTarget_; }

    // A tap is a touch that ended no farther than this from where it began (stage units).
    static constexpr double kTapSlop = 10;

    // The smallest touch area of a touchable object, in stage units (0, the default: as drawn).
    // A touch that lands beside a smaller object, within this size around its centre, goes to
    // it as if it had landed on its nearest edge, unless the finger is on another touchable
    // object as drawn (a backdrop aside) or something else lies in front there; where two such
    // areas overlap, the nearer object takes it. A phone's browser sets a finger's size (44 CSS
    // pixels); what is drawn stays as it is.
    void setMinimumTouchSize(double units) { minimumTouchSize_ = units; }
    double minimumTouchSize() const { return minimumTouchSize_; }

private:
    // Runs one delivery; the observer hears it afterwards unless it was part of another.
    template <typename Deliver, typename Tell>
    auto delivering(Deliver deliver, Tell tell);

    void deliverTouchPhase(TouchPhase phase, double x, double y, int finger);
    // Front to back through what is under the point now and was under the finger at the touch's
    // begin, until a listener handles the event.
    template <typename Event, typename Listener>
    bool deliverToUnderFinger(Point p, Event& event, Listener Node::*listener);
    bool wasUnderFinger(const Node& node) const;
    // How far a touch beginning at the point moves to reach the nearest small object whose
    // widened touch area holds it (zero when none does, or the finger already has a target).
    Point reachForSmallTarget(Point p);

    Group& stage_;
    const Clock& clock_;
    Handle<Node> focus_;
    bool touching_ = false;
    int finger_ = 0;
    std::vector<Handle<Node>> underFinger_;  // what lay under the finger at the touch's begin
    double xStart_ = 0, yStart_ = 0;
    double xLast_ = 0, yLast_ = 0;
    double minimumTouchSize_ = 0;
    Point reach_{0, 0};  // how far the touch in progress was moved to its small target
    bool textInputWanted_ = false;
    Handle<Node> textInputTarget_;
    InputObserver* observer_ = nullptr;
    int delivering_ = 0;  // deliveries under way (a listener may give input of its own)
};

}  // namespace stallora::platform
