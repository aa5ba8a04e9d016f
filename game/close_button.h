// The round close button in the corner of the screens that lie over the main menu (the shop, the
// level selections, the account and leaderboard screens): the tap sound, then where it leads.
#pragma once

#include <functional>

#include "platform/controls/button.h"
#include "platform/display/display.h"

namespace stallora::game {

// Where a screen puts it (its centre, stage units) and how large it is.
struct CloseButtonPlace {
    double x = 0, y = 0;
    double size = 44;
};

// "close": "images/closebtn.png", pressed "images/closebtn-over.png"; a release plays the tap
// sound and calls `onClose`.
platform::Handle<platform::controls::Button> newCloseButton(platform::Group& view, CloseButtonPlace place,
                                                            std::function<void()> onClose);

}  // namespace stallora::game
