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

std::vector<Taps> tapsFor(int sourceLength, int targetLength) {
    std::vector<Taps> taps(std::size_t(std::max(0, targetLength)));
    double ratio = double(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        Taps& t = taps[std::size_t(i)];
        if (ratio >= 1) {
            // Area average: the source span [i·r, (i+1)·r) weighted by how much of each pixel it covers.
            double from = i * ratio, to = (i + 1) * ratio;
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

struct Premultiplied {
    float a = 0, r = 0, g = 0, b = 0;
};

Premultiplied premultiply(std::uint32_t p) {
    float a = float(p >> 24);
    float k = a / 255.0f;
    return {a, float((p >> 16) & 0xff) * k, float((p >> 8) & 0xff) * k, float(p & 0xff) * k};
}

std::uint32_t straight(const Premultiplied& p) {
    float a = std::clamp(p.a, 0.0f, 255.0f);
    int alpha = int(std::lround(a));
    if (alpha == 0) return 0;
    auto channel = [&](float v) { return std::uint32_t(std::clamp(std::lround(v * 255.0f / a), 0L, 255L)); };
    return (std::uint32_t(alpha) << 24) | (channel(p.r) << 16) | (channel(p.g) << 8) | channel(p.b);
}

}  // namespace

std::optional<Pixels> readPixels(const std::string& path, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Pixels out(argb->w, argb->h);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&out.at(0, y), static_cast<const char*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch,
                    std::size_t(argb->w) * 4);
    SDL_FreeSurface(argb);
    return out;
}

Pixels scaledPart(const Pixels& source, PixelBox from, int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    Pixels out(w, h);
    if (w == 0 || h == 0 || from.empty()) return out;
    if (from.w == w && from.h == h) {
        for (int y = 0; y < h; ++y)
            std::memcpy(&out.at(0, y), source.row(from.y + y) + from.x, std::size_t(w) * 4);
        return out;
    }
    std::vector<Taps> across = tapsFor(from.w, w), down = tapsFor(from.h, h);
    // Rows first (every source row of the part, at the new width), then columns.
    std::vector<Premultiplied> rows(std::size_t(w) * std::size_t(from.h));
    for (int y = 0; y < from.h; ++y) {
        const std::uint32_t* line = source.row(from.y + y) + from.x;
        for (int x = 0; x < w; ++x) {
            const Taps& t = across[std::size_t(x)];
            Premultiplied sum;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                Premultiplied p = premultiply(line[t.first + int(k)]);
                float wk = t.weights[k];
                sum.a += p.a * wk, sum.r += p.r * wk, sum.g += p.g * wk, sum.b += p.b * wk;
            }
            rows[std::size_t(y) * std::size_t(w) + std::size_t(x)] = sum;
        }
    }
    for (int y = 0; y < h; ++y) {
        const Taps& t = down[std::size_t(y)];
        for (int x = 0; x < w; ++x) {
            Premultiplied sum;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const Premultiplied& p = rows[std::size_t(t.first + int(k)) * std::size_t(w) + std::size_t(x)];
                float wk = t.weights[k];
                sum.a += p.a * wk, sum.r += p.r * wk, sum.g += p.g * wk, sum.b += p.b * wk;
            }
            out.at(x, y) = straight(sum);
        }
    }
    return out;
}

PixelBox visibleBox(const Pixels& p) {
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y) {
        const std::uint32_t* line = p.row(y);
        int first = -1, last = -1;
        for (int x = 0; x < p.width; ++x)
            if (line[x] >> 24) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = p.width - 1; x >= first; --x)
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
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool opaqueIn(const Pixels& p, PixelBox box) {
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            if ((p.at(x, y) >> 24) != 0xff) return false;
    return true;
}

Pixels cropped(const Pixels& p, PixelBox box) {
    Pixels out(box.w, box.h);
    for (int y = 0; y < box.h; ++y) std::memcpy(&out.at(0, y), p.row(box.y + y) + box.x, std::size_t(box.w) * 4);
    return out;
}

void paste(Pixels& into, const Pixels& part, int x, int y) {
    for (int row = 0; row < part.height; ++row)
        std::memcpy(&into.at(x, y + row), part.row(row), std::size_t(part.width) * 4);
}

}  // namespace stallora::platform
