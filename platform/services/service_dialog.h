// What the stand-ins' desktop dialogs (Facebook's sign-in, the test store) share: a layer of
// their own in front of the whole stage, and their text style.
#pragma once

#include "platform/display/node.h"
#include "platform/display/text.h"
#include "platform/runtime.h"

namespace stallora::platform::services {

// The stage's group of this name, made on first use and brought to the front.
Group& serviceDialogLayer(Runtime& rt, const char* name);

// The system font in a size, colour and alignment.
TextStyle dialogTextStyle(double size, Color color, TextAlign align = TextAlign::Left);

}  // namespace stallora::platform::services
