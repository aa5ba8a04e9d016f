/*
 * Builds a button whose picture follows the global sound flag. The start of a touch changes only
 * the picture; the flag flips when the touch ends or is cancelled, and the resting frame is then
 * read from the new value.
 */
#include "scenes/menus/sound_button.h"

#include "game/globals.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "scenes/menus/menu_sounds.h"

namespace stallora::menus {

namespace {
using namespace platform;

int restingFrame() { return game::globals().sound ? kSoundOn : kSoundOff; }
}  // namespace

Handle<Sprite> newSoundButton(Group& parent, double size) {
    auto sheet = newImageSheet(kSoundButtonSheet, size, size, 4);
    auto button = newSprite(parent, sheet, {{"sound", {}, 1, 4, 0, 0}});
    button->id = "sound";
    button->setFrame(restingFrame());
    Sprite* self = button.get();
    button->touchListener = [self](const TouchEvent& e) {
        Runtime& rt = runtime();
        // Read before anything changes, so `on` means the state before the flip throughout this
        // event.
        bool on = game::globals().sound;
        switch (e.phase) {
            case TouchPhase::Began:
                rt.input.setFocus(Handle<Node>(self));
                self->setFrame(on ? kSoundOnPressed : kSoundOffPressed);
                if (on) rt.audio().play(kTapSound);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                // Has to come before the two lines below: restingFrame reads the new flag, and the
                // tap sound would be silent at volume 0. When the sound goes off, the tap was
                // already played at Began.
                game::setSound(!on);
                self->setFrame(restingFrame());
                if (!on) rt.audio().play(kTapSound);
                break;
            case TouchPhase::Moved: break;
        }
        return true;
    };
    return button;
}

}  // namespace stallora::menus
