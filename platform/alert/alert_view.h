// The drawing of a native alert: a shade over the screen that takes every touch, and a light
// panel in the middle with the title, the message and a row (or, for three, a column) of buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/node.h"

namespace stallora::platform::alert {

class AlertView : public Group {
public:
    // `screenWidth` × `screenHeight` is the visible screen the shade covers; `pressed` runs with
    // the button's index from 1.
    AlertView(std::string title, std::string message, std::vector<std::string> buttons, double screenWidth,
              double screenHeight, std::function<void(int)> pressed);
    const char* kind() const override { return "alert"; }
    void describe(nlohmann::json& out) const override;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }

private:
    std::string title_, message_;
    std::vector<std::string> buttons_;
};

}  // namespace stallora::platform::alert
