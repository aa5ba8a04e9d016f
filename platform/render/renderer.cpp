/*
 * Draws a display tree through an SDL renderer, with pictures from the texture cache and text from
 * textures kept here. Each frame may begin with a probing walk that draws nothing and looks for a
 * large opaque object; what lies behind that object is then drawn only in the bands around it.
 * Nodes call back into the picture, fill, stroke and text methods, which end in drawSlot() or
 * quad(). Those methods behave by shared state (probing, fingerprinting, the current walk and
 * band), so a walk must put its state back when it ends. Sizes follow the viewport, which has to
 * be set before pictures are asked for.
 */
#include "platform/render/renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display/shapes.h"
#include "platform/display/sprite.h"
#include "platform/display/text.h"
#include "platform/log.h"
#include "platform/render/fonts.h"
#include "platform/render/picture_uses.h"

namespace stallora::platform {

namespace {
// Filled in where the cache has nothing to draw for a picture, so that the gap is plain to see.
constexpr Color kMissingPicture{255, 0, 255, 255};
// A text texture last drawn in frame 10 survives the sweep of frame 130 and goes in that of frame
// 131.
constexpr long long kTextKeepFrames = 120;

// The screen box of a quad's four corners.
SDL_FRect boundsOf(const SDL_Vertex (&corners)[4]) {
    // For a turned quad this is the upright box around it, so the pixel count taken from it is
    // larger than the area painted.
    Bounds box;
    for (const auto& corner : corners) box.add(Point{corner.position.x, corner.position.y});
    return {float(box.xMin), float(box.yMin), float(box.width()), float(box.height())};
}

// Rounds before clamping, so an opacity below half a step comes out as 0 and callers can skip the
// draw.
Uint8 channel(double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

int texturePageLimit(SDL_Renderer* renderer) {
    int limit = kMaxPageSide;
    SDL_RendererInfo info{};
    // 0: the renderer sets no limit (SDL's software renderer).
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) limit = std::min(limit, info.max_texture_width);
        if (info.max_texture_height > 0) limit = std::min(limit, info.max_texture_height);
    }
    // The variable can only lower the limit: with a limit of 4096, "2048" gives 2048 and "8192" is
    // passed over silently, while "2k" or "32" is reported and ignored.
    if (const char* forced = SDL_getenv("STALLORA_MAX_TEXTURE_SIZE"); forced && *forced) {
        char* end = nullptr;
        long side = std::strtol(forced, &end, 10);
        if (*end == '\0' && side >= 64 && side < limit) limit = int(side);
        else if (*end != '\0' || side < 64)
            consoleLineOnce("max-texture", std::string("render: STALLORA_MAX_TEXTURE_SIZE \"") + forced +
                                               "\" is not a size of at least 64 pixels; ignored");
    }
    return limit;
}

Renderer::Renderer(SDL_Renderer* renderer, Viewport viewport, int pictureWorkers)
    : renderer_(renderer), textures_(renderer, pictureWorkers) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Set before any picture is asked for, since the limit holds only for pages made after it.
    textures_.setMaxPageSide(texturePageLimit(renderer_));
    setViewport(viewport);
}

// The SDL renderer is not owned here and must still exist at this point, because its textures are
// destroyed through it.
Renderer::~Renderer() { dropTextTextures(); }

void Renderer::setViewport(const Viewport& v) {
    viewport_ = v;
    // The right-hand factor applies first: a stage point is scaled, then moved. With scale 2 and
    // the stage's origin at pixel 100, x = 30 lands on pixel 160.
    stageToPixel_ = Affine::translation(v.toPixelX(0), v.toPixelY(0)) * Affine::scaling(v.scale, v.scale);
}

void Renderer::preparePictures(const std::vector<PictureNeed>& needs, const std::string& scene) {
    textures_.prepare(neededPictures(needs, viewport_.scale), scene);
}

void Renderer::enterScene(const std::string& scene, const Group& stage, const std::vector<PictureNeed>& needs) {
    std::vector<PictureRequest> uses = neededPictures(needs, viewport_.scale);
    std::vector<PictureRequest> unseen;
    // Pictures that show now join the scene's named needs in one list; those of hidden objects go
    // to the cache apart, so it can tell the two kinds from each other.
    for (auto& use : pictureUses(stage, stageToPixel_, &unseen)) uses.push_back(std::move(use));
    textures_.enter(scene, std::move(uses), std::move(unseen));
}

// Without a cover the target is cleared and both trees are drawn once. With one, the background
// and what lies behind the cover are painted only in the bands around it, then the cover and all
// that follows it over the whole screen.
void Renderer::drawFrame(const Group& stage, Color bg, const Group* overlay) {
    ++frame_;
    counts_ = {};
    hidTexts_ = false;
    // A clip left over from earlier would narrow every mask, because pushClip() intersects with
    // the clip it finds.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    Cover cover = skipHidden_ ? findCover(stage) : Cover{};
    if (cover.node) {
        drawTreesAround(cover, stage, overlay, [&](const SDL_Rect& band) {
            // SDL_RenderClear ignores the clip rectangle, so the band's background is a filled
            // rectangle instead, unblended to replace what the last frame left there.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(renderer_, &band);
            note(DrawCall::Fill, nullptr, {}, SDL_FRect{float(band.x), float(band.y), float(band.w), float(band.h)},
                 SDL_Color{bg.r, bg.g, bg.b, 255});
        });
    } else {
        SDL_RenderClear(renderer_);
        drawTrees(stage, overlay);
    }
    // A hidden text is drawn again once the cover goes: its texture stays until then.
    if (!hidTexts_) sweepTextTextures();
    lastFrame_ = counts_;
}

// Walks the stage once per band, stopping at the cover, and then once more from the cover on. The
// overlay belongs to the last walk alone, as it lies in front of everything on the stage. A cover
// that fills the screen leaves no bands, so the objects behind it are not drawn at all.
void Renderer::drawTreesAround(const Cover& cover, const Group& stage, const Group* overlay,
                               const std::function<void(const SDL_Rect&)>& band) {
    SDL_Rect bands[4];
    int n = bandsAround(cover.rect, bands);
    coverNode_ = cover.node;
    for (int i = 0; i < n; ++i) {
        if (!fingerprinting_) SDL_RenderSetClipRect(renderer_, &bands[i]);
        band_ = &bands[i];
        band(bands[i]);
        // `passedCover_` is cleared for each walk; left set from the band before, it would end
        // this walk at its first node.
        walk_ = Walk::UntilCover;
        passedCover_ = false;
        drawTrees(stage, nullptr);
    }
    band_ = nullptr;
    if (!fingerprinting_) SDL_RenderSetClipRect(renderer_, nullptr);
    walk_ = Walk::FromCover;
    passedCover_ = false;
    drawTrees(stage, overlay);
    // Back to the plain walk, or the next frame's probing walk would still stop or skip at this
    // frame's cover.
    walk_ = Walk::All;
    coverNode_ = nullptr;
}

// Uses the same drawNode() walk as drawing, so the order and opacity of objects agree with what is
// drawn later. Each accepted offer replaces the one before. The overlay is not searched.
Renderer::Cover Renderer::findCover(const Group& stage) {
    found_ = {};
    probing_ = true;
    maskDepth_ = 0;
    for (const auto& child : stage.children())
        if (stage.isVisible) drawNode(*child, Affine{}, stage.alpha);
    probing_ = false;
    drawing_ = nullptr;
    return found_;
}

// A cheap test before a node is asked to draw itself for the probe: an upright image or rectangle
// of at least half the screen. At 1280 × 720 (921600 pixels) a 1000 × 500 box passes, since twice
// its area is 1000000, and a 900 × 500 one fails with 900000.
bool Renderer::mayCover(const Node& node, const Affine& world) const {
    if (!dynamic_cast<const Image*>(&node) && !dynamic_cast<const Rect*>(&node)) return false;
    Affine toPixel = stageToPixel_ * world;
    if (!toPixel.axisAligned()) return false;
    Bounds box = node.localContent();
    Point p0 = toPixel.apply({box.xMin, box.yMin}), p1 = toPixel.apply({box.xMax, box.yMax});
    double area = std::abs((p1.x - p0.x) * (p1.y - p0.y));
    return 2 * area >= double(viewport_.pixelWidth) * double(viewport_.pixelHeight);
}

void Renderer::offerCover(SDL_Rect written) {
    // What a mask cuts away is not written, so nothing inside a masked node can serve as a cover.
    if (maskDepth_ > 0 || !drawing_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect screen{0, 0, w, h};
    // Cut to the screen before it is measured: a large picture that is mostly off the screen hides
    // little.
    if (!SDL_IntersectRect(&written, &screen, &written)) return;
    // Later objects are drawn over earlier ones: the front-most large one hides the most.
    if (2LL * written.w * written.h >= 1LL * w * h) found_ = {drawing_, written};
}

void Renderer::offerCover(const SDL_FRect& to) {
    // Allows for the noise of float arithmetic, so that 99.9999 counts as the whole number 100.
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    if (whole(to.x) && whole(to.y) && whole(to.w) && whole(to.h)) {
        offerCover(SDL_Rect{int(std::lround(to.x)), int(std::lround(to.y)), int(std::lround(to.w)), int(std::lround(to.h))});
        return;
    }
    // Renderers round a fractional rectangle their own ways: only the pixels a whole pixel inside
    // its edges count as surely written.
    int x0 = int(std::ceil(to.x)) + 1, y0 = int(std::ceil(to.y)) + 1;
    // These ends are exclusive. A rectangle at x = 10.5, 100 wide, ends at 110.5: x0 is 12 and x1
    // is 108, so pixels 12 to 107 count.
    int x1 = int(std::floor(to.x + to.w)) - 2, y1 = int(std::floor(to.y + to.h)) - 2;
    if (x1 > x0 && y1 > y0) offerCover(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
}

// The bands do not overlap, so no translucent object is blended twice on the same pixel. On a 1280
// × 720 screen a cover of 1000 × 600 at (100, 50) leaves 1280 × 50 above, 1280 × 70 below, 100 ×
// 600 on the left and 180 × 600 on the right.
int Renderer::bandsAround(const SDL_Rect& c, SDL_Rect (&bands)[4]) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int n = 0;
    auto add = [&](int x, int y, int bw, int bh) {
        // Sides where the cover reaches the edge of the screen give no band.
        if (bw > 0 && bh > 0) bands[n++] = SDL_Rect{x, y, bw, bh};
    };
    add(0, 0, w, c.y);                                  // above
    add(0, c.y + c.h, w, h - (c.y + c.h));              // below
    add(0, c.y, c.x, c.h);                              // left
    add(c.x + c.w, c.y, w - (c.x + c.w), c.h);          // right
    return n;
}

void Renderer::drawTrees(const Group& stage, const Group* overlay) {
    // The stage's own transform is the frame of reference, so only its opacity and visibility count.
    for (const Group* root : {&stage, overlay}) {
        if (!root || !root->isVisible) continue;
        for (const auto& child : root->children()) drawNode(*child, Affine{}, root->alpha);
    }
    if (!fingerprinting_) SDL_RenderSetClipRect(renderer_, nullptr);
}

// Serves the probing walk, the band walks and the final walk alike. Opacity multiplies down the
// tree (0.5 inside 0.5 draws at 0.25), and an invisible node or one with no opacity left ends its
// whole branch. A node is drawn before its children, so they lie over it.
void Renderer::drawNode(const Node& node, const Affine& parentToStage, double alpha) {
    if (walk_ == Walk::UntilCover && passedCover_) return;
    double a = alpha * node.alpha;
    if (!node.isVisible || a <= 0) return;
    if (&node == coverNode_) {
        passedCover_ = true;
        if (walk_ == Walk::UntilCover) return;  // the band is drawn up to the cover
    }
    Affine world = parentToStage * node.localTransform();
    // Read after the cover test above, so the cover itself already counts as shown. Nodes before
    // it are not drawn, but their children are still walked, since the cover may be among them.
    bool hidden = walk_ == Walk::FromCover && !passedCover_;
    if (probing_) {
        // Nothing is drawn: the primitives of large pictures and fills offer what they would cover.
        if (node.mask) ++maskDepth_;
        drawing_ = &node;
        // Anything less than full opacity lets what is behind it show, so it is not even asked.
        if (maskDepth_ == 0 && a >= 1 && mayCover(node, world)) node.draw(*this, world, a);
        if (auto* group = dynamic_cast<const Group*>(&node))
            for (const auto& child : group->children()) drawNode(*child, world, a);
        if (node.mask) --maskDepth_;
        return;
    }
    SDL_Rect previous{};
    bool hadClip = false, clipped = false;
    // A node passed over as hidden may leave out its clip although later children of it are drawn,
    // because findCover() takes no cover from inside a mask: a masked node that is hidden holds
    // only hidden ones.
    if (node.mask && !hidden) {
        const Mask& m = *node.mask;
        Bounds box;
        // The mask is centred on its position in the node's own units: a width of 100 with xScale
        // 2 reaches 100 to either side. Its corners go through the node's transform, and the clip
        // is the upright box around them.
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
    // A text passed over here does not have its texture marked as used in this frame; the flag
    // makes drawFrame() leave out the sweep, which might otherwise destroy it.
    if (!hidden) node.draw(*this, world, a);
    else if (dynamic_cast<const Text*>(&node)) hidTexts_ = true;
    if (auto* group = dynamic_cast<const Group*>(&node))
        for (const auto& child : group->children()) drawNode(*child, world, a);
    // Put back only after the children, which the mask cuts as well, and before the node's
    // siblings, which it does not.
    if (clipped) SDL_RenderSetClipRect(renderer_, hadClip ? &previous : nullptr);
}

// Narrows the clip to the box and hands back the earlier one for the caller to restore. Returns
// false, with the clip unchanged, when nothing of the box lies inside it. `previous` is filled
// only when `hadClip` comes back true.
bool Renderer::pushClip(const Bounds& stageBox, SDL_Rect& previous, bool& hadClip) {
    hadClip = SDL_RenderIsClipEnabled(renderer_);
    if (hadClip) SDL_RenderGetClipRect(renderer_, &previous);
    Point p0 = stageToPixel_.apply({stageBox.xMin, stageBox.yMin});
    Point p1 = stageToPixel_.apply({stageBox.xMax, stageBox.yMax});
    // Rounded outwards, so that pixels partly inside the mask are kept: 10.4 to 20.2 becomes 10 to
    // 21, a width of 11.
    SDL_Rect want{static_cast<int>(std::floor(p0.x)), static_cast<int>(std::floor(p0.y)), 0, 0};
    want.w = static_cast<int>(std::ceil(p1.x)) - want.x;
    want.h = static_cast<int>(std::ceil(p1.y)) - want.y;
    SDL_Rect clip = want;
    if (hadClip && !SDL_IntersectRect(&previous, &want, &clip)) return false;
    if (clip.w <= 0 || clip.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &clip);
    return true;
}

// Draws a plain or textured rectangle for fill() and text(). Upright ones go through SDL's
// rectangle calls, turned ones as two triangles. While probing, only an upright fill at full
// opacity is offered as a cover and nothing is painted.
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
        if (probing_) {
            if (!texture && a == 255) offerCover(to);
            return;
        }
        if (!texture) {
            SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
            SDL_RenderFillRectF(renderer_, &to);
            note(DrawCall::Fill, nullptr, {}, to, SDL_Color{color.r, color.g, color.b, a});
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // `uv` runs from 0 to 1 over the texture, while the copy wants whole texture pixels.
        SDL_Rect from{int(std::lround(uv.xMin * tw)), int(std::lround(uv.yMin * th)),
                      int(std::lround(uv.width() * tw)), int(std::lround(uv.height() * th))};
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_RenderCopyF(renderer_, texture, &from, &to);
        note(DrawCall::Text, texture, from, to, SDL_Color{color.r, color.g, color.b, a});
        return;
    }
    if (probing_) return;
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
        // The colour and opacity travel in the vertices here. A tint left on the texture by an
        // earlier copy would multiply with them, so it is reset.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    note(texture ? DrawCall::Text : DrawCall::Fill, texture, {}, boundsOf(v), c);
    // The two triangles share the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void Renderer::picture(const std::string& file, const Bounds& source, const Bounds& dest, const Affine& world,
                       double alpha) {
    if (fingerprinting_) {
        // The count of adoptions is mixed in because the file name alone does not tell whether an
        // adopted variant is drawn.
        mix('p', alpha, textures_.adoptions());
        mixText(file), mixBounds(source), mixBounds(dest), mixAffine(world);
        return;
    }
    // An adopted picture is drawn from its own variant and by its own grid, without asking the
    // cache for one made at this size.
    if (const TextureCache::Variant* v = textures_.adopted(file)) {
        Affine toPixel = stageToPixel_ * world;
        drawSlot(*v, 1, source, dest, toPixel, wantedPicture(file, v->request.grid, {1}, source, dest, toPixel), alpha);
        return;
    }
    drawPicture(file, wholePicture(file), {1}, 1, source, dest, world, alpha);
}

void Renderer::sheetFrame(const ImageSheet& sheet, int frame, const std::vector<int>& framesShown, const Bounds& dest,
                          const Affine& world, double alpha) {
    if (fingerprinting_) {
        mix('s', frame, alpha, sheet.frameWidth, sheet.frameHeight, sheet.numFrames);
        mixText(sheet.file), mixBounds(dest), mixAffine(world);
        return;
    }
    drawPicture(sheet.file, gridOf(sheet), framesShown, frame, Bounds{}, dest, world, alpha);
}

// Turns a draw call into a request for the cache and draws the variant it gives back, which may
// have been made at another size than the one wanted; drawSlot() evens out the difference.
void Renderer::drawPicture(const std::string& file, const FrameGrid& grid, std::vector<int> frames, int frame,
                           const Bounds& source, const Bounds& dest, const Affine& world, double alpha) {
    if (dest.width() <= 0 || dest.height() <= 0 || alpha <= 0) return;
    Affine toPixel = stageToPixel_ * world;
    PictureRequest want = wantedPicture(file, grid, std::move(frames), source, dest, toPixel);
    if (want.frameWidth <= 0 && want.frameHeight <= 0 && grid.frameWidth > 0) return;  // too small to see
    want.frameWidth = std::max(1, want.frameWidth);
    want.frameHeight = std::max(1, want.frameHeight);
    // The frame's size at the screen's scale alone, without the object's own scaling.
    int naturalWidth = int(std::lround(grid.frameWidth * viewport_.scale));
    int naturalHeight = int(std::lround(grid.frameHeight * viewport_.scale));
    const TextureCache::Variant* v = textures_.forDraw(want, frame, naturalWidth, naturalHeight);
    if (!v) {
        fill(dest, world, kMissingPicture, alpha);
        return;
    }
    drawSlot(*v, frame, source, dest, toPixel, want, alpha);
}

// Works in the pixels of the variant as made: the part asked for is cut to the frame's visible
// box, found on its page, and mapped back into `dest`. Three ways of drawing follow: a pixel-exact
// copy when the sizes agree, a scaled copy when upright, and triangles otherwise.
void Renderer::drawSlot(const TextureCache::Variant& v, int frame, const Bounds& source, const Bounds& dest,
                        const Affine& toPixel, const PictureRequest& want, double alpha) {
    const FrameSlot* slot = v.slot(frame);
    Uint8 a = channel(255 * alpha);
    if (!slot || slot->box.empty() || a == 0) return;
    const FrameGrid& grid = v.request.grid;
    // The part drawn, in the frame's pixels as the cache made it, cut to what shows of it.
    double kx = v.request.frameWidth / grid.frameWidth, ky = v.request.frameHeight / grid.frameHeight;
    double sx0 = source.empty ? 0 : source.xMin * kx, sx1 = source.empty ? v.request.frameWidth : source.xMax * kx;
    double sy0 = source.empty ? 0 : source.yMin * ky, sy1 = source.empty ? v.request.frameHeight : source.yMax * ky;
    const PixelBox& box = slot->box;
    // The trimmed margins are not on the page, so the target shrinks with the source. For a
    // 200-pixel frame whose visible box spans 50 to 150, drawn whole into a `dest` from 0 to 400,
    // destX() gives 100 and 300.
    double vx0 = std::max(sx0, double(box.x)), vx1 = std::min(sx1, double(box.x + box.w));
    double vy0 = std::max(sy0, double(box.y)), vy1 = std::min(sy1, double(box.y + box.h));
    if (vx1 <= vx0 || vy1 <= vy0 || sx1 <= sx0 || sy1 <= sy0) return;
    auto destX = [&](double px) { return dest.xMin + (px - sx0) / (sx1 - sx0) * dest.width(); };
    auto destY = [&](double py) { return dest.yMin + (py - sy0) / (sy1 - sy0) * dest.height(); };
    SDL_Texture* texture = v.pages[std::size_t(slot->page)];
    SDL_Rect from{slot->atlas.x + int(std::lround(vx0 - box.x)), slot->atlas.y + int(std::lround(vy0 - box.y)),
                  int(std::lround(vx1 - vx0)), int(std::lround(vy1 - vy0))};
    if (from.w <= 0 || from.h <= 0) return;
    // Blending can be left out only if the pixels and the draw are both fully opaque; the same
    // test decides whether the picture can be a cover.
    bool opaque = slot->opaque && a == 255;
    if (!probing_) {
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, a);
    }
    if (toPixel.axisAligned()) {
        Point origin = toPixel.apply({dest.xMin, dest.yMin});
        // One pixel of difference is put down to rounding: a frame made 100 wide and wanted 101
        // wide is copied unscaled, which keeps it sharp.
        if (std::abs(want.frameWidth - v.request.frameWidth) <= 1 &&
            std::abs(want.frameHeight - v.request.frameHeight) <= 1) {
            // Made at this size: whole pixels of the picture land on whole pixels of the screen.
            SDL_Rect to{int(std::lround(origin.x)) + int(std::lround(vx0 - sx0)),
                        int(std::lround(origin.y)) + int(std::lround(vy0 - sy0)), from.w, from.h};
            if (probing_) {
                if (opaque) offerCover(to);
                return;
            }
            SDL_RenderCopy(renderer_, texture, &from, &to);
            note(DrawCall::Copy, texture, from, SDL_FRect{float(to.x), float(to.y), float(to.w), float(to.h)},
                 SDL_Color{255, 255, 255, a});
            return;
        }
        Point p0 = toPixel.apply({destX(vx0), destY(vy0)}), p1 = toPixel.apply({destX(vx1), destY(vy1)});
        SDL_FRect to{float(p0.x), float(p0.y), float(p1.x - p0.x), float(p1.y - p0.y)};
        if (probing_) {
            if (opaque) offerCover(to);
            return;
        }
        SDL_RenderCopyF(renderer_, texture, &from, &to);
        note(DrawCall::ScaledCopy, texture, from, to, SDL_Color{255, 255, 255, a});
        return;
    }
    if (probing_) return;  // a turned picture hides nothing for sure
    // Turned or mirrored: two textured triangles.
    const PixelBox& page = v.pageSizes[std::size_t(slot->page)];
    // Triangles take texture positions as shares of the page: pixel 512 of a page 2048 wide is
    // 0.25.
    float u0 = float(from.x) / float(page.w), u1 = float(from.x + from.w) / float(page.w);
    float w0 = float(from.y) / float(page.h), w1 = float(from.y + from.h) / float(page.h);
    Point corners[4] = {{destX(vx0), destY(vy0)}, {destX(vx1), destY(vy0)}, {destX(vx1), destY(vy1)}, {destX(vx0), destY(vy1)}};
    float us[4] = {u0, u1, u1, u0};
    float vs[4] = {w0, w0, w1, w1};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Point p = toPixel.apply(corners[i]);
        vertices[i] = SDL_Vertex{SDL_FPoint{float(p.x), float(p.y)}, SDL_Color{255, 255, 255, a}, SDL_FPoint{us[i], vs[i]}};
    }
    // The vertices already carry the opacity. With the value set above left in place it would
    // count twice, and half opacity would come out as a quarter.
    SDL_SetTextureAlphaMod(texture, 255);
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
    note(DrawCall::ScaledCopy, texture, from, boundsOf(vertices), SDL_Color{255, 255, 255, a});
}

void Renderer::fill(const Bounds& dest, const Affine& world, Color color, double alpha) {
    if (fingerprinting_) {
        mix('f', color.r, color.g, color.b, color.a, alpha);
        mixBounds(dest), mixAffine(world);
        return;
    }
    quad(nullptr, Bounds{}, dest, world, color, alpha);
}

// Four filled bands inside the edges of the box. The side bands run between the top and bottom
// ones, so the corners are painted once and a translucent outline has no darker spots there.
void Renderer::stroke(const Bounds& d, const Affine& world, Color color, double w, double alpha) {
    // Limited to half the box, or opposite bands would overlap: a width of 30 on a 100 × 40 box
    // becomes 20, and the top and bottom bands then fill it.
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

// Counts a draw and, when a log is set, records it. Call it while the draw's blend mode is still
// in force, because the mode is read back from the texture or the renderer.
void Renderer::note(DrawCall::Kind kind, SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to, SDL_Color color) {
    switch (kind) {
        case DrawCall::Copy: ++counts_.copies; break;
        case DrawCall::ScaledCopy: ++counts_.scaledCopies; break;
        case DrawCall::Fill: ++counts_.fills; break;
        case DrawCall::Text: ++counts_.texts; break;
    }
    // Behind a cover only the band being drawn shows of it.
    SDL_FRect shown = to;
    // An object behind the cover is noted once per band, so counting its full size each time would
    // count its pixels more than once. The log still gets the full rectangle.
    if (band_) {
        SDL_FRect band{float(band_->x), float(band_->y), float(band_->w), float(band_->h)};
        if (!SDL_IntersectFRect(&to, &band, &shown)) shown = {};
    }
    counts_.pixels += std::llround(double(shown.w) * double(shown.h));
    if (!log_) return;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (texture) SDL_GetTextureBlendMode(texture, &blend);
    else SDL_GetRenderDrawBlendMode(renderer_, &blend);
    SDL_Rect at{int(std::lround(to.x)), int(std::lround(to.y)), int(std::lround(to.w)), int(std::lround(to.h))};
    log_->push_back({kind, texture, from, at, blend, color});
}

// Finds or makes the texture of a text at its size in pixels: size 12 at scale 2.5 is set at 30
// pixels, not stretched from 12. Returns nullptr when the font or the texture cannot be had;
// nothing is kept then, so the next draw tries again.
const Renderer::TextTexture* Renderer::textTexture(const TextStyle& style, const std::string& text) {
    int px = std::max(1, int(std::lround(style.size * viewport_.scale)));
    int wrap = style.wrapWidth > 0 ? int(std::lround(style.wrapWidth * viewport_.scale)) : 0;
    // Everything that shapes the glyphs is in the key, with a separator so that neighbouring
    // fields cannot run together. The colour is left out, as it is applied when drawing.
    std::string key = style.font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrap) + '\x1f' +
                      std::to_string(int(style.align)) + '\x1f' + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        // Marks the texture as used in this frame, which is what keeps it from the sweep.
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
    // The texture holds its own copy of the pixels, so the surface goes whether or not the texture
    // was made; its size was read before this.
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(key, t).first->second;
}

void Renderer::dropTextTextures() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
}

void Renderer::sweepTextTextures() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Runs after the trees are drawn, so no texture goes while text() is still using it.
        // Erasing hands back the next entry, which keeps the loop valid.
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
    if (fingerprinting_) {
        // All that changes the look of the text is mixed in, the colour included, although the
        // texture's key leaves it out.
        mix('t', style.size, style.color.r, style.color.g, style.color.b, style.color.a, int(style.align),
            style.embossed, style.wrapWidth, alpha);
        mixText(style.font), mixText(text), mixBounds(dest), mixAffine(world);
        return;
    }
    if (probing_) return;  // glyphs are never opaque
    const TextTexture* t = textTexture(style, text);
    if (!t) return;
    // The glyphs keep their own size; the box places them by the alignment.
    double w = t->w / viewport_.scale, h = t->h / viewport_.scale;
    // Centred unless the text wraps: 60 units in a box from 0 to 200 start at 70. Left and right
    // alignment count only with a wrap width.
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
        // A faint white copy one unit lower and a black one a unit higher go under the text
        // itself, so they have to be drawn first.
        quad(t->texture, uv, at(0, 1), world, Color{255, 255, 255, 255}, alpha * 0.6);
        quad(t->texture, uv, at(0, -1), world, Color{0, 0, 0, 255}, alpha * 0.4);
    }
    quad(t->texture, uv, box, world, style.color, alpha);
}

std::size_t Renderer::textureMemory() const {
    std::size_t bytes = textures_.memoryBytes();
    // Counted at four bytes a pixel, on top of what the picture cache reports.
    for (const auto& [key, t] : texts_) bytes += std::size_t(t.w) * std::size_t(t.h) * 4;
    return bytes;
}

// Copies the whole output into a new surface, which the caller must free; nullptr on failure. Read
// it after drawing and before presenting, as SDL does not keep the back buffer's contents past
// that.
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
