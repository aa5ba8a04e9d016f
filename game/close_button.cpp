/*
 * Builds the shared close button, square and placed by its centre, and wires its release to a
 * sound and the caller's action.
 */
#include "game/close_button.h"

#include "game/tap_sound.h"
#include "platform/runtime.h"

namespace stallora::game {

platform::Handle<platform::controls::Button> newCloseButton(platform::Group& view, CloseButtonPlace place,
                                                            std::function<void()> onClose) {
    auto close = platform::controls::newButton(view, {.id = "close",
                                                      .defaultFile = "images/closebtn.png",
                                                      .overFile = "images/closebtn-over.png",
                                                      .width = place.size,
                                                      .height = place.size,
                                                      .onRelease = [onClose = std::move(onClose)](platform::controls::Button&) {
                                                          playTap();
                                                          // Must not be empty, as calling an empty
                                                          // std::function throws. It runs last because it is
                                                          // the caller's code and may leave the screen.
                                                          onClose();
                                                      }});
    // Set after creation, since the options above carry only the size.
    close->x = place.x;
    close->y = place.y;
    return close;
}

}  // namespace stallora::game
