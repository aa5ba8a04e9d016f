// The desktop window on SDL's dummy video driver: frames are drawn only when they change, the
// window's own keys (F11 full screen, F3 the developer's overlay) never reach the game, losing
// the focus is an event the game hears, and a script's "window" line resizes it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/automation/driver.h"
#include "platform/display/display.h"
#include "platform/render/renderer.h"
#include "platform/render/surfaces.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        rt = std::make_unique<Runtime>(RuntimeOptions{.headless = false, .device = "iphone"});
        ASSERT_TRUE(rt->hasWindow());
    }
    void TearDown() override {
        rt.reset();
        SDL_Quit();
    }
    void push(const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }
    void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    std::unique_ptr<Runtime> rt;
};

TEST_F(WindowTest, AFrameIsDrawnOnlyWhenItWouldShowSomethingNew) {
    auto box = newRect(rt->stage(), 40, 40, {200, 30, 30, 255});
    auto label = newText(rt->stage(), "7", {.size = 20});
    EXPECT_TRUE(rt->renderIfChanged());  // the first frame
    EXPECT_FALSE(rt->renderIfChanged());
    EXPECT_FALSE(rt->renderIfChanged());
    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"a move", [&] { box->x += 1; }},
        {"a colour", [&] { box->fillColor.g = 99; }},
        {"an opacity", [&] { box->alpha = 0.5; }},
        {"a text", [&] { label->setText("8"); }},
        {"a new object", [&] { newRect(rt->stage(), 5, 5); }},
        {"the background", [&] { rt->background = {1, 2, 3, 255}; }},
    };
    for (const auto& change : changes) {
        change.make();
        EXPECT_TRUE(rt->renderIfChanged()) << change.what;
        EXPECT_FALSE(rt->renderIfChanged()) << change.what;
    }
    // Uncovered or resized, the window draws again what it showed.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_TRUE(rt->renderIfChanged());
    EXPECT_FALSE(rt->renderIfChanged());
    // Asked for a frame outright, it draws whatever it shows.
    EXPECT_TRUE(rt->render());
}

TEST_F(WindowTest, TheWindowsOwnKeysNeverReachTheGame) {
    std::vector<std::string> heard;
    rt->input.keyListeners.add([&](const KeyEvent& e) {
        heard.push_back(e.keyName + " " + e.phase);
        return true;
    });
    rt->renderIfChanged();
    pushKey(SDLK_F3);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_TRUE(rt->developerOverlay().shown());
    EXPECT_TRUE(rt->renderIfChanged());  // the overlay is new on the screen
    EXPECT_NE(rt->developerOverlay().line().find(" MB, "), std::string::npos) << rt->developerOverlay().line();
    // It is over the stage, not in it: no dump shows it and no touch finds it.
    EXPECT_EQ(rt->stage().find("developerOverlay"), nullptr);
    EXPECT_EQ(dumpStage("", 0, rt->stage()).dump().find("fps"), std::string::npos);
    pushKey(SDLK_F3);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_FALSE(rt->developerOverlay().shown());
    pushKey(SDLK_F11);
    pushKey(SDLK_a);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_EQ(heard, (std::vector<std::string>{"a down", "a up"}));
}

TEST_F(WindowTest, LosingAndRegainingTheFocusAreHeard) {
    std::vector<bool> heard;
    rt->input.focusListeners.add([&](const FocusEvent& e) { heard.push_back(e.focused); });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// The colour of one pixel of a PNG file.
SDL_Color pixelOf(SDL_Surface* picture, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST_F(WindowTest, AScriptsWindowLineResizesTheWindowAndTheContentStaysLetterboxed) {
    // The whole content area red, on black: 480 x 320 units in a 700 x 300 window is 450 x 300
    // pixels, between bars of 125 pixels.
    newRect(rt->stage(), 480, 320, {200, 30, 30, 255});
    EXPECT_TRUE(rt->renderIfChanged());
    std::string shot = (std::filesystem::temp_directory_path() /
                        ("stallora-window-" + std::to_string(SDL_GetTicks64()) + ".png")).string();
    automation::Driver driver(*rt);
    std::string error;
    // The screenshot at the very time of the resize already shows the new size.
    ASSERT_TRUE(driver.loadText("0 window 700 300\n0 screenshot " + shot + "\n", "shots.txt", error)) << error;
    ASSERT_TRUE(driver.runDue(error)) << error;
    // The dummy video driver draws one pixel a window unit.
    EXPECT_EQ(rt->viewport().pixelWidth, 700);
    EXPECT_EQ(rt->viewport().pixelHeight, 300);
    EXPECT_DOUBLE_EQ(rt->viewport().offsetX, 125);
    EXPECT_DOUBLE_EQ(rt->viewport().offsetY, 0);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 700);
    EXPECT_EQ(picture->h, 300);
    struct Spot {
        int x, y;
        Uint8 red;
    } spots[] = {{10, 150, 0}, {120, 150, 0}, {130, 150, 200}, {350, 5, 200}, {569, 295, 200}, {690, 150, 0}};
    for (const auto& spot : spots) EXPECT_EQ(pixelOf(picture, spot.x, spot.y).r, spot.red) << spot.x << "," << spot.y;
    SDL_FreeSurface(picture);
    std::filesystem::remove(shot);

    // Out of full screen first: a window in full screen keeps the desktop's size.
    pushKey(SDLK_F11);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_TRUE(rt->render());
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    ASSERT_EQ(rt->viewport().pixelWidth, desktop.w) << "in full screen";
    ASSERT_TRUE(driver.loadText("0 window 640 480\n", "shots.txt", error)) << error;
    ASSERT_TRUE(driver.runDue(error)) << error;
    EXPECT_TRUE(rt->renderIfChanged()) << "a resized window draws again";
    EXPECT_EQ(rt->viewport().pixelWidth, 640);
    EXPECT_EQ(rt->viewport().pixelHeight, 480);
    EXPECT_NEAR(rt->viewport().offsetY, (480 - 320 * 640.0 / 480) / 2, 1e-9);
}

TEST(WindowOptions, TheWindowIsTitledAndCanCoverTheDesktop) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        Window window("Stallora", 960, 640, true);
        ASSERT_TRUE(window.ok());
        EXPECT_STREQ(SDL_GetWindowTitle(window.window()), "Stallora");
        EXPECT_TRUE(window.fullscreen());
        // Made at the desktop's size (an X server without a window manager grants no full
        // screen), it takes back a window's size when it leaves full screen.
        SDL_Rect desktop{};
        ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(window.window(), &w, &h);
        EXPECT_EQ(w, desktop.w);
        EXPECT_EQ(h, desktop.h);
        window.setFullscreen(false);
        EXPECT_FALSE(window.fullscreen());
        SDL_GetWindowSize(window.window(), &w, &h);
        EXPECT_LT(w, desktop.w);
        EXPECT_NEAR(double(w) / h, 960.0 / 640, 0.01);
        EXPECT_GT(window.refreshRate(), 0);
    }
    SDL_Quit();
}

}  // namespace
}  // namespace stallora::platform
