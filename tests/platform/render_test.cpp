#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/render/assets.h"
#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/picture_fixture.h"

namespace stallora::platform {
namespace {

namespace fs = std::filesystem;

TEST(Render, KnownTreeHasTheExpectedColoursAtAFewPixels) {
    Runtime rt({.device = "iphone"});
    rt.background = {149, 185, 51, 255};
    auto red = newRect(rt.stage(), 100, 50, {255, 0, 0, 255});
    red->x = -100;
    auto half = newRect(rt.stage(), 40, 40, {0, 0, 255, 255});
    // Blended half and half with the backdrop: red 149 / 2 = 74.5, green 185 / 2 = 92.5, blue (255
    // + 51) / 2 = 153.
    half->alpha = 0.5;
    half->x = 100;
    auto framed = newRect(rt.stage(), 40, 40, {255, 255, 255, 255});
    framed->y = 100;
    framed->strokeColor = {0, 0, 0, 255};
    // The rect's left edge is at x = -20, so the sample at -19 proves that the stroke also covers
    // the rim of the fill.
    framed->strokeWidth = 4;
    auto turned = newRect(rt.stage(), 60, 10, {0, 255, 0, 255});
    turned->y = -100;
    // Turned, the 60 by 10 rect covers x -5 to 5 and y -130 to -70. Unturned it would miss the
    // sample at (0, -75) and cover the one at (20, -100), so the two samples together prove the
    // rotation.
    turned->rotation = 90;
    auto hidden = newRect(rt.stage(), 30, 30, {0, 0, 0, 255});
    hidden->x = -100;
    hidden->isVisible = false;
    expectPixels(rt, {
                         {"backdrop", 200, -140, {149, 185, 51}},
                         {"red rect", -120, 10, {255, 0, 0}},
                         {"half blue over backdrop", 100, 0, {74, 92, 153}},
                         {"inside the frame", 0, 100, {255, 255, 255}},
                         {"on the frame", -19, 100, {0, 0, 0}},
                         {"rotated rect, along its new length", 0, -75, {0, 255, 0}},
                         {"rotated rect, beside it", 20, -100, {149, 185, 51}},
                     });
}

TEST(Render, MissingOrBrokenPictureIsAMagentaBoxOfItsSizeAndIsReportedOnce) {
    AssetFolder assets;
    std::ofstream(assets.dir / "images/broken.png") << "not a picture";
    std::vector<std::string> lines;
    // The sink holds a reference to `lines`, so it has to be taken off before `lines` goes out of
    // scope. The Runtime's inner block ends first, so anything it logs while closing is still
    // collected.
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    {
        Runtime rt({.device = "iphone", .assets = assets.dir.string()});
        newImage(rt.stage(), "images/not_there.png", 40, 20);
        auto again = newImage(rt.stage(), "images/not_there.png", 10, 10);
        again->x = 100;
        auto broken = newImage(rt.stage(), "images/broken.png", 20, 20);
        broken->y = 100;
        // The missing picture is 40 wide and ends at x = -20: -18 falls in the box and -22 on the
        // black backdrop, which shows that the box takes the size asked for.
        expectPixels(rt, {{"missing", -18, 0, {255, 0, 255}}, {"outside", -22, 0, {0, 0, 0}},
                          {"second copy", 100, 0, {255, 0, 255}}, {"broken", 0, 100, {255, 0, 255}}});
        // A second frame, on top of the two nodes that share one missing file: the report must
        // come once per file, not per node or per frame.
        rt.render();
    }
    setConsoleSink(nullptr);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "picture: missing images/not_there.png"), 1);
    // Matches the start of the line only, so whatever reason follows the file name does not
    // matter.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("picture: cannot read images/broken.png", 0) == 0; }),
              1);
}

TEST(Render, EachPictureComesFromTheSmallestFileThatHoldsItsPixels) {
    // The three files of one picture in three colours, to see which one was used.
    AssetFolder assets;
    assets.picture("images/tile.png", 10, 10, {255, 0, 0, 255});
    assets.picture("images/tile@2x.png", 20, 20, {0, 0, 255, 255});
    assets.picture("images/tile@4x.png", 40, 40, {0, 255, 0, 255});
    assets.picture("images/only1x.png", 10, 10, {255, 255, 0, 255});
    // Alpha is left out because expectPixels compares only red, green and blue.
    const Color red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0};
    struct Case {
        const char* device;
        double size;  // units the 10-unit picture is drawn at
        Color tile;
    } cases[] = {
        {"iphone-old", 10, red},     // one pixel a unit: the plain file
        {"iphone-old", 15, blue},    // 1.5 pixels a unit: the @2x file, shrunk
        {"iphone", 10, blue},        // two pixels a unit: @2x as it is
        {"android-16x9", 10, green}, // 3.37 pixels a unit: @4x, shrunk
        {"iphone", 40, green},       // eight pixels a unit: the largest there is
    };
    // The file is chosen by screen pixels per unit of the plain picture: drawn size / 10 times the
    // device's pixels per unit. Size 15 on iphone-old gives 1.5 × 1 = 1.5, and size 40 on iphone
    // gives 4 × 2 = 8, more than any file holds.
    for (const auto& c : cases) {
        // A new Runtime for each case, because the device is fixed at construction and no texture
        // should carry over from the case before.
        Runtime rt({.device = c.device, .assets = assets.dir.string()});
        newImage(rt.stage(), "images/tile.png", c.size, c.size);
        // With no @2x or @4x file beside it, the plain picture has to be enlarged, even where 40
        // units need 80 pixels.
        auto only = newImage(rt.stage(), "images/only1x.png", 40, 40);
        only->x = 100;
        SCOPED_TRACE(std::string(c.device) + " at " + std::to_string(c.size));
        expectPixels(rt, {{"tile", 0, 0, c.tile}, {"1x only", 100, 0, yellow}});
        EXPECT_GT(rt.textureMemory(), 0u);
    }
}

TEST(Render, PicturesWithWordsAreDrawnInTheAssetLanguage) {
    AssetFolder assets;
    fs::create_directories(assets.dir / "images/zhtw");
    fs::create_directories(assets.dir / "images/zhcn");
    assets.picture("images/sign.png", 10, 10, {255, 0, 0, 255});
    assets.picture("images/zhtw/sign.png", 10, 10, {0, 0, 255, 255});
    assets.picture("images/zhcn/sign@2x.png", 20, 20, {0, 255, 0, 255});  // a variant of one scale only
    struct Case {
        const char* lang;
        const char* used;  // what assetLanguage() keeps
        Color drawn;
    } cases[] = {
        {"zhtw", "zhtw", {0, 0, 255}},
        {"zhcn", "zhcn", {0, 255, 0}},
        {"en", "en", {255, 0, 0}},      // no variant: the plain picture
        {"", "", {255, 0, 0}},
        {"../zhtw", "", {255, 0, 0}},   // not a plain code: no language at all
        {"ZHTW", "", {255, 0, 0}},
    };
    // One runtime through every change: the texture cache must not keep the earlier variant.
    Runtime rt({.device = "iphone", .assets = assets.dir.string()});
    auto sign = newImage(rt.stage(), "images/sign.png", 40, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Only the language changes between frames; the node is left alone. The variant must
        // therefore be looked up when the picture is drawn, not when the node is made.
        setAssetLanguage(c.lang);
        EXPECT_EQ(assetLanguage(), c.used);
        expectPixels(rt, {{"sign", 0, 0, c.drawn}});
        EXPECT_EQ(sign->file, "images/sign.png");  // the scene's name is kept, and dumped as it is
    }
    setAssetLanguage("zhtw");
    EXPECT_EQ(localisedPictureName("images/sign.png"), "images/zhtw/sign.png");
    // A name without a variant in the current language comes back unchanged, so callers can use
    // the result without checking it.
    EXPECT_EQ(localisedPictureName("images/none.png"), "images/none.png");
    EXPECT_EQ(localisedPictureName("sound/tapsound.mp3"), "sound/tapsound.mp3");
    // The language outlives this test's Runtime, so it is cleared here to keep later tests on the
    // plain pictures.
    setAssetLanguage("");
}

TEST(Render, TextureCacheReportsMemoryOfWhatItHolds) {
    AssetFolder assets;
    assets.picture("images/a.png", 16, 8, {1, 2, 3, 255});
    Runtime rt({.device = "iphone-old", .assets = assets.dir.string()});
    EXPECT_EQ(rt.textureMemory(), 0u);
    newImage(rt.stage(), "images/a.png", 16, 8);
    newImage(rt.stage(), "images/a.png", 32, 16);  // same file, one texture
    rt.render();
    // Counted from the file's 16 by 8 pixels at four bytes each, 512 in all, whatever size the
    // nodes are drawn at. The second node adds nothing.
    EXPECT_EQ(rt.textureMemory(), 16u * 8u * 4u);
    rt.renderer().textures().clear();
    EXPECT_EQ(rt.textureMemory(), 0u);
}

TEST(Render, SheetFramesMasksAndCapture) {
    AssetFolder assets;
    // A two-frame sheet: left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, (assets.dir / "images/sheet.png").string().c_str());
    SDL_FreeSurface(s);
    Runtime rt({.device = "iphone-old", .assets = assets.dir.string()});
    auto sprite = newSprite(rt.stage(), newImageSheet("images/sheet.png", 10, 10, 2));
    // Enlarges the 10-unit frame to 40 units.
    sprite->xScale = sprite->yScale = 4;
    // Frames count from 1, so 2 is the right, blue half of the sheet.
    sprite->setFrame(2);
    auto list = newGroup(rt.stage());
    list->x = 100;
    newRect(*list, 100, 20, {255, 255, 0, 255});
    // Scaled by 0.1, the mask's 400 units come to 40, so it spans x 80 to 120 on the stage. The
    // row spans 50 to 150: the sample at 140 lies on the row and is black only because the mask
    // cuts it.
    list->setMask({"images/generic_mask.png", 400, 400, 0, 0, 0.1, 0.1});
    expectPixels(rt, {{"frame 2 is blue", 0, 0, {0, 0, 255}},
                      {"masked row inside", 110, 0, {255, 255, 0}},
                      {"masked row outside", 140, 0, {0, 0, 0}}});
    // The capture is a picture of the screen, covering it.
    Group& overlay = rt.stage().emplace<Group>();
    auto shot = rt.captureScreen(overlay);
    ASSERT_TRUE(shot);
    EXPECT_DOUBLE_EQ(shot->width, 480);
    EXPECT_DOUBLE_EQ(shot->height, 320);
    // With the sprite and the row removed, blue and yellow can come only from the capture in the
    // overlay.
    sprite->removeSelf();
    list->removeSelf();
    rt.advance(0);
    expectPixels(rt, {{"captured blue", 0, 0, {0, 0, 255}}, {"captured yellow", 110, 0, {255, 255, 0}}});
}

TEST(Render, TextIsDrawnInItsColourAndMeasured) {
    Runtime rt({.device = "iphone"});
    auto t = newText(rt.stage(), "Score", {.font = "JotiOne-Regular", .size = 40, .color = {255, 255, 0, 255}});
    EXPECT_GT(t->width, 60);
    EXPECT_GT(t->height, 30);
    double oneLine = t->height;
    auto wrapped = newText(rt.stage(), "one two three four five six seven", {.size = 22, .wrapWidth = 100});
    // Wrapped text reports the wrap width itself, not the width of its longest line.
    EXPECT_DOUBLE_EQ(wrapped->width, 100);
    EXPECT_GT(wrapped->height, 2 * 22);
    // Both texts sit at the centre of the stage, so the wrapped one is hidden to keep it out of
    // the pixel count below.
    wrapped->isVisible = false;
    ASSERT_TRUE(rt.render());
    SDL_Surface* s = rt.renderer().readPixels();
    const Viewport& v = rt.viewport();
    int yellow = 0;
    // This device has two pixels per unit, so steps of 0.5 visit about every pixel of the text's
    // box. The thresholds pass solid yellow and drop the darker blended edges.
    for (double x = -t->width / 2; x < t->width / 2; x += 0.5)
        for (double y = -oneLine / 2; y < oneLine / 2; y += 0.5) {
            Color c = pixelAt(s, int(v.toPixelX(x)), int(v.toPixelY(y)));
            if (c.r > 200 && c.g > 200 && c.b < 60) ++yellow;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(yellow, 100);
}

TEST(Render, ScreenshotWritesAPngOfThePixelSize) {
    Runtime rt({.device = "iphone"});
    rt.background = {10, 20, 30, 255};
    fs::path file = fs::temp_directory_path() / ("stallora-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(rt.screenshot(file.string()));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    // The stage is 480 by 320 units at two pixels per unit; the file must have the pixel size, not
    // the unit size.
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 640);
    SDL_FreeSurface(s);
    fs::remove(file);
    EXPECT_FALSE(rt.screenshot("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace stallora::platform

namespace stallora::platform {
namespace {

TEST(Fonts, GameFontsComeFromTheFontFolderAndTheRestFromTheChineseSans) {
    EXPECT_NE(fontFile("JotiOne-Regular").find("JotiOne-Regular.ttf"), std::string::npos);
    EXPECT_NE(fontFile("PermanentMarker").find("PermanentMarker.ttf"), std::string::npos);
    // Both system fonts and any unknown name lead to the same file, so boldness cannot come from
    // the file and has to be added when drawing.
    for (const char* name : {kSystemFont, kSystemFontBold, "Unknown-Font"})
        EXPECT_EQ(fontFile(name), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc") << name;
    // The sans font has the Chinese glyphs, traditional and simplified.
    TTF_Font* sans = openFont(kSystemFont, 22);
    ASSERT_NE(sans, nullptr);
    for (Uint32 glyph : {0x8F09u /* 載 */, 0x8F7Du /* 载 */, 0x4E2Du /* 中 */})
        EXPECT_TRUE(TTF_GlyphIsProvided32(sans, glyph)) << glyph;
    EXPECT_FALSE(TTF_GlyphIsProvided32(openFont("PermanentMarker", 22), 0x4E2Du));
}

// Ink pixels of a text drawn alone in white on black.
int inkOf(const std::string& font, const std::string& text) {
    Runtime rt({.device = "iphone"});
    rt.background = {0, 0, 0, 255};
    newText(rt.stage(), text, {.font = font, .size = 18, .color = {255, 255, 255, 255}});
    EXPECT_TRUE(rt.render());
    SDL_Surface* s = rt.renderer().readPixels();
    int ink = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) ink += pixelAt(s, x, y).r > 128;
    SDL_FreeSurface(s);
    return ink;
}

TEST(Fonts, TheBoldSystemFontIsDrawnBoldInEveryLanguage) {
    EXPECT_TRUE(isBoldFont(kSystemFontBold));
    EXPECT_FALSE(isBoldFont(kSystemFont));
    for (const char* text : {"1. $1250", "player85041899", "顯示名稱", "显示名称"}) {
        SCOPED_TRACE(text);
        // Bold must have over a tenth more ink: when the regular text has 1000 pixels, the bold
        // one needs more than 1100. The margin keeps small differences in edge pixels from passing
        // as bold.
        EXPECT_GT(inkOf(kSystemFontBold, text), inkOf(kSystemFont, text) * 11 / 10);
    }
}

// The browser packs the sans font cut to the game's own characters and fetches the whole font
// when told of text beyond the cut; any text but the sans font's, or text it draws, tells nothing.
TEST(Fonts, TextTheSansFontCannotDrawIsReportedOnce) {
    int told = 0;
    onMissingGlyph([&] { ++told; });
    const TextStyle sans{.font = kSystemFont, .size = 20};
    measureText(sans, "Level 1 \u8F09\u4E2D \u00D7 \u2192");
    measureText({.font = kSystemFontBold, .size = 20}, "\u663E\u793A\u540D\u79F0");
    measureText({.font = "PermanentMarker", .size = 20}, "\u4E2D");  // a game font: never the sans
    EXPECT_EQ(told, 0);
    measureText(sans, "name \U00020000");  // beyond the sans font's characters
    EXPECT_EQ(told, 1);
    measureText(sans, "\U00020000 again");
    EXPECT_EQ(told, 1);
    onMissingGlyph({});
}

// Once a font file is replaced, the texts on the stage are measured and drawn again, from the new file.
TEST(Fonts, ChangedFontsDropTheDrawnTextsAndDrawThemAgain) {
    Runtime rt({.device = "iphone"});
    auto t = newText(rt.stage(), "Score", {.size = 40, .color = {255, 255, 0, 255}});
    double width = t->width;
    ASSERT_TRUE(rt.render());
    std::size_t drawn = rt.textureMemory();
    rt.fontsChanged();
    EXPECT_LT(rt.textureMemory(), drawn);
    EXPECT_DOUBLE_EQ(t->width, width);
    EXPECT_TRUE(rt.renderIfChanged());  // asked to draw again, though nothing on the stage moved
    EXPECT_EQ(rt.textureMemory(), drawn);
}

}  // namespace
}  // namespace stallora::platform
