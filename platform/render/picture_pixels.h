// Pictures as plain pixels in memory, for the work that runs away from the game thread: scaling a
// part of a picture with a good filter, finding the box its visible pixels fill.
// Everything here is a pure function of its input and safe on any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace stallora::platform {

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelBox&) const = default;
};

// Pixels held elsewhere: 0xAARRGGBB words, straight (not premultiplied) alpha, rows top to
// bottom `stride` words apart.
struct PixelView {
    const std::uint32_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
    const std::uint32_t* row(int y) const { return data + std::ptrdiff_t(y) * stride; }
};

// Pixels of its own, rows without padding.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    Pixels() = default;
    Pixels(int w, int h) : width(w), height(h), argb(std::size_t(w) * std::size_t(h), 0) {}
    std::uint32_t at(int x, int y) const { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t& at(int x, int y) { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const std::uint32_t* row(int y) const { return argb.data() + std::size_t(y) * std::size_t(width); }
    operator PixelView() const { return {argb.data(), width, height, width}; }
};

// The part `from` of `source` at w × h pixels. Shrinking averages the area each new pixel covers,
// enlarging interpolates between the four nearest; both weigh colours by their opacity, so
// transparent pixels never darken an edge. The same size is an exact copy.
Pixels scaledPart(PixelView source, PixelBox from, int w, int h);

// The same scaling, fed the part's rows one at a time from the top, so that a picture read by rows
// is never held whole: the scaler keeps only the output and the few rows of the part, scaled
// across, that the next output row is made of. Its pixels are exactly scaledPart's.
class PartScaler {
public:
    PartScaler(int fromWidth, int fromHeight, int w, int h);
    // The part's next row: fromWidth pixels.
    void feed(const std::uint32_t* row);
    bool done() const { return fed_ >= fromHeight_; }
    // Once every row was fed: the picture (the scaler is spent).
    Pixels take() { return std::move(out_); }

    struct Premultiplied {
        float a = 0, r = 0, g = 0, b = 0;
    };
    // One new pixel's sources along one axis: `weights.size()` pixels from `first`, with weights
    // that sum to one.
    struct Taps {
        int first = 0;
        std::vector<float> weights;
    };

private:
    // A row of the part scaled across; only [from, to) can be anything but transparent.
    struct ScaledRow {
        std::vector<Premultiplied> pixels;
        int from = 0, to = 0;
    };
    void emitRowsUpTo(int sourceRow);

    int fromWidth_, fromHeight_, fed_ = 0, emitted_ = 0;
    bool copy_ = false;
    Pixels out_;
    std::vector<Taps> across_, down_;
    std::vector<Premultiplied> line_;
    std::vector<ScaledRow> ring_;  // the part's row s is ring_[s % ring_.size()]
};

// The smallest box holding every pixel that is not fully transparent (empty when none is).
PixelBox visibleBox(PixelView pixels);
PixelBox visibleBoxIn(PixelView pixels, PixelBox area);
// True when every pixel of the box is fully opaque.
bool opaqueIn(PixelView pixels, PixelBox box);
Pixels cropped(PixelView pixels, PixelBox box);
// Copies `part` into `into` with its top-left corner at (x, y).
void paste(Pixels& into, const Pixels& part, int x, int y);

}  // namespace stallora::platform
