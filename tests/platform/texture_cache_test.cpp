// Pictures at the size they are drawn: what the texture cache holds, what frames cost to draw,
// and how a scene's pictures are made ahead, taken over at its entry and let go of after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/display.h"
#include "platform/picture_fixture.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

using Call = Renderer::DrawCall;

// The log of one drawn frame.
std::vector<Call> drawnCalls(Runtime& rt) {
    std::vector<Call> calls;
    rt.renderer().setDrawLog(&calls);
    rt.render();
    rt.renderer().setDrawLog(nullptr);
    return calls;
}

// A scene of one box at half its size.
struct HalfBoxScene : Scene {
    void build(Group& view) override {
        auto box = newImage(view, "images/box.png", 20, 20);
        box->name = "halfBox";
        box->xScale = box->yScale = 0.5;
    }
};

TEST(TextureCache, APictureIsHeldAtTheSizeItIsDrawnCutToWhatShows) {
    AssetFolder assets;
    // 40 × 40 at @2x, its colour 20 × 20 inside a margin of 10 pixels.
    assets.picture("images/box@2x.png", 40, 40, {200, 0, 0, 255}, 10);
    assets.picture("images/box.png", 20, 20, {200, 0, 0, 255}, 5);
    Runtime rt({.device = "iphone", .assets = assets.dir.string()});  // two pixels a unit
    rt.scenes.add<HalfBoxScene>("box");
    rt.renderer();
    rt.scenes.gotoScene("box");
    rt.advance(0);
    // 20 pixels on the screen, 10 of them red: made so on entry and drawn as it was made.
    std::vector<Call> calls = drawnCalls(rt);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, Call::Copy);
    EXPECT_EQ(calls[0].from.w, 10);
    EXPECT_EQ(calls[0].to.w, 10);
    EXPECT_EQ(rt.textureMemory(), 10u * 10u * 4u);
    expectPixels(rt, {{"inside", 0, 0, {200, 0, 0}}, {"the cut margin", 4, 0, {0, 0, 0}}});
    // Grown to its own size in play, it is made again, once, at that size.
    Node* box = rt.stage().find("halfBox");
    box->xScale = box->yScale = 1;
    calls = drawnCalls(rt);
    EXPECT_EQ(calls[0].kind, Call::Copy);
    EXPECT_EQ(calls[0].from.w, 20);
    EXPECT_EQ(rt.renderer().textures().stats().madeWhileDrawing, 1);
    // Between the two, the larger one serves, shrunk as it is drawn: nothing new is made.
    box->xScale = box->yScale = 0.75;
    calls = drawnCalls(rt);
    EXPECT_EQ(calls[0].kind, Call::ScaledCopy);
    EXPECT_EQ(rt.renderer().textures().stats().madeWhileDrawing, 1);
}

TEST(TextureCache, WhatIsOpaqueIsDrawnWithoutBlending) {
    AssetFolder assets;
    assets.picture("images/solid.png", 20, 20, {0, 0, 200, 255});
    assets.picture("images/glass.png", 20, 20, {0, 200, 0, 128});
    Runtime rt({.device = "iphone-old", .assets = assets.dir.string()});
    rt.background = {100, 100, 100, 255};
    newRect(rt.stage(), 480, 320, {50, 60, 70, 255});  // a backdrop
    auto solid = newImage(rt.stage(), "images/solid.png", 20, 20);
    solid->x = -100;
    newImage(rt.stage(), "images/glass.png", 20, 20);
    auto faded = newImage(rt.stage(), "images/solid.png", 20, 20);
    faded->x = 100;
    faded->alpha = 0.5;
    auto veil = newRect(rt.stage(), 20, 20, {255, 255, 255, 255});
    veil->y = 100;
    veil->alpha = 0.5;
    std::vector<Call> calls = drawnCalls(rt);
    ASSERT_EQ(calls.size(), 5u);
    struct Expect {
        const char* what;
        SDL_BlendMode blend;
    } expected[] = {{"backdrop", SDL_BLENDMODE_NONE},
                    {"opaque picture", SDL_BLENDMODE_NONE},
                    {"transparent picture", SDL_BLENDMODE_BLEND},
                    {"opaque picture at half opacity", SDL_BLENDMODE_BLEND},
                    {"fill at half opacity", SDL_BLENDMODE_BLEND}};
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].blend, expected[i].blend) << expected[i].what;
    expectPixels(rt, {{"solid", -100, 0, {0, 0, 200}},
                      {"glass over the backdrop", 0, 0, {25, 130, 35}},
                      {"half solid", 100, 0, {25, 30, 135}},
                      {"half white", 0, 100, {153, 158, 163}}});
}

TEST(TextureCache, ASheetHoldsOnlyTheFramesItsSequencesShow) {
    AssetFolder assets;
    // Four 10 × 10 frames, each its own grey.
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int f = 0; f < 4; ++f) {
        SDL_Rect frame{f * 10, 0, 10, 10};
        SDL_FillRect(strip, &frame, SDL_MapRGBA(strip->format, Uint8(40 * f), 9, 9, 255));
    }
    ASSERT_EQ(IMG_SavePNG(strip, (assets.dir / "images/strip.png").string().c_str()), 0);
    SDL_FreeSurface(strip);
    Runtime rt({.device = "iphone-old", .assets = assets.dir.string()});
    auto sheet = newImageSheet("images/strip.png", 10, 10, 4);
    newSprite(rt.stage(), sheet, {{"blink", {1, 3}, 1, 1, 200, 0}});
    rt.render();
    std::size_t two = rt.textureMemory();
    EXPECT_LE(two, (2u * 10u + 1u) * 10u * 4u);  // two frames and a pixel between them
    // A sprite showing them all: the picture is made again with every frame, in place of the first.
    auto all = newSprite(rt.stage(), sheet);
    all->setFrame(4);
    expectPixels(rt, {{"frame 4", 0, 0, {120, 9, 9}}});
    EXPECT_GE(rt.textureMemory(), 4u * 10u * 10u * 4u);
    EXPECT_LE(rt.textureMemory(), 2 * two + (2u * 10u + 1u) * 4u);
}

// A scene of one picture, which it names ahead.
struct PictureScene : Scene {
    static std::vector<PictureNeed> pictures() { return {imageNeed("images/next.png", 40, 20)}; }
    void build(Group& view) override { newImage(view, "images/next.png", 40, 20); }
};
struct OtherScene : Scene {
    void build(Group& view) override { newImage(view, "images/other.png", 30, 30); }
};

TEST(TextureCache, AScenesPicturesAreMadeAheadTakenOverAtItsEntryAndLetGoAfterIt) {
    AssetFolder assets;
    assets.picture("images/next.png", 40, 20, {0, 90, 0, 255});
    assets.picture("images/other.png", 30, 30, {90, 0, 0, 255});
    Runtime rt({.device = "iphone-old", .assets = assets.dir.string()});
    rt.scenes.add<PictureScene>("next");
    rt.scenes.add<OtherScene>("other");
    rt.renderer();
    rt.scenes.gotoScene("other");
    rt.advance(0);
    const TextureCache& cache = rt.renderer().textures();
    EXPECT_EQ(cache.stats().madeOnEntry, 1);
    EXPECT_EQ(rt.textureMemory(), 30u * 30u * 4u);
    // Named ahead, as a loading scene does: made meanwhile, held only once the scene is entered.
    rt.preparePicturesOf("next");
    EXPECT_EQ(rt.textureMemory(), 30u * 30u * 4u);
    rt.scenes.gotoScene("next");
    rt.advance(0);
    EXPECT_EQ(cache.stats().preparedAhead, 1);
    EXPECT_EQ(cache.stats().madeOnEntry, 1);
    EXPECT_EQ(rt.textureMemory(), 40u * 20u * 4u);  // the other scene's picture is let go of
    rt.render();
    EXPECT_EQ(cache.stats().madeWhileDrawing, 0);
    // Named ahead while it is held, it is kept through the scene between.
    rt.preparePicturesOf("next");
    rt.scenes.gotoScene("other");
    rt.advance(0);
    EXPECT_EQ(rt.textureMemory(), 40u * 20u * 4u + 30u * 30u * 4u);
    rt.scenes.gotoScene("next");
    rt.advance(0);
    EXPECT_EQ(cache.stats().preparedAhead, 1);
    EXPECT_EQ(cache.stats().madeOnEntry, 2);  // only the other scene's picture, made again
    // Named ahead for a scene that does not come within two entries, they are dropped unused.
    rt.scenes.gotoScene("other");
    rt.advance(0);
    EXPECT_EQ(cache.stats().madeOnEntry, 3);
    rt.preparePicturesOf("next");
    for (int i = 0; i < 2; ++i) {
        rt.scenes.gotoScene("other");
        rt.advance(0);
    }
    rt.scenes.gotoScene("next");
    rt.advance(0);
    EXPECT_EQ(cache.stats().preparedAhead, 1);
    EXPECT_EQ(cache.stats().madeOnEntry, 4);
}

}  // namespace
}  // namespace stallora::platform
