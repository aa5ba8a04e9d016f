#include "platform/render/picture_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stallora::platform {

namespace {

using Taps = PartScaler::Taps;
using Premultiplied = PartScaler::Premultiplied;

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

Premultiplied premultiply(std::uint32_t p) {
    float a = float(p >> 24);
    float k = a / 255.0f;
    return {a, float((p >> 16) & 0xff) * k, float((p >> 8) & 0xff) * k, float(p & 0xff) * k};
}

// std::lround of a value that is never negative, without the library call: a float plus a half is
// exact in a double, so truncating it rounds halves away from zero as lround does.
int roundUp(float v) { return int(double(v) + 0.5); }

std::uint32_t straight(const Premultiplied& p) {
    float a = std::clamp(p.a, 0.0f, 255.0f);
    int alpha = roundUp(a);
    if (alpha == 0) return 0;
    // Sums of colours weighed by positive weights are never negative; a NaN would stay 0.
    auto channel = [&](float v) { return std::uint32_t(std::clamp(roundUp(std::max(0.0f, v * 255.0f / a)), 0, 255)); };
    return (std::uint32_t(alpha) << 24) | (channel(p.r) << 16) | (channel(p.g) << 8) | channel(p.b);
}

}  // namespace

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

PartScaler::PartScaler(int fromWidth, int fromHeight, int w, int h)
    : fromWidth_(std::max(0, fromWidth)), fromHeight_(std::max(0, fromHeight)), out_(std::max(0, w), std::max(0, h)) {
    w = out_.width;
    h = out_.height;
    if (w == 0 || h == 0 || fromWidth_ == 0 || fromHeight_ == 0) {
        fed_ = fromHeight_;  // nothing to make: the picture stays transparent
        return;
    }
    copy_ = fromWidth_ == w && fromHeight_ == h;
    if (copy_) return;
    across_ = tapsFor(fromWidth_, w);
    down_ = tapsFor(fromHeight_, h);
    std::size_t tallest = 1;
    for (const Taps& t : down_) tallest = std::max(tallest, t.weights.size());
    ring_.resize(tallest);
    for (ScaledRow& r : ring_) r.pixels.resize(std::size_t(w));
    line_.resize(std::size_t(fromWidth_));
}

void PartScaler::feed(const std::uint32_t* src) {
    if (done()) return;
    int y = fed_++;
    if (copy_) {
        std::memcpy(&out_.at(0, y), src, std::size_t(fromWidth_) * 4);
        return;
    }
    ScaledRow& row = ring_[std::size_t(y) % ring_.size()];
    std::fill(row.pixels.begin() + row.from, row.pixels.begin() + row.to, Premultiplied{});
    row.from = row.to = 0;
    // Only what shows is worked on: the row's visible pixels, and the new pixels they reach.
    int first = 0, last = fromWidth_ - 1;
    while (first <= last && !(src[first] >> 24)) ++first;
    while (last >= first && !(src[last] >> 24)) --last;
    if (first <= last) {
        for (int x = first; x <= last; ++x) line_[std::size_t(x)] = premultiply(src[x]);
        auto [x0, x1] = reaching(across_, first, last);
        for (int x = x0; x < x1; ++x) {
            const Taps& t = across_[std::size_t(x)];
            const Premultiplied* p = &line_[std::size_t(t.first)];
            Premultiplied sum;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                float wk = t.weights[k];
                sum.a += p[k].a * wk, sum.r += p[k].r * wk, sum.g += p[k].g * wk, sum.b += p[k].b * wk;
            }
            row.pixels[std::size_t(x)] = sum;
        }
        row.from = x0;
        row.to = x1;
        std::fill(line_.begin() + first, line_.begin() + last + 1, Premultiplied{});
    }
    emitRowsUpTo(y);
}

void PartScaler::emitRowsUpTo(int sourceRow) {
    // An output row is made once the last of its rows has come; the rows before its first are
    // no longer needed, which is why a ring as tall as the most rows one output row takes holds
    // all that is needed.
    std::size_t n = ring_.size();
    while (emitted_ < out_.height) {
        const Taps& t = down_[std::size_t(emitted_)];
        if (t.first + int(t.weights.size()) - 1 > sourceRow) return;
        int x0 = out_.width, x1 = 0;
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
            const ScaledRow& r = ring_[std::size_t(t.first + int(k)) % n];
            if (r.from < r.to) x0 = std::min(x0, r.from), x1 = std::max(x1, r.to);
        }
        std::uint32_t* dst = &out_.at(0, emitted_);
        for (int x = x0; x < x1; ++x) {
            Premultiplied sum;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const Premultiplied& p = ring_[std::size_t(t.first + int(k)) % n].pixels[std::size_t(x)];
                float wk = t.weights[k];
                sum.a += p.a * wk, sum.r += p.r * wk, sum.g += p.g * wk, sum.b += p.b * wk;
            }
            dst[x] = straight(sum);
        }
        ++emitted_;
    }
}

Pixels scaledPart(PixelView source, PixelBox from, int w, int h) {
    if (w <= 0 || h <= 0 || from.empty()) return Pixels(std::max(0, w), std::max(0, h));
    PartScaler scaler(from.w, from.h, w, h);
    for (int y = 0; y < from.h; ++y) scaler.feed(source.row(from.y + y) + from.x);
    return scaler.take();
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
