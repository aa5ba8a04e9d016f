// The simple display objects: pictures from a file and plain rectangles.
#pragma once

#include <string>

#include "platform/display/node.h"

namespace stallora::platform {

// A picture file shown at its declared size (the file's own size need not match).
class Image : public Node {
public:
    Image(std::string file, double w, double h);
    const char* kind() const override { return "image"; }
    void describe(nlohmann::json& out) const override;
    void draw(DrawContext& context, const Affine& world, double alpha) const override;

    std::string file;  // "images/wok_9.png", looked up in the asset search path
};

class Rect : public Node {
public:
    Rect(double w, double h);
    const char* kind() const override { return "rect"; }
    void draw(DrawContext& context, const Affine& world, double alpha) const override;

    Color fillColor{255, 255, 255, 255};
    Color strokeColor{0, 0, 0, 255};
    double strokeWidth = 0;
};

}  // namespace stallora::platform
