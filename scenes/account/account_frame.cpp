/*
 * Puts the shared pieces into whichever group the caller passes and hands back handles, so a
 * screen can still adjust them; nothing is kept here.
 */
#include "scenes/account/account_frame.h"

#include "game/close_button.h"
#include "platform/runtime.h"
#include "scenes/account/account_layout.h"

namespace stallora::account {

namespace L = layout;
using namespace platform;

Handle<Image> addSubBackground(Group& view) {
    const ContentArea& screen = runtime().content();
    // Sized to the content area, not the 480 × 320 stage, so it also covers what the picture
    // leaves free on other screen shapes.
    auto grey = newRect(view, screen.width, screen.height, L::kGreyBackground);
    grey->name = "grey";
    auto picture = newImage(view, L::kBackgroundPicture, L::kStageWidth, L::kStageHeight);
    picture->name = "bg_sub";
    return picture;
}

Handle<controls::Button> addCloseButton(Group& view, std::function<void()> onClose) {
    // The centre works out at x = 240 - 22 = 218 and y = -160 + 22 = -138, flush with the stage
    // corner.
    return game::newCloseButton(view, {.x = L::kCloseX, .y = L::kCloseY, .size = L::kCloseSize}, std::move(onClose));
}

Handle<Text> addLabel(Group& parent, const std::string& text, const std::string& font, double size, double x, double y) {
    auto label = newText(parent, text, {.font = font, .size = size, .color = L::kWhite});
    label->anchorX = 0;
    label->x = x;
    label->y = y;
    return label;
}

}  // namespace stallora::account
