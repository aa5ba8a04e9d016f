#include "scenes/account/account_frame.h"

#include "platform/runtime.h"
#include "scenes/account/account_layout.h"

namespace stallora::account {

namespace L = layout;
using namespace platform;

Handle<Image> addSubBackground(Group& view) {
    const ContentArea& screen = runtime().content();
    auto grey = newRect(view, screen.width, screen.height, L::kGreyBackground);
    grey->name = "grey";
    auto picture = newImage(view, L::kBackgroundPicture, L::kStageWidth, L::kStageHeight);
    picture->name = "bg_sub";
    return picture;
}

Handle<controls::Button> addCloseButton(Group& view, std::function<void()> onClose) {
    auto close = controls::newButton(view, {.id = "close",
                                            .defaultFile = "images/closebtn.png",
                                            .overFile = "images/closebtn-over.png",
                                            .width = L::kCloseSize,
                                            .height = L::kCloseSize,
                                            .onRelease = [onClose = std::move(onClose)](controls::Button&) {
                                                playTap();
                                                onClose();
                                            }});
    close->x = L::kCloseX;
    close->y = L::kCloseY;
    return close;
}

Handle<Text> addLabel(Group& parent, const std::string& text, const std::string& font, double size, double x, double y) {
    auto label = newText(parent, text, {.font = font, .size = size, .color = L::kWhite});
    label->anchorX = 0;
    label->x = x;
    label->y = y;
    return label;
}

void playTap() { runtime().audio().play(kTapSound); }

}  // namespace stallora::account
