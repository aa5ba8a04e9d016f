/*
 * Keeps a text node's width and height in step with its string and style by measuring again when
 * the string, style or font changes.
 */
#include "platform/display/text.h"

#include <nlohmann/json.hpp>

#include "platform/display/draw_context.h"
#include "platform/render/fonts.h"

namespace stallora::platform {

Text::Text(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) { measure(); }

void Text::describe(nlohmann::json& out) const { out["text"] = text_; }

void Text::draw(DrawContext& context, const Affine& world, double alpha) const {
    if (!text_.empty()) context.text(style_, text_, localContent(), world, alpha);
}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    measure();
}

void Text::setStyle(TextStyle style) {
    style_ = std::move(style);
    measure();
}

void Text::setFont(std::string font, double size) {
    style_.font = std::move(font);
    style_.size = size;
    measure();
}

void Text::measure() {
    TextSize size = measureText(style_, text_);
    // A wrapped text takes the whole wrap width, however short its lines: with wrapWidth 200 and a
    // longest line of 150, width is 200.
    width = style_.wrapWidth > 0 ? style_.wrapWidth : size.width;
    height = size.height;
}

}  // namespace stallora::platform
