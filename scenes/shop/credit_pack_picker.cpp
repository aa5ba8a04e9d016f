/*
 * Opens a picker over a screen: a dark veil, a wheel of labels and an OK button, all in one group
 * under the caller's parent. The veil fades in first, then timers show the wheel and the button.
 * Releasing the button reads the wheel's text, removes the group and hands the text to the
 * callback. The caller also gets the group's handle back.
 */
#include "scenes/shop/credit_pack_picker.h"

#include "game/globals.h"
#include "platform/controls/button.h"
#include "platform/controls/picker_wheel.h"
#include "platform/runtime.h"
#include "scenes/menus/menu_sounds.h"
#include "scenes/shop/credit_packs.h"

namespace stallora::shop {

namespace {
using namespace platform;

constexpr Millis kVeilFadeMs = 100;
constexpr double kVeilAlpha = 0.85;
// Counted from the opening, like the button's delay: the veil's fade is due to end at 100 ms, the
// wheel shows at 200 and the button 1 ms later.
constexpr Millis kWheelDelayMs = 200;
constexpr Millis kButtonDelayMs = 201;
constexpr double kWheelY = -28;
constexpr double kWheelWidth = 300;
constexpr double kButtonY = 82;
constexpr double kButtonWidth = 180, kButtonHeight = 35;
constexpr double kLabelSize = 14;
constexpr double kButtonFontSize = 16;

// Hides the node at once and shows it when the delay is over. The timer holds a handle and tests
// it, because the picker may have been removed in the meantime.
void showAfter(Node& node, Millis delay) {
    node.isVisible = false;
    runtime().timers.start(delay, [target = Handle<Node>(&node)](const TimerEvent&) {
        if (target) target->isVisible = true;
    });
}
}  // namespace

Handle<Group> openCreditPackPicker(Group& parent, const std::string& lang,
                                   std::function<void(const std::string& label)> chosen) {
    Runtime& rt = runtime();
    auto picker = newGroup(parent);
    picker->name = kCreditPackPickerName;

    // The veil keeps every touch from the screen below while the picker is open.
    auto veil = newRect(*picker, rt.content().width, rt.content().height, {0, 0, 0, 255});
    veil->name = "veil";
    veil->alpha = 0;
    veil->touchListener = [](const TouchEvent&) { return true; };
    veil->tapListener = [](const TapEvent&) { return true; };
    // Stopping at 0.85 leaves the screen below faintly visible.
    rt.tweens.to(veil, {.time = kVeilFadeMs, .alpha = kVeilAlpha});

    auto wheel = controls::newPickerWheel(*picker, {.id = kCreditPackWheelId,
                                                    .rows = pickerLabels(lang),
                                                    .startRow = kPickerStartRow,
                                                    .style = {.font = kSystemFontBold,
                                                              .size = kLabelSize,
                                                              .color = {30, 42, 68, 255},
                                                              .align = TextAlign::Right},
                                                    .width = kWheelWidth});
    wheel->y = kWheelY;
    showAfter(*wheel, kWheelDelayMs);

    controls::ButtonOptions ok{.id = kCreditPackOkId,
                               .defaultFile = menus::kLongButton,
                               .overFile = menus::kLongButtonPressed,
                               .width = kButtonWidth,
                               .height = kButtonHeight,
                               .label = storeTexts(lang).ok,
                               .labelStyle = {.font = game::globals().textFontName,
                                              .size = kButtonFontSize,
                                              .color = {255, 255, 255, 255},
                                              .embossed = true}};
    // Handles and callback are captured by value, since this function has returned by the time of
    // a release. `chosen` is moved from here and must not be used further down.
    ok.onRelease = [picker, wheel, chosen = std::move(chosen)](controls::Button&) {
        // An empty handle means the wheel has gone with its picker, so a late release does not run
        // the callback.
        if (!wheel) return;
        // Copied out before the removal, which takes the wheel away with its group.
        std::string label = wheel->text();
        remove(Handle<Node>(picker));
        // Runs last, so the callback finds the picker already removed; with an empty function the
        // button just closes the picker.
        if (chosen) chosen(label);
    };
    auto button = controls::newButton(*picker, ok);
    button->y = kButtonY;
    showAfter(*button, kButtonDelayMs);
    return picker;
}

}  // namespace stallora::shop
