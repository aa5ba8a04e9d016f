/*
 * Draws a dialog once, in the constructor, from stage objects centred on the group's origin. Sizes
 * flow from the texts outwards: the wrapped title and message are measured, the panel height
 * follows from them, and the buttons are placed below. A tap on a button travels through its
 * listener to the pressed callback with the button's index from 1; the view does not close itself
 * and does not know its alert id. describe puts the texts and labels into the dump.
 */
#include "platform/alert/alert_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/display/display.h"

namespace stallora::platform::alert {

namespace {
// The look of a phone's system dialog, in stage units.
struct AlertStyle {
    static constexpr double kPanelWidth = 270;
    static constexpr double kPadding = 16;
    static constexpr double kGap = 6;
    static constexpr double kButtonHeight = 40;
    static constexpr double kTitleSize = 17;
    static constexpr double kMessageSize = 13;
    static constexpr double kLabelSize = 16;
    static constexpr Color kShade{0, 0, 0, 102};
    static constexpr Color kPanel{246, 246, 246, 255};
    static constexpr Color kPressed{220, 220, 224, 255};
    static constexpr Color kLine{200, 200, 204, 255};
    static constexpr Color kTitle{20, 20, 20, 255};
    static constexpr Color kLabel{0, 110, 230, 255};
    static constexpr const char* kFont = "Helvetica";
};

// One button: a light rectangle with a label; kind "button" in the dump.
class AlertButton : public Group {
public:
    AlertButton(const std::string& label, double width, double height, std::function<void()> pressed)
        : label_(label) {
        auto face = newRect(*this, width, height, AlertStyle::kPanel);
        newText(*this, label,
                            {.font = AlertStyle::kFont, .size = AlertStyle::kLabelSize, .color = AlertStyle::kLabel,
                             .align = TextAlign::Center});
        // Only the began phase darkens the face; any other phase, a move included, paints it light
        // again.
        touchListener = [face](const TouchEvent& e) {
            if (face) face->fillColor = e.phase == TouchPhase::Began ? AlertStyle::kPressed : AlertStyle::kPanel;
            return true;
        };
        // pressed can end in the removal of the whole dialog, this button included, so keep the
        // call the last thing done here.
        tapListener = [pressed = std::move(pressed)](const TapEvent&) {
            pressed();
            return true;
        };
    }
    const char* kind() const override { return "button"; }
    void describe(nlohmann::json& out) const override { out["text"] = label_; }

private:
    std::string label_;
};
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::vector<std::string> buttons, double screenWidth,
                     double screenHeight, std::function<void(int)> pressed)
    : title_(std::move(title)), message_(std::move(message)), buttons_(std::move(buttons)) {
    using S = AlertStyle;
    // The shade makes the dialog modal: nothing behind it hears a touch.
    auto shade = newRect(*this, screenWidth, screenHeight, S::kShade);
    shade->name = "shade";
    shade->touchListener = [](const TouchEvent&) { return true; };
    shade->tapListener = [](const TapEvent&) { return true; };

    // 270 - 2 * 16 = 238 units for the texts; longer lines wrap, and the measured heights grow
    // with them.
    double inner = S::kPanelWidth - 2 * S::kPadding;
    auto titleText = newText(*this, title_,
                             {.font = S::kFont, .size = S::kTitleSize, .color = S::kTitle, .align = TextAlign::Center,
                              .wrapWidth = inner});
    auto messageText = newText(*this, message_,
                               {.font = S::kFont, .size = S::kMessageSize, .color = S::kTitle,
                                .align = TextAlign::Center, .wrapWidth = inner});
    // One or two buttons share a row; three get a row each, so the panel grows by 3 * 40 = 120
    // instead of 40. An empty list would still reserve one row.
    bool stacked = buttons_.size() > 2;
    double rows = stacked ? double(buttons_.size()) : 1;
    double textHeight = titleText->height + S::kGap + messageText->height;
    double panelHeight = S::kPadding + textHeight + S::kPadding + rows * S::kButtonHeight;
    // The origin is the dialog's centre, so the top edge is negative and y grows downwards. With
    // texts 20 and 32 high, textHeight is 20 + 6 + 32 = 58, panelHeight 16 + 58 + 16 + 40 = 130
    // and top -65.
    double top = -panelHeight / 2;

    auto panel = newRect(*this, S::kPanelWidth, panelHeight, S::kPanel);
    panel->name = "panel";
    panel->strokeColor = S::kLine;
    panel->strokeWidth = 1;
    // The panel goes behind the texts, which were made first to be measured.
    panel->toFront();
    titleText->toFront();
    messageText->toFront();
    // Nodes are placed by their centres, hence the half heights: in the same example the title
    // sits at -65 + 16 + 10 = -39 and the message at -39 + 10 + 6 + 16 = -7.
    titleText->y = top + S::kPadding + titleText->height / 2;
    messageText->y = titleText->y + titleText->height / 2 + S::kGap + messageText->height / 2;

    // In the example -65 + 16 + 58 + 16 = 25, which leaves exactly one button row of 40 down to
    // the bottom edge at 65.
    double buttonsTop = top + S::kPadding + textHeight + S::kPadding;
    auto line = newRect(*this, S::kPanelWidth, 1, S::kLine);
    line->y = buttonsTop;
    // A stacked or single button spans all 270 units, one of a pair 135.
    double width = stacked || buttons_.size() == 1 ? S::kPanelWidth : S::kPanelWidth / 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        int index = int(i) + 1;
        // The face is one unit smaller each way, 269 by 39 at full width, so it does not cover the
        // one-unit lines along its edges.
        auto& button = emplace<AlertButton>(buttons_[i], width - 1, S::kButtonHeight - 1, [pressed, index] {
            pressed(index);
        });
        button.id = "alertButton" + std::to_string(index);
        if (stacked) {
            // Three rows have their centres 20, 60 and 100 below buttonsTop, with lines between
            // them at 40 and 80.
            button.y = buttonsTop + (double(i) + 0.5) * S::kButtonHeight;
            if (i > 0) newRect(*this, S::kPanelWidth, 1, S::kLine)->y = buttonsTop + double(i) * S::kButtonHeight;
        } else {
            button.y = buttonsTop + S::kButtonHeight / 2;
            // A pair sits at x -67.5 and 67.5, half a button's width to each side of the middle.
            button.x = buttons_.size() == 1 ? 0 : (i == 0 ? -width / 2 : width / 2);
        }
    }
    if (!stacked && buttons_.size() == 2) {
        auto divider = newRect(*this, 1, S::kButtonHeight, S::kLine);
        divider->y = buttonsTop + S::kButtonHeight / 2;
    }
}

void AlertView::describe(nlohmann::json& out) const {
    out["title"] = title_;
    out["message"] = message_;
    out["buttons"] = buttons_;
}

}  // namespace stallora::platform::alert
