/*
 * Builds a button from two stacked pictures and a label, and turns touch phases into a press and a
 * release. A touch that begins sets tracking_ and asks for the input focus; moves switch the
 * pressed look as the finger leaves and comes back; an end runs onRelease only if the press is
 * still tracked and the finger is inside. tracking_ says a press is under way, while pressed_ says
 * only how the button looks now.
 */
#include "platform/controls/button.h"

#include <nlohmann/json.hpp>

#include "platform/runtime.h"

namespace stallora::platform::controls {

namespace {
constexpr double kDisabledLabelAlpha = 0.55;
}  // namespace

Button::Button(ButtonOptions options) : options_(std::move(options)) {
    id = options_.id;
    width = options_.width;
    height = options_.height;
    normal_ = &emplace<Image>(options_.defaultFile, options_.width, options_.height);
    // The second picture exists even without a file of its own, so over_ is never null and
    // showPressed() can set both.
    over_ = &emplace<Image>(options_.overFile.empty() ? options_.defaultFile : options_.overFile, options_.width,
                            options_.height);
    over_->isVisible = false;
    TextStyle style = options_.labelStyle;
    style.align = TextAlign::Center;
    label_ = &emplace<Text>(options_.label, style);
    label_->y = options_.labelYOffset;
    touchListener = [this](const TouchEvent& e) { return onTouch(e); };
    tapListener = [](const TapEvent&) { return true; };  // taps on a button go no further
}

void Button::describe(nlohmann::json& out) const { out["text"] = label_->text(); }

void Button::setLabel(const std::string& text) { label_->setText(text); }

void Button::setEnabled(bool on) {
    enabled = on;
    label_->alpha = on ? 1.0 : kDisabledLabelAlpha;
    // A press under way is dropped here because onTouch() returns early while disabled and would
    // not reset it. Enabling the button again before the finger lifts does not revive the press.
    if (!on) {
        tracking_ = false;
        showPressed(false);
    }
}

void Button::showPressed(bool on) {
    pressed_ = on;
    normal_->isVisible = !on;
    over_->isVisible = on;
    // Without a pressed picture the normal one is shown darker, like a finger's shadow.
    if (options_.overFile.empty()) {
        normal_->isVisible = true;
        over_->isVisible = false;
    }
    // Worked out from the option each time, so repeated calls do not add up: an offset of 2 gives
    // 3 while pressed and 2 again after.
    label_->y = options_.labelYOffset + (on ? 1 : 0);
}

bool Button::inside(double stageX, double stageY) const {
    // Events carry stage coordinates, so the point is converted before it is compared with the
    // button's own bounds.
    Point p = stageToLocal({stageX, stageY});
    return localContent().contains(p);
}

bool Button::onTouch(const TouchEvent& event) {
    if (!enabled) return true;  // a disabled button does nothing, and lets nothing through
    Runtime* rt = Runtime::current();
    switch (event.phase) {
        case TouchPhase::Began:
            tracking_ = true;
            if (rt) rt->input.setFocus(Handle<Node>(this));
            showPressed(true);
            if (options_.onPress) options_.onPress(*this);
            return true;
        case TouchPhase::Moved:
            // Sliding off shows the normal look but keeps tracking_, so sliding back on and
            // lifting there still counts as a release.
            if (tracking_) showPressed(inside(event.x, event.y));
            return true;
        case TouchPhase::Ended: {
            // Decided before tracking_ is cleared on the next line. An end without a tracked
            // press, as after setEnabled(false) and setEnabled(true), runs nothing.
            bool fire = tracking_ && inside(event.x, event.y);
            tracking_ = false;
            // The state is put back before the handler runs, since the button may no longer exist
            // afterwards; no member is touched after that call. The local copy also keeps the
            // running function alive if the handler calls setOnRelease().
            showPressed(false);
            if (fire && options_.onRelease) {
                auto handler = options_.onRelease;  // the handler may remove this button
                handler(*this);
            }
            return true;
        }
        // A cancelled touch restores the look without running onRelease, wherever the finger was.
        case TouchPhase::Cancelled:
            tracking_ = false;
            showPressed(false);
            return true;
    }
    return true;
}

Handle<Button> newButton(Group& parent, ButtonOptions options) {
    return &parent.emplace<Button>(std::move(options));
}

}  // namespace stallora::platform::controls
