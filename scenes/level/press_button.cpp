/*
 * Puts two same-sized pictures in one group and shows one of them at a time. A single touch
 * listener drives the button: the start of a touch takes the input focus, moves swap the pictures
 * as the finger slides off and back, and the end may run the callback. The listener reaches the
 * group and pictures through handles and tests them before use.
 */
#include "scenes/level/press_button.h"

#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::level {

platform::Handle<platform::Group> newPressButton(platform::Group& parent, const Placement& place,
                                                 std::string_view pressedPicture, Point centre,
                                                 std::function<void()> onPress) {
    auto button = platform::newGroup(parent);
    button->name = std::string(place.name);
    button->id = std::string(place.name);
    button->x = centre.x;
    button->y = centre.y;
    platform::Handle<platform::Image> normal =
        platform::newImage(*button, std::string(place.picture), place.width, place.height);
    platform::Handle<platform::Image> pressed =
        platform::newImage(*button, std::string(pressedPicture), place.width, place.height);
    pressed->isVisible = false;
    auto show = [normal, pressed](bool down) {
        if (normal) normal->isVisible = !down;
        if (pressed) pressed->isVisible = down;
    };
    platform::Handle<platform::Group> self = button;
    button->touchListener = [self, show, onPress = std::move(onPress)](const platform::TouchEvent& e) {
        platform::Group* b = self.get();
        if (b == nullptr) return false;
        // Measured afresh for each event, so the test follows the button if its group has moved
        // since it was built.
        bool over = b->contentBounds().contains({e.x, e.y});
        switch (e.phase) {
            case platform::TouchPhase::Began:
                platform::runtime().input.setFocus(self);
                show(true);
                break;
            case platform::TouchPhase::Moved:
                show(over);
                break;
            case platform::TouchPhase::Ended:
                // The normal picture comes back first, so the pictures are no longer touched once
                // onPress has run.
                show(false);
                if (over && onPress) onPress();
                break;
            case platform::TouchPhase::Cancelled:
                show(false);
                break;
        }
        return true;
    };
    return button;
}

}  // namespace stallora::level
