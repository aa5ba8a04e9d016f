// What the stand-ins' desktop dialogs (Facebook's sign-in, the test store) share: a layer of
// their own in front of the whole stage, the frame of a dialog, and their text style.
#pragma once

#include <string>

#include "platform/display/node.h"
#include "platform/display/text.h"
#include "platform/runtime.h"

namespace stallora::platform::services {

// The stage's group of this name, made on first use and brought to the front.
Group& serviceDialogLayer(Runtime& rt, const char* name);

// The system font in a size, colour and alignment.
TextStyle dialogTextStyle(double size, Color color, TextAlign align = TextAlign::Left);

inline constexpr Color kDialogInk{30, 42, 68, 255};
inline constexpr Color kDialogWhite{255, 255, 255, 255};

struct ServiceDialogFrame {
    const char* layer;  // the stage's group it goes on (serviceDialogLayer)
    const char* name;   // the dialog's group
    double width, height;
    Color accent;       // the panel's border and the title bar
    std::string title;  // white, centred in the bar
};

// A dialog's group with its frame: a shade over the content area that takes every touch, so
// nothing underneath is reached while it is open, a white panel centred on the stage with the
// accent border, and the bar with the title across its top. The caller adds the rest.
Handle<Group> newServiceDialog(Runtime& rt, const ServiceDialogFrame& frame);

}  // namespace stallora::platform::services
