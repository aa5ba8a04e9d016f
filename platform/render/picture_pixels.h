// Pictures as plain pixels in memory, for the work that runs away from the game thread: reading
// a PNG, scaling a part of it with a good filter, finding the box its visible pixels fill.
// Everything here is a pure function of its input and safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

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

// A picture file read into memory, in the pixels the image library made (turned to 0xAARRGGBB
// where they lie, so a large file is never copied).
class PictureFile {
public:
    // Nothing (with `error` set) when the file cannot be read.
    static std::optional<PictureFile> read(const std::string& path, std::string& error);
    PictureFile(PictureFile&& other) noexcept : surface_(other.surface_) { other.surface_ = nullptr; }
    PictureFile& operator=(PictureFile&&) = delete;
    ~PictureFile();
    PixelView view() const;

private:
    explicit PictureFile(SDL_Surface* surface) : surface_(surface) {}
    SDL_Surface* surface_;
};

// The part `from` of `source` at w × h pixels. Shrinking averages the area each new pixel covers,
// enlarging interpolates between the four nearest; both weigh colours by their opacity, so
// transparent pixels never darken an edge. The same size is an exact copy.
Pixels scaledPart(PixelView source, PixelBox from, int w, int h);

// The smallest box holding every pixel that is not fully transparent (empty when none is).
PixelBox visibleBox(PixelView pixels);
PixelBox visibleBoxIn(PixelView pixels, PixelBox area);
// True when every pixel of the box is fully opaque.
bool opaqueIn(PixelView pixels, PixelBox box);
Pixels cropped(PixelView pixels, PixelBox box);
// Copies `part` into `into` with its top-left corner at (x, y).
void paste(Pixels& into, const Pixels& part, int x, int y);

}  // namespace stallora::platform
