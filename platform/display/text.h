// Text objects: one line, or several wrapped to a width, in a named font.
#pragma once

#include <string>

#include "platform/display/node.h"

namespace stallora::platform {

enum class TextAlign { Left, Center, Right };

// The phone's own fonts; both draw with the sans font that also covers Chinese.
inline constexpr const char* kSystemFont = "Helvetica";
inline constexpr const char* kSystemFontBold = "Helvetica-Bold";

struct TextStyle {
    std::string font = "PermanentMarker";  // "JotiOne-Regular", "PermanentMarker", "Helvetica", ...
    double size = 22;                      // font size in stage units
    Color color{255, 255, 255, 255};
    TextAlign align = TextAlign::Left;
    bool embossed = false;                 // a light edge below and a dark one above
    double wrapWidth = 0;                  // 0: one line; otherwise wrapped to this width
};

class Text : public Node {
public:
    Text(std::string text, TextStyle style);
    const char* kind() const override { return "text"; }
    void describe(nlohmann::json& out) const override;
    void draw(DrawContext& context, const Affine& world, double alpha) const override;

    const std::string& text() const { return text_; }
    const TextStyle& style() const { return style_; }
    // Each setter measures the text again, so width and height stay true.
    void setText(std::string text);
    void setStyle(TextStyle style);
    void setColor(Color color) { style_.color = color; }
    void setFont(std::string font, double size);

private:
    void measure();
    std::string text_;
    TextStyle style_;
};

}  // namespace stallora::platform
