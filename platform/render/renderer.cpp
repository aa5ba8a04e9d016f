#include "platform/render/renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/display/text.h"
#include "platform/render/fonts.h"

namespace stallora::platform {

namespace {
constexpr Color kMissingPicture{255, 0, 255, 255};
constexpr long long kTextKeepFrames = 120;

Uint8 channel(double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, Viewport viewport) : renderer_(renderer), textures_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    setViewport(viewport);
}

Renderer::~Renderer() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
}

void Renderer::setViewport(const Viewport& v) {
    viewport_ = v;
    stageToPixel_ = Affine::translation(v.toPixelX(0), v.toPixelY(0)) * Affine::scaling(v.scale, v.scale);
}

void Renderer::drawFrame(const Group& stage, Color bg) {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    // The stage's own transform is the frame of reference, so only its opacity and visibility count.
    if (stage.isVisible)
        for (const auto& child : stage.children()) drawNode(*child, Affine{}, stage.alpha);
    SDL_RenderSetClipRect(renderer_, nullptr);
    sweepTextTextures();
}

void Renderer::drawNode(const Node& node, const Affine& parentToStage, double alpha) {
    double a = alpha * node.alpha;
    if (!node.isVisible || a <= 0) return;
    Affine world = parentToStage * node.localTransform();
    SDL_Rect previous{};
    bool hadClip = false, clipped = false;
    if (node.mask) {
        const Mask& m = *node.mask;
        Bounds box;
        double hw = m.width * m.xScale / 2, hh = m.height * m.yScale / 2;
        for (Point p : {Point{m.x - hw, m.y - hh}, Point{m.x + hw, m.y - hh}, Point{m.x - hw, m.y + hh},
                        Point{m.x + hw, m.y + hh}})
            box.add(world.apply(p));
        clipped = true;
        if (!pushClip(box, previous, hadClip)) {
            SDL_RenderSetClipRect(renderer_, hadClip ? &previous : nullptr);
            return;  // nothing of it can show
        }
    }
    node.draw(*this, world, a);
    if (auto* group = dynamic_cast<const Group*>(&node))
        for (const auto& child : group->children()) drawNode(*child, world, a);
    if (clipped) SDL_RenderSetClipRect(renderer_, hadClip ? &previous : nullptr);
}

bool Renderer::pushClip(const Bounds& stageBox, SDL_Rect& previous, bool& hadClip) {
    hadClip = SDL_RenderIsClipEnabled(renderer_);
    if (hadClip) SDL_RenderGetClipRect(renderer_, &previous);
    Point p0 = stageToPixel_.apply({stageBox.xMin, stageBox.yMin});
    Point p1 = stageToPixel_.apply({stageBox.xMax, stageBox.yMax});
    SDL_Rect want{static_cast<int>(std::floor(p0.x)), static_cast<int>(std::floor(p0.y)), 0, 0};
    want.w = static_cast<int>(std::ceil(p1.x)) - want.x;
    want.h = static_cast<int>(std::ceil(p1.y)) - want.y;
    SDL_Rect clip = want;
    if (hadClip && !SDL_IntersectRect(&previous, &want, &clip)) return false;
    if (clip.w <= 0 || clip.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &clip);
    return true;
}

void Renderer::quad(SDL_Texture* texture, const Bounds& uv, const Bounds& dest, const Affine& world, Color color,
                    double alpha) {
    Affine toPixel = stageToPixel_ * world;
    Uint8 a = channel(color.a * alpha);
    if (a == 0) return;
    if (toPixel.axisAligned()) {
        // The common case: plain copies are exact and fast on every renderer.
        Point p0 = toPixel.apply({dest.xMin, dest.yMin});
        Point p1 = toPixel.apply({dest.xMax, dest.yMax});
        SDL_FRect to{float(p0.x), float(p0.y), float(p1.x - p0.x), float(p1.y - p0.y)};
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
            SDL_RenderFillRectF(renderer_, &to);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_Rect from{int(std::lround(uv.xMin * tw)), int(std::lround(uv.yMin * th)),
                      int(std::lround(uv.width() * tw)), int(std::lround(uv.height() * th))};
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_RenderCopyF(renderer_, texture, &from, &to);
        return;
    }
    SDL_Color c{color.r, color.g, color.b, a};
    Point corners[4] = {{dest.xMin, dest.yMin}, {dest.xMax, dest.yMin}, {dest.xMax, dest.yMax}, {dest.xMin, dest.yMax}};
    float us[4] = {float(uv.xMin), float(uv.xMax), float(uv.xMax), float(uv.xMin)};
    float vs[4] = {float(uv.yMin), float(uv.yMin), float(uv.yMax), float(uv.yMax)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Point p = toPixel.apply(corners[i]);
        v[i] = SDL_Vertex{SDL_FPoint{float(p.x), float(p.y)}, c, SDL_FPoint{us[i], vs[i]}};
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void Renderer::picture(const std::string& file, const Bounds& source, const Bounds& dest, const Affine& world,
                       double alpha) {
    const TextureCache::Entry* entry = textures_.picture(file, viewport_.scale);
    if (!entry) {
        fill(dest, world, kMissingPicture, alpha);
        return;
    }
    Bounds uv;
    if (source.empty) {
        uv.add(Point{0, 0});
        uv.add(Point{1, 1});
    } else {
        double w = entry->pixelWidth / entry->scale, h = entry->pixelHeight / entry->scale;
        uv.add(Point{source.xMin / w, source.yMin / h});
        uv.add(Point{source.xMax / w, source.yMax / h});
    }
    quad(entry->texture, uv, dest, world, Color{255, 255, 255, 255}, alpha);
}

void Renderer::fill(const Bounds& dest, const Affine& world, Color color, double alpha) {
    quad(nullptr, Bounds{}, dest, world, color, alpha);
}

void Renderer::stroke(const Bounds& d, const Affine& world, Color color, double w, double alpha) {
    w = std::min({w, d.width() / 2, d.height() / 2});
    auto band = [&](double x0, double y0, double x1, double y1) {
        Bounds b;
        b.add(Point{x0, y0});
        b.add(Point{x1, y1});
        fill(b, world, color, alpha);
    };
    band(d.xMin, d.yMin, d.xMax, d.yMin + w);
    band(d.xMin, d.yMax - w, d.xMax, d.yMax);
    band(d.xMin, d.yMin + w, d.xMin + w, d.yMax - w);
    band(d.xMax - w, d.yMin + w, d.xMax, d.yMax - w);
}

const Renderer::TextTexture* Renderer::textTexture(const TextStyle& style, const std::string& text) {
    int px = std::max(1, int(std::lround(style.size * viewport_.scale)));
    int wrap = style.wrapWidth > 0 ? int(std::lround(style.wrapWidth * viewport_.scale)) : 0;
    std::string key = style.font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrap) + '\x1f' +
                      std::to_string(int(style.align)) + '\x1f' + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    TTF_Font* font = openFont(style.font, px);
    if (!font) return nullptr;
    // White glyphs, tinted when drawn: one texture serves every colour.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (wrap > 0) {
        TTF_SetFontWrappedAlign(font, style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_LEFT);
        s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrap));
    } else {
        s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!s) return nullptr;
    TextTexture t{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h, frame_};
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(key, t).first->second;
}

void Renderer::sweepTextTextures() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastFrame > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::text(const TextStyle& style, const std::string& text, const Bounds& dest, const Affine& world,
                    double alpha) {
    const TextTexture* t = textTexture(style, text);
    if (!t) return;
    // The glyphs keep their own size; the box places them by the alignment.
    double w = t->w / viewport_.scale, h = t->h / viewport_.scale;
    double x0 = (dest.xMin + dest.xMax - w) / 2;
    if (style.wrapWidth > 0 && style.align == TextAlign::Left) x0 = dest.xMin;
    if (style.wrapWidth > 0 && style.align == TextAlign::Right) x0 = dest.xMax - w;
    Bounds box;
    box.add(Point{x0, dest.yMin});
    box.add(Point{x0 + w, dest.yMin + h});
    Bounds uv;
    uv.add(Point{0, 0});
    uv.add(Point{1, 1});
    auto at = [&](double dx, double dy) {
        Bounds b = box;
        b.xMin += dx, b.xMax += dx, b.yMin += dy, b.yMax += dy;
        return b;
    };
    if (style.embossed) {
        quad(t->texture, uv, at(0, 1), world, Color{255, 255, 255, 255}, alpha * 0.6);
        quad(t->texture, uv, at(0, -1), world, Color{0, 0, 0, 255}, alpha * 0.4);
    }
    quad(t->texture, uv, box, world, style.color, alpha);
}

std::size_t Renderer::textureMemory() const {
    std::size_t bytes = textures_.memoryBytes();
    for (const auto& [key, t] : texts_) bytes += std::size_t(t.w) * std::size_t(t.h) * 4;
    return bytes;
}

SDL_Surface* Renderer::readPixels() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace stallora::platform
