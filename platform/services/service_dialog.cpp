/*
 * Gives the service dialogs their common base. Each dialog group goes into a named layer on the
 * stage, which is found again by that name or created, and receives its shade, panel, bar and
 * title there. The caller then adds its own controls to the returned group.
 */
#include "platform/services/service_dialog.h"

#include "platform/display/display.h"

namespace stallora::platform::services {

Group& serviceDialogLayer(Runtime& rt, const char* name) {
    Group& stage = rt.stage();
    for (const auto& child : stage.children())
        if (child->name == name) {
            // The function returns right after the reordering, so the loop does not go on over a
            // child list that has just changed.
            child->toFront();
            return static_cast<Group&>(*child);
        }
    auto& layer = stage.emplace<Group>();
    // The name is what the search above matches; without it every call would add another layer.
    layer.name = name;
    return layer;
}

Handle<Group> newServiceDialog(Runtime& rt, const ServiceDialogFrame& frame) {
    constexpr Color kShade{0, 0, 0, 150};
    constexpr double kBarHeight = 30;
    auto dialog = newGroup(serviceDialogLayer(rt, frame.layer));
    dialog->name = frame.name;
    auto shade = newRect(*dialog, rt.content().width, rt.content().height, kShade);
    shade->touchListener = [](const TouchEvent&) { return true; };
    shade->tapListener = [](const TapEvent&) { return true; };
    auto panel = newRect(*dialog, frame.width, frame.height, kDialogWhite);
    panel->strokeColor = frame.accent;
    panel->strokeWidth = 2;
    auto bar = newRect(*dialog, frame.width, kBarHeight, frame.accent);
    // The bar lies flush with the panel's top edge: for a height of 200 its centre is at -100 + 15
    // = -85.
    bar->y = -frame.height / 2 + kBarHeight / 2;
    auto title = newText(*dialog, frame.title, dialogTextStyle(18, kDialogWhite, TextAlign::Center));
    title->y = bar->y;
    return dialog;
}

TextStyle dialogTextStyle(double size, Color color, TextAlign align) {
    return {.font = kSystemFont, .size = size, .color = color, .align = align};
}

}  // namespace stallora::platform::services
