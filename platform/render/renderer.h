// Draws the display tree with an SDL renderer (a window's, or a software one for offscreen
// frames): letterboxed content, pictures, rectangles, texts and masks. Pictures come from the
// texture cache at the size they are drawn, so most are plain copies; what is opaque (pictures,
// parts of sheets, full-opacity fills) is drawn without blending.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/device.h"
#include "platform/display/draw_context.h"
#include "platform/display/node.h"
#include "platform/display/picture_need.h"
#include "platform/render/texture_cache.h"

namespace stallora::platform {

// The largest side of a texture page for `renderer`: what it reports (at most 4096), or less
// when STALLORA_MAX_TEXTURE_SIZE says so (a phone's limit on the desktop).
int texturePageLimit(SDL_Renderer* renderer);

class Renderer : public DrawContext {
public:
    // `pictureWorkers`: threads that make pictures (0: a few, by the machine's cores).
    Renderer(SDL_Renderer* renderer, Viewport viewport, int pictureWorkers = 0);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setViewport(const Viewport& viewport);
    const Viewport& viewport() const { return viewport_; }

    // Draws the whole tree under `stage` over the background colour, then the tree under
    // `overlay` over it (one that is no part of the stage, such as the developer's). What lies
    // behind the front-most opaque picture or fill that covers most of the screen (a scene's
    // background, the pause screen's captured picture) is drawn only where it shows, around it,
    // and the background colour only there.
    void drawFrame(const Group& stage, Color background, const Group* overlay = nullptr);
    // Off: every object is drawn over a cleared screen, hidden or not (tests compare the two).
    void setSkipHidden(bool on) { skipHidden_ = on; }
    // A number that changes whenever the frame drawFrame would draw changes (what is drawn, where
    // and how, the background, the screen): a window does not draw a frame again that it showed.
    std::uint64_t fingerprint(const Group& stage, Color background, const Group* overlay = nullptr);
    // The pixels drawn last, as a new ARGB surface (the caller frees it), or nullptr.
    SDL_Surface* readPixels() const;
    TextureCache& textures() { return textures_; }
    // Starts making the pictures `needs` names, for the scene `scene` (kept until it is entered).
    void preparePictures(const std::vector<PictureNeed>& needs, const std::string& scene);
    // A scene was entered: the cache takes over what was made for it and makes what `stage` and
    // `needs` show but nobody made, then lets go of the rest. What does not show yet (a logo at
    // opacity 0) is made meanwhile and taken over by the next step (TextureCache::takeLater).
    void enterScene(const std::string& scene, const Group& stage, const std::vector<PictureNeed>& needs);
    // What the last frame drew: plain copies, scaled or turned copies, fills, and the pixels they covered.
    struct FrameCounts {
        int copies = 0, scaledCopies = 0, fills = 0, texts = 0;
        long long pixels = 0;
    };
    const FrameCounts& lastFrame() const { return lastFrame_; }
    // Each SDL copy and fill a frame asks for, as it asked for it, while a log is set (benchmarks
    // replay a frame's calls as plain copies to compare with).
    struct DrawCall {
        enum Kind { Copy, ScaledCopy, Fill, Text } kind;
        SDL_Texture* texture;  // nullptr for a fill
        SDL_Rect from, to;
        SDL_BlendMode blend;
        SDL_Color color;       // the colour and opacity it was drawn with
    };
    void setDrawLog(std::vector<DrawCall>* log) { log_ = log; }
    // Forgets every drawn text (their font files changed); they are drawn again when next shown.
    void dropTextTextures();
    // Bytes held by pictures and by the textures of drawn texts.
    std::size_t textureMemory() const;
    SDL_Renderer* sdl() const { return renderer_; }

    void picture(const std::string& file, const Bounds& source, const Bounds& dest, const Affine& world,
                 double alpha) override;
    void sheetFrame(const ImageSheet& sheet, int frame, const std::vector<int>& framesShown, const Bounds& dest,
                    const Affine& world, double alpha) override;
    void fill(const Bounds& dest, const Affine& world, Color color, double alpha) override;
    void stroke(const Bounds& dest, const Affine& world, Color color, double strokeWidth, double alpha) override;
    void text(const TextStyle& style, const std::string& text, const Bounds& dest, const Affine& world,
              double alpha) override;

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastFrame = 0;
    };
    void drawNode(const Node& node, const Affine& parentToStage, double alpha);
    void drawTrees(const Group& stage, const Group* overlay);
    // The front-most opaque picture or fill of the stage (not under a mask) that covers at least
    // half the screen, and the pixels it surely writes; while probing, the primitives offer
    // themselves instead of drawing.
    struct Cover {
        const Node* node = nullptr;
        SDL_Rect rect{};
    };
    Cover findCover(const Group& stage);
    // Whether an object is a picture or fill, straight, large enough to be a cover.
    bool mayCover(const Node& node, const Affine& world) const;
    void offerCover(SDL_Rect written);
    void offerCover(const SDL_FRect& to);
    // The screen around the cover's rectangle, in up to four bands; how many.
    int bandsAround(const SDL_Rect& cover, SDL_Rect (&bands)[4]) const;
    // Walks the stage behind a cover in each band around it, then the stage from the cover on;
    // `band` draws (or mixes into the fingerprint) what a band starts with.
    void drawTreesAround(const Cover& cover, const Group& stage, const Group* overlay,
                         const std::function<void(const SDL_Rect&)>& band);
    // While a fingerprint is taken, the primitives add what they would draw to it instead.
    template <typename... Values>
    void mix(const Values&... values) {
        (mixBytes(&values, sizeof values), ...);
    }
    void mixBytes(const void* data, std::size_t size);
    void mixText(const std::string& text);
    void mixBounds(const Bounds& b);
    void mixAffine(const Affine& a);
    void drawPicture(const std::string& file, const FrameGrid& grid, std::vector<int> frames, int frame,
                     const Bounds& source, const Bounds& dest, const Affine& world, double alpha);
    void drawSlot(const TextureCache::Variant& v, int frame, const Bounds& source, const Bounds& dest,
                  const Affine& toPixel, const PictureRequest& want, double alpha);
    void note(DrawCall::Kind kind, SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to, SDL_Color color);
    void quad(SDL_Texture* texture, const Bounds& uv, const Bounds& dest, const Affine& world, Color color,
              double alpha);
    const TextTexture* textTexture(const TextStyle& style, const std::string& text);
    void sweepTextTextures();
    // Intersects the clip with the stage-space box and returns the previous clip.
    bool pushClip(const Bounds& stageBox, SDL_Rect& previous, bool& hadClip);

    SDL_Renderer* renderer_;
    Viewport viewport_;
    Affine stageToPixel_;
    TextureCache textures_;
    std::map<std::string, TextTexture> texts_;
    long long frame_ = 0;
    FrameCounts counts_, lastFrame_;
    std::vector<DrawCall>* log_ = nullptr;
    bool fingerprinting_ = false;
    std::uint64_t fingerprint_ = 0;
    // The walk around a cover: up to it (in a band) or from it on (behind it nothing is drawn).
    enum class Walk { All, UntilCover, FromCover };
    bool skipHidden_ = true;
    Walk walk_ = Walk::All;
    const Node* coverNode_ = nullptr;
    bool passedCover_ = false;
    const SDL_Rect* band_ = nullptr;  // the band around the cover being drawn
    bool hidTexts_ = false;   // a text was hidden this frame: its texture is kept for when it shows
    bool probing_ = false;
    int maskDepth_ = 0;        // masks around the object probed
    const Node* drawing_ = nullptr;
    Cover found_;
};

}  // namespace stallora::platform
