// What a display object may ask of the renderer while it is drawn. Rectangles are in the
// object's own units; `world` maps them to stage units; `alpha` is the combined opacity.
#pragma once

#include <string>
#include <vector>

#include "platform/display/geometry.h"

namespace stallora::platform {

struct ImageSheet;
struct TextStyle;

class DrawContext {
public:
    virtual ~DrawContext() = default;
    // Draws the part `source` (in picture units; empty for the whole picture) of a picture file
    // into `dest`. A missing picture shows as a magenta box.
    virtual void picture(const std::string& file, const Bounds& source, const Bounds& dest, const Affine& world,
                         double alpha) = 0;
    // Draws frame `frame` of a sheet into `dest`; `framesShown` are all the frames the drawing
    // object may show (a renderer prepares them together).
    virtual void sheetFrame(const ImageSheet& sheet, int frame, const std::vector<int>& framesShown,
                            const Bounds& dest, const Affine& world, double alpha);
    virtual void fill(const Bounds& dest, const Affine& world, Color color, double alpha) = 0;
    // A frame of `strokeWidth` units inside the edges of `dest`.
    virtual void stroke(const Bounds& dest, const Affine& world, Color color, double strokeWidth, double alpha) = 0;
    virtual void text(const TextStyle& style, const std::string& text, const Bounds& dest, const Affine& world,
                      double alpha) = 0;
};

}  // namespace stallora::platform
