#include "platform/services/service_dialog.h"

namespace stallora::platform::services {

Group& serviceDialogLayer(Runtime& rt, const char* name) {
    Group& stage = rt.stage();
    for (const auto& child : stage.children())
        if (child->name == name) {
            child->toFront();
            return static_cast<Group&>(*child);
        }
    auto& layer = stage.emplace<Group>();
    layer.name = name;
    return layer;
}

TextStyle dialogTextStyle(double size, Color color, TextAlign align) {
    return {.font = kSystemFont, .size = size, .color = color, .align = align};
}

}  // namespace stallora::platform::services
