/*
 * Passes pictures and rectangles to the renderer as draw calls. Each covers the node's local
 * content box, so size and reference point come from the base node, while the caller supplies the
 * transform and opacity.
 */
#include "platform/display/shapes.h"

#include <nlohmann/json.hpp>

#include "platform/display/draw_context.h"

namespace stallora::platform {

Image::Image(std::string f, double w, double h) : file(std::move(f)) {
    width = w;
    height = h;
}

void Image::describe(nlohmann::json& out) const { out["image"] = file; }

void Image::draw(DrawContext& context, const Affine& world, double alpha) const {
    context.picture(file, Bounds{}, localContent(), world, alpha);
}

Rect::Rect(double w, double h) {
    width = w;
    height = h;
}

void Rect::draw(DrawContext& context, const Affine& world, double alpha) const {
    Bounds area = localContent();
    if (fillColor.a > 0) context.fill(area, world, fillColor, alpha);
    // The stroke comes after the fill so that it stays visible on top.
    if (strokeWidth > 0 && strokeColor.a > 0) context.stroke(area, world, strokeColor, strokeWidth, alpha);
}

}  // namespace stallora::platform
