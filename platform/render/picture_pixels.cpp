/*
 * Loads a picture into ARGB words, scales parts of it, and finds, tests, cuts out or copies boxes
 * of pixels. PictureFile owns the decoded surface and lends it out as a PixelView, so the file
 * object must outlive its views. scaledPart asks tapsFor how source pixels feed output pixels,
 * once per axis, then filters rows and afterwards columns on premultiplied floats, going back to
 * straight alpha at the end. visibleBoxIn and reaching keep that work to the pixels that can show.
 * Boxes are not clipped here, so callers must pass ones inside the picture.
 */
#include "platform/render/picture_pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stallora::platform {

namespace {

// One output pixel's sources along one axis: `count` source pixels from `first`, with weights
// that sum to one.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// A target length of zero or less gives an empty list. Shrinking 5 pixels to 2 has ratio 2.5:
// output 0 takes pixels 0 to 2 with weights 0.4, 0.4, 0.2, and output 1 takes pixels 2 to 4 with
// 0.2, 0.4, 0.4.
std::vector<Taps> tapsFor(int sourceLength, int targetLength) {
    std::vector<Taps> taps(std::size_t(std::max(0, targetLength)));
    double ratio = double(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        Taps& t = taps[std::size_t(i)];
        if (ratio >= 1) {
            // Area average: the source span [i·r, (i+1)·r) weighted by how much of each pixel it covers.
            double from = i * ratio, to = (i + 1) * ratio;
            // Rounding can push the last span's end just past sourceLength, and ceil would then
            // name a pixel that does not exist; the min keeps it inside.
            int first = int(std::floor(from)), last = std::min(sourceLength - 1, int(std::ceil(to)) - 1);
            t.first = first;
            for (int s = first; s <= last; ++s) {
                double cover = std::min(to, double(s + 1)) - std::max(from, double(s));
                t.weights.push_back(float(cover / ratio));
            }
        } else {
            // Enlarging: the two nearest source pixels around the output pixel's centre.
            double u = (i + 0.5) * ratio - 0.5;
            int s0 = int(std::floor(u));
            double f = u - s0;
            // Beyond the centre of an edge pixel both neighbours clamp to that pixel, which then
            // gets the full weight. Going from 2 pixels to 4, output 0 has u = -0.25 and uses
            // pixel 0 alone, while output 1 has u = 0.25 and mixes 0.75 of pixel 0 with 0.25 of
            // pixel 1.
            int a = std::clamp(s0, 0, sourceLength - 1), b = std::clamp(s0 + 1, 0, sourceLength - 1);
            t.first = a;
            if (a == b) {
                t.weights = {1.0f};
            } else {
                t.weights = {float(1 - f), float(f)};
            }
        }
    }
    return taps;
}

// Colours already multiplied by opacity, all four values on the 0 to 255 scale. Weighted sums come
// out right in this form because a transparent pixel adds no colour.
struct Premultiplied {
    float a = 0, r = 0, g = 0, b = 0;
};

Premultiplied premultiply(std::uint32_t p) {
    float a = float(p >> 24);
    float k = a / 255.0f;
    return {a, float((p >> 16) & 0xff) * k, float((p >> 8) & 0xff) * k, float(p & 0xff) * k};
}

// Undoes premultiply: 0x80ff0000 is held as a = 128, r = 128 and comes back with red 128 * 255 /
// 128 = 255. Opacity that rounds to zero returns early, which also keeps the division away from
// zero.
std::uint32_t straight(const Premultiplied& p) {
    float a = std::clamp(p.a, 0.0f, 255.0f);
    int alpha = int(std::lround(a));
    if (alpha == 0) return 0;
    auto channel = [&](float v) { return std::uint32_t(std::clamp(std::lround(v * 255.0f / a), 0L, 255L)); };
    return (std::uint32_t(alpha) << 24) | (channel(p.r) << 16) | (channel(p.g) << 8) | channel(p.b);
}

}  // namespace

std::optional<PictureFile> PictureFile::read(const std::string& path, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    Uint32 format = loaded->format->format;
    if (format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(loaded)) {
        // The usual case (8-bit RGBA): red and blue swap places where they lie.
        for (int y = 0; y < loaded->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(loaded->pixels) + std::ptrdiff_t(y) * loaded->pitch);
            for (int x = 0; x < loaded->w; ++x) {
                std::uint32_t v = row[x];
                // 0xff112233 becomes 0xff332211. The surface's format field still names the old
                // order afterwards; view() does not consult it.
                row[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
            }
        }
    } else if (format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(loaded)) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        // The first surface is freed before the result is tested, so neither outcome leaks it.
        SDL_FreeSurface(loaded);
        if (!argb) {
            error = SDL_GetError();
            return std::nullopt;
        }
        loaded = argb;
    }
    return PictureFile(loaded);
}

// A moved-from object holds null, so the surface is freed once, by its last owner.
PictureFile::~PictureFile() {
    if (surface_) SDL_FreeSurface(surface_);
}

PixelView PictureFile::view() const {
    // SDL's pitch is in bytes and stride in 32-bit words, hence the division by 4.
    return {static_cast<const std::uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
}

namespace {
// The new pixels [first, last) whose taps reach any source pixel of [lo, hi].
std::pair<int, int> reaching(const std::vector<Taps>& taps, int lo, int hi) {
    int first = int(taps.size()), last = 0;
    for (int i = 0; i < int(taps.size()); ++i) {
        const Taps& t = taps[std::size_t(i)];
        if (t.first <= hi && t.first + int(t.weights.size()) - 1 >= lo) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return {first, std::max(first, last)};
}
}  // namespace

Pixels scaledPart(PixelView source, PixelBox from, int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    Pixels out(w, h);
    if (w == 0 || h == 0 || from.empty()) return out;
    if (from.w == w && from.h == h) {
        for (int y = 0; y < h; ++y)
            std::memcpy(&out.at(0, y), source.row(from.y + y) + from.x, std::size_t(w) * 4);
        return out;
    }
    // Only what shows is worked on: the visible box of the part, and the new pixels it reaches.
    PixelBox seen = visibleBoxIn(source, from);
    if (seen.empty()) return out;
    // The visible box in the part's own coordinates, because taps count from the part's left and
    // top edges; sx1 and sy1 are exclusive.
    int sx0 = seen.x - from.x, sx1 = sx0 + seen.w, sy0 = seen.y - from.y, sy1 = sy0 + seen.h;
    std::vector<Taps> across = tapsFor(from.w, w), down = tapsFor(from.h, h);
    auto [x0, x1] = reaching(across, sx0, sx1 - 1);
    auto [y0, y1] = reaching(down, sy0, sy1 - 1);
    int columns = x1 - x0;
    // Rows first (the part's rows at the new width), then columns; what lies outside the visible
    // box stays transparent.
    std::vector<Premultiplied> line(std::size_t(from.w));
    std::vector<Premultiplied> rows(std::size_t(columns) * std::size_t(from.h));
    for (int y = sy0; y < sy1; ++y) {
        const std::uint32_t* src = source.row(from.y + y) + from.x;
        for (int x = sx0; x < sx1; ++x) line[std::size_t(x)] = premultiply(src[x]);
        Premultiplied* row = &rows[std::size_t(y) * std::size_t(columns)];
        for (int x = x0; x < x1; ++x) {
            const Taps& t = across[std::size_t(x)];
            const Premultiplied* p = &line[std::size_t(t.first)];
            Premultiplied sum;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                float wk = t.weights[k];
                sum.a += p[k].a * wk, sum.r += p[k].r * wk, sum.g += p[k].g * wk, sum.b += p[k].b * wk;
            }
            row[x - x0] = sum;
        }
    }
    for (int y = y0; y < y1; ++y) {
        const Taps& t = down[std::size_t(y)];
        std::uint32_t* dst = &out.at(0, y);
        for (int x = 0; x < columns; ++x) {
            Premultiplied sum;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const Premultiplied& p = rows[std::size_t(t.first + int(k)) * std::size_t(columns) + std::size_t(x)];
                float wk = t.weights[k];
                sum.a += p.a * wk, sum.r += p.r * wk, sum.g += p.g * wk, sum.b += p.b * wk;
            }
            dst[x0 + x] = straight(sum);
        }
    }
    return out;
}

PixelBox visibleBox(PixelView p) { return visibleBoxIn(p, {0, 0, p.width, p.height}); }

PixelBox visibleBoxIn(PixelView p, PixelBox area) {
    // Starts as an inside-out box, so the first visible pixel sets all four sides; x1 stays -1
    // when there is none.
    int x0 = area.x + area.w, y0 = area.y + area.h, x1 = -1, y1 = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint32_t* line = p.row(y);
        int first = -1, last = -1;
        for (int x = area.x; x < area.x + area.w; ++x)
            if (line[x] >> 24) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = area.x + area.w - 1; x >= first; --x)
            if (line[x] >> 24) {
                last = x;
                break;
            }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return {};
    // The sides are inclusive, so sizes add one: visible pixels at (2, 1) and (5, 3) give {2, 1,
    // 4, 3}.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// An empty box counts as opaque.
bool opaqueIn(PixelView p, PixelBox box) {
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            if ((p.row(y)[x] >> 24) != 0xff) return false;
    return true;
}

Pixels cropped(PixelView p, PixelBox box) {
    Pixels out(box.w, box.h);
    for (int y = 0; y < box.h; ++y) std::memcpy(&out.at(0, y), p.row(box.y + y) + box.x, std::size_t(box.w) * 4);
    return out;
}

// Replaces what was there, transparent pixels included, without blending. The part must fit, as a
// row running past the right edge would write into the next one.
void paste(Pixels& into, const Pixels& part, int x, int y) {
    for (int row = 0; row < part.height; ++row)
        std::memcpy(&into.at(x, y + row), part.row(row), std::size_t(part.width) * 4);
}

}  // namespace stallora::platform
