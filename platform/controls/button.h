// Image buttons with a label: a normal and a pressed picture, an id, enabled or disabled, and a
// label that may be embossed. The release handler runs when a press ends on the button.
#pragma once

#include <functional>
#include <string>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace stallora::platform::controls {

class Button;

struct ButtonOptions {
    std::string id;
    std::string defaultFile;  // "images/button.png"
    std::string overFile;     // the pressed picture; empty: the normal one, darkened
    double width = 80, height = 30;
    std::string label;
    TextStyle labelStyle;     // font, size, colour, embossed (the label is centred)
    double labelYOffset = 0;  // nudges the label off the centre line
    // Runs once a press that began on the button ends on it while it is enabled.
    std::function<void(Button&)> onRelease;
    // Runs when a press begins on the enabled button (before the finger is lifted).
    std::function<void(Button&)> onPress;
};

class Button : public Group {
public:
    explicit Button(ButtonOptions options);
    const char* kind() const override { return "button"; }
    bool hasContent() const override { return true; }
    void describe(nlohmann::json& out) const override;

    const std::string& label() const { return label_->text(); }
    void setLabel(const std::string& text);
    // A disabled button ignores touches and shows its label dimmed.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }
    // Whether the pressed picture shows (a finger is down on the button).
    bool pressed() const { return pressed_; }
    void setOnRelease(std::function<void(Button&)> handler) { options_.onRelease = std::move(handler); }

private:
    bool onTouch(const TouchEvent& event);
    void showPressed(bool on);
    bool inside(double stageX, double stageY) const;

    ButtonOptions options_;
    Image* normal_;
    Image* over_;
    Text* label_;
    bool pressed_ = false;
    bool tracking_ = false;
};

// Adds a button to `parent` at (0, 0) and returns its handle.
Handle<Button> newButton(Group& parent, ButtonOptions options);

}  // namespace stallora::platform::controls
