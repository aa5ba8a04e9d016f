// The renderer's fingerprint of a frame: the tree walked as for drawing, each primitive adding
// what it would draw to a hash (FNV-1a, 64 bits) instead of drawing it.
#include "platform/render/renderer.h"

namespace stallora::platform {

std::uint64_t Renderer::fingerprint(const Group& stage, Color background, const Group* overlay) {
    fingerprint_ = 1469598103934665603ull;
    mix(background.r, background.g, background.b, viewport_.pixelWidth, viewport_.pixelHeight, viewport_.scale);
    // What a cover hides does not count; what shows around it does.
    Cover cover = skipHidden_ ? findCover(stage) : Cover{};
    fingerprinting_ = true;
    if (cover.node) {
        mix('c', cover.rect.x, cover.rect.y, cover.rect.w, cover.rect.h);
        drawTreesAround(cover, stage, overlay, [&](const SDL_Rect& band) { mix('b', band.x, band.y, band.w, band.h); });
    } else {
        drawTrees(stage, overlay);
    }
    fingerprinting_ = false;
    return fingerprint_;
}

void Renderer::mixBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) fingerprint_ = (fingerprint_ ^ bytes[i]) * 1099511628211ull;
}

void Renderer::mixText(const std::string& text) {
    mix(text.size());
    mixBytes(text.data(), text.size());
}

void Renderer::mixBounds(const Bounds& b) { mix(b.xMin, b.yMin, b.xMax, b.yMax, b.empty); }

void Renderer::mixAffine(const Affine& a) { mix(a.a, a.b, a.c, a.d, a.tx, a.ty); }

}  // namespace stallora::platform
